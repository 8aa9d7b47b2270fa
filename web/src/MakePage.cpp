// SPDX-License-Identifier: MIT
// The page's markup and layout made from the window's component table at build time, and
// the table as JSON for the page's tests:
//   orbilux_page_maker TEMPLATE FOLDER   writes FOLDER/index.html and FOLDER/layout.css
//   orbilux_page_maker --json            prints the table
#include "core/Exceptions.h"
#include "web/src/PageMarkup.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        throw Exception("cannot read " + path);
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        throw Exception("cannot write " + path);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    try {
        if (args.size() == 2 && std::string(args[1]) == "--json") {
            std::cout << ComponentsJson();
            return std::cout ? 0 : 1;
        }
        if (args.size() != 3) {
            std::cerr << "usage: orbilux_page_maker TEMPLATE FOLDER | --json\n";
            return 2;
        }
        const std::string folder(args[2]);
        WriteFile(folder + "/index.html", PageWithComponents(ReadFile(args[1])));
        WriteFile(folder + "/layout.css", ComponentsLayout());
        return 0;
    } catch (const Exception& error) {
        std::cerr << "orbilux_page_maker: " << error.Message() << "\n";
        return 1;
    }
}

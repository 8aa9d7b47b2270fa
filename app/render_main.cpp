// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RenderMain(arguments, std::cout, std::cerr);
}

// SPDX-License-Identifier: MIT
// The input as the renderer's command line: its arguments separated by zero bytes.
// Links the renderer's library, and with it Qt (its colours and picture formats).
// Properties: no undefined behaviour and no leak (the sanitizers); only an Exception
// or a usage error leaves the parser, with a message; the twelve values of a command line it takes
// read back from their own text to the same doubles; a tick count stays within MostTicks.
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
#include "core/StartValuesText.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using fuzz_check::Require;

constexpr std::size_t MostArguments = 48;

std::vector<std::string> Arguments(const std::string& bytes) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= bytes.size() && arguments.size() < MostArguments) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = Arguments(bytes);
    TRenderOptions options;
    try {
        options = ParseRenderArguments(arguments);
    } catch (const TUsageError& error) {
        Require(*error.what() != 0, [&] { return "no message: " + fuzz_check::Quoted(bytes); });
        return 0;
    } catch (const Exception& error) {
        Require(!error.Message().empty(),
                [&] { return "no message: " + fuzz_check::Quoted(bytes); });
        return 0;
    }
    if (options.Help || options.Version) {
        return 0;
    }
    Require(!options.Ticks || *options.Ticks <= MostTicks,
            [&] { return "a tick count beyond the most: " + fuzz_check::Quoted(bytes); });
    const TStartValues again = ParseStartValuesText(StartValuesText(options.StartValues));
    Require(again == options.StartValues,
            [&] { return "the values do not read back: " + fuzz_check::Quoted(bytes); });
    return 0;
}

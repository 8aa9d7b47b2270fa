// SPDX-License-Identifier: MIT
// The input as the window program's command line: its arguments separated by zero bytes,
// after the program's name. Links the window program's command line, and with it Qt's core.
// Properties: no undefined behaviour and no leak (the sanitizers); nothing escapes the
// parser; an answer has a status of 0 or 2 and its text, a status of 2 a message on
// standard error; and values it takes for the window make a run.
#include "app/WindowCommandLine.h"
#include "core/Exceptions.h"
#include "core/Simulation.h"
#include "fuzz/FuzzCheck.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using fuzz_check::Require;

constexpr qsizetype MostArguments = 48;

QStringList Arguments(const std::string& bytes) {
    QStringList arguments{QStringLiteral("orbilux")};
    for (const QByteArray& argument : QByteArray::fromStdString(bytes).split('\0')) {
        if (arguments.size() > MostArguments) {
            break;
        }
        arguments << QString::fromUtf8(argument);
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The parser's help text asks the application for its name.
    static const auto Application = std::make_unique<QCoreApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TWindowCommandLine line = ParseWindowCommandLine(Arguments(bytes));
    if (line.ExitStatus) {
        Require(*line.ExitStatus == 0 ? !line.Output.empty() && line.Error.empty()
                                      : *line.ExitStatus == BadCommandLineStatus &&
                                            line.Output.empty() && line.Error.ends_with("\n"),
                [&] { return "a wrong answer: " + fuzz_check::Quoted(bytes); });
        Require(!line.StartValues,
                [&] { return "values with an answer: " + fuzz_check::Quoted(bytes); });
        return 0;
    }
    if (line.StartValues) {
        TSimulation simulation{};
        try {
            StartSimulation(simulation, *line.StartValues);
        } catch (const Exception&) {
            fuzz_check::Fail("values that make no run were taken: " + fuzz_check::Quoted(bytes));
        }
    }
    return 0;
}

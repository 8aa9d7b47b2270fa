// SPDX-License-Identifier: MIT
#include "app/WindowCommandLine.h"

#include "core/Exceptions.h"
#include "core/RecipeFile.h"
#include "core/Simulation.h"
#include "core/StartValuesText.h"
#include "core/StreamFailure.h"
#include "core/Version.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// "-1" and "-.5" are values, not options.
bool LooksNegative(const QString& argument) {
    // The size test comes first because a lone "-" has no second character to look at; it is not
    // taken as negative.
    return argument.size() > 1 && argument[0] == QLatin1Char('-') &&
           (argument[1].isDigit() || argument[1] == QLatin1Char('.'));
}

// Qt's own options, which the application takes out of the command line itself.
bool IsQtOption(const QString& argument, bool& takesValue) {
    // Names are held without their dashes. A WithValue option has its value in the next argument,
    // an Alone option has none, and a Joined one carries it behind the "=".
    static const QStringList WithValue = {
        "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
        "display",     "geometry",           "title",         "name",   "visual"};
    static const QStringList Alone = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    static const QStringList Joined = {"style=", "stylesheet=", "qmljsdebugger="};
    // `takesValue` is not written on this path, so the caller must have set it beforehand.
    if (!argument.startsWith(QLatin1Char('-'))) {
        return false;
    }
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    takesValue = WithValue.contains(name);
    // A joined form such as "style=fusion" matches by its prefix only and leaves `takesValue`
    // false, so the argument after it is not skipped.
    return takesValue || Alone.contains(name) ||
           std::any_of(Joined.begin(), Joined.end(),
                       [&name](const QString& prefix) { return name.startsWith(prefix); });
}

// Qt reads a style sheet whole before the window opens: a device such as /dev/zero would
// fill the memory.
void RefuseEndlessStyleSheet(const QString& option, const QString& next) {
    const QString name = option.mid(option.startsWith(QLatin1String("--")) ? 2 : 1);
    // The path is either the next argument or the rest of this one. sizeof counts the closing
    // null, hence the minus one: 12 - 1 = 11 characters are cut, and "stylesheet=a.qss" gives
    // "a.qss".
    const QString file = name == QLatin1String("stylesheet") ? next
                         : name.startsWith(QLatin1String("stylesheet="))
                             ? name.mid(qsizetype(sizeof("stylesheet=") - 1))
                             : QString();
    // A path that does not exist passes here; what is refused is one that exists and is no regular
    // file, a directory as well as a device.
    if (!file.isEmpty() && QFileInfo(file).exists() && !QFileInfo(file).isFile()) {
        throw Exception("the style sheet '" + file.toStdString() + "' is not a file");
    }
}

// The arguments without Qt's own options and their values, up to "--".
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept{arguments.value(0)};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        bool takesValue = false;
        if (arguments[i] == QLatin1String("--")) {
            // The "--" itself is kept, since OptionsBeforeValues has yet to see where the options
            // end.
            kept += arguments.mid(i);
            break;
        }
        if (IsQtOption(arguments[i], takesValue)) {
            // value() gives an empty string past the end, so an option that comes last is looked
            // at without reading beyond the list.
            RefuseEndlessStyleSheet(arguments[i], arguments.value(i + 1));
            // Steps onto the option's value, and the loop's own step then passes it: of "-platform
            // offscreen 5" only "5" is kept.
            i += takesValue ? 1 : 0;
            continue;
        }
        kept << arguments[i];
    }
    return kept;
}

// The options first, then "--" and every value in its order, so that the parser takes no
// value for an option.
QStringList OptionsBeforeValues(const QStringList& arguments) {
    QStringList options{arguments.value(0)};
    QStringList values;
    bool valuesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" is dropped as a marker; a later one counts as a value.
        if (!valuesOnly && argument == QLatin1String("--")) {
            valuesOnly = true;
            continue;
        }
        const bool option =
            !valuesOnly && argument.startsWith(QLatin1Char('-')) && !LooksNegative(argument);
        (option ? options : values) << argument;
    }
    // The program's name stays in front, where the parser expects it. "orbilux 1 -2 --version 3"
    // becomes "orbilux --version -- 1 -2 3", so "-2" is not read as an option.
    return options << QStringLiteral("--") << values;
}

TStartValues ReadValues(const QStringList& texts) {
    // The converted strings live here until the parse has returned, so it can read them in place.
    std::vector<std::string> held;
    held.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        held.push_back(text.toStdString());
    }
    return ParseStartValueTexts({held.begin(), held.end()});
}

} // namespace

// Works in two stages: the arguments are first read into start values or an answer, then any
// values are tried on a simulation. An Exception from either stage becomes an exit status and a
// text in the result instead of leaving the function.
TWindowCommandLine ParseWindowCommandLine(const QStringList& arguments) {
    const QString program = QFileInfo(arguments.value(0)).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Traces two damped oscillating bodies in a window. Without values it "
                       "opens with its own start values; with the twelve start values of "
                       "orbilux-render, or a picture that Orbilux or orbilux-render saved, it "
                       "opens with those in its boxes."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("values"),
        QStringLiteral("A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 CV2, with '.' as the "
                       "decimal separator; or PICTURE.png"),
        QStringLiteral("[A1 ... CV2 | PICTURE.png]"));

    TWindowCommandLine result;
    // A picture's problem is its own, not the command line's: one line, and no pointer to
    // --help.
    bool fromPicture = false;
    // Sets both the problem for the error box and the exit status with its line, because it is not
    // known yet whether there will be a display. The values are dropped so that the window falls
    // back on its own.
    const auto refusePicture = [&](const std::string& message, const std::string& line) {
        result.StartValues.reset();
        result.ExitStatus = BadCommandLineStatus;
        result.PictureProblem = message;
        result.Error = program.toStdString() + ": " + line + "\n";
        return result;
    };
    try {
        // parse() reports a bad option by returning false, where process() would end the program
        // itself.
        if (!parser.parse(OptionsBeforeValues(WithoutQtOptions(arguments)))) {
            throw Exception(parser.errorText().toStdString());
        }
        // Help is answered before the version and before the values are counted, so "--help" works
        // beside a wrong number of them. Qt adds "help-all" along with the help option, and it has
        // to be asked for by name.
        if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
            result.ExitStatus = 0;
            result.Output = parser.helpText().toStdString();
            return result;
        }
        if (parser.isSet(version)) {
            result.ExitStatus = 0;
            result.Output = program.toStdString() + " " + std::string(ProgramVersion) + "\n";
            return result;
        }
        const QStringList values = parser.positionalArguments();
        if (values.size() == StartValueCount) {
            result.StartValues = ReadValues(values);
        } else if (values.size() == 1) {
            // Set before the file is read, so that a failure in reading it is reported as the
            // picture's.
            fromPicture = true;
            result.StartValues = ReadRecipeFile(QFile::encodeName(values[0]).toStdString()).Values;
        } else if (!values.isEmpty()) {
            // No value at all is no error: the result stays empty and the window opens as usual.
            throw Exception("expected the twelve start values or one picture, got " +
                            std::to_string(values.size()) + " arguments");
        }
    } catch (const Exception& error) {
        if (fromPicture) {
            return refusePicture(error.Message(), error.Message());
        }
        result.ExitStatus = BadCommandLineStatus;
        result.Error = program.toStdString() + ": " + error.Message() + "\nTry '" +
                       program.toStdString() + " --help'.\n";
        return result;
    }
    // Values Run would refuse are refused at once, in Run's words, as the renderer does.
    if (result.StartValues) {
        try {
            // A throwaway simulation: all that counts is whether starting it throws.
            TSimulation check{};
            StartSimulation(check, *result.StartValues);
        } catch (const Exception& error) {
            if (fromPicture) {
                return refusePicture(error.Message(), ErrorBoxText(error.Message()));
            }
            // The values were well formed but cannot be run, so they are taken back and the
            // message carries no hint at --help.
            result.StartValues.reset();
            result.ExitStatus = BadCommandLineStatus;
            result.Error = program.toStdString() + ": " + ErrorBoxText(error.Message()) + "\n";
        }
    }
    return result;
}

std::optional<int> AnswerWindowCommandLine(const TWindowCommandLine& commandLine) {
    if (commandLine.ExitStatus) {
        std::cout << commandLine.Output;
        std::cerr << commandLine.Error << std::flush;
        // Buffered text may fail only when it is flushed, on a full disk for instance, so the
        // check follows the writing. A failure turns even the 0 of --help into 1.
        if (const std::optional<std::string> reason = FlushFailure(std::cout)) {
            std::cerr << "orbilux: cannot write standard output: " << *reason << '\n';
            return 1;
        }
    }
    return commandLine.ExitStatus;
}

int AnswerWithoutDisplay(const TWindowCommandLine& commandLine, const std::string& reason) {
    if (!commandLine.PictureProblem.empty()) {
        // A refused picture already has its status and message from the parse, so that answer is
        // given in place of the display's reason.
        return AnswerWindowCommandLine(commandLine).value_or(BadCommandLineStatus);
    }
    std::cerr << "orbilux: cannot open the display: " << reason << '\n' << std::flush;
    return NoDisplayStatus;
}

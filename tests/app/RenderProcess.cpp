// SPDX-License-Identifier: MIT
#include "tests/app/RenderProcess.h"

#include "tests/support/WindowStartValues.h"

#include <QProcess>

#include <string_view>

// Starts the built program with the given arguments, waits for it to end and hands back its exit
// state and captured output; two helpers build argument lists from the start values. Settings that
// are not empty are applied before the start, since QProcess takes them over only then. Output
// sent to a file does not pass through the process object, so Out stays empty in that case.
TRenderProcessResult RunRender(const QStringList& arguments,
                               const TRenderProcessSettings& settings) {
    QProcess process;
    process.setProgram(QStringLiteral(ORBILUX_RENDER_PROGRAM));
    process.setArguments(arguments);
    if (!settings.StandardOutputFile.isEmpty()) {
        process.setStandardOutputFile(settings.StandardOutputFile);
    }
    if (!settings.StandardInputFile.isEmpty()) {
        process.setStandardInputFile(settings.StandardInputFile);
    }
    if (!settings.WorkingFolder.isEmpty()) {
        process.setWorkingDirectory(settings.WorkingFolder);
    }
    process.start();
    TRenderProcessResult run;
    // No time limit of its own: a run that hangs is ended by the test's.
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        process.kill();
        process.waitForFinished();
        run.Err = "the program did not start or did not finish";
        return run;
    }
    // Status has a meaning only when this is false: QProcess's exit code is not valid after a
    // crash.
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput().toStdString();
    run.Err = process.readAllStandardError().toStdString();
    return run;
}

QStringList InitialValues() {
    QStringList values;
    for (const std::string_view text : WindowStartTexts) {
        values << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return values;
}

QStringList WithInitialValues(const QStringList& options) {
    return options + InitialValues();
}

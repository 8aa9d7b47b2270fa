// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// orbilux-render run as a script runs it: the built program as a process, its exit status,
// what it printed and whether a signal ended it.
struct TRenderProcessResult {
    int Status = -1;
    bool Crashed = false; // ended by a signal
    std::string Out;
    std::string Err;
};

struct TRenderProcessSettings {
    QString StandardOutputFile; // empty: captured into Out
    QString WorkingFolder;      // empty: the test's own
    QString StandardInputFile;  // empty: none
};

TRenderProcessResult RunRender(const QStringList& arguments,
                               const TRenderProcessSettings& settings = {});

// The window's initial start values, as arguments.
QStringList InitialValues();

// `options` followed by the initial start values.
QStringList WithInitialValues(const QStringList& options);

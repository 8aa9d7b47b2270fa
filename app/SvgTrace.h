// SPDX-License-Identifier: MIT
#pragma once

#include "app/SmoothTrace.h"
#include "app/TraceFeed.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <memory>
#include <string>

class QIODevice;
class TOutputFile;

// The smooth line as an SVG file of the picture's size, written while the run goes on, so
// that its memory does not grow with the ticks. The thinned line is cut into <polyline>s of
// at most PointsPerLine points, each going on from the last point of the one before: every
// element stays small enough for every common SVG reader, however long the trace.
//
// The description, the picture's recipe with its ticks, is known only at the end, yet it
// stands near the start, where readers look for it: it is written into room kept for it,
// and a file that cannot be written out of order (standard output, a pipe) is made in a
// temporary file first.
class TSvgTrace : public TTraceFeed {
public:
    static constexpr std::size_t PointsPerLine = 4096;

    // Writes the head of the file. Throws TOutputError.
    TSvgTrace(const TSmoothStyle& style, TOutputFile& file);
    ~TSvgTrace() override;
    TSvgTrace(const TSvgTrace&) = delete;
    TSvgTrace& operator=(const TSvgTrace&) = delete;

    bool Start(const TOscillatorModel& model) override;
    // Throws TOutputError when the file cannot be written.
    bool Tick(const TOscillatorModel& model) override;

    // Writes the rest of the line and `description`, and commits the file. Throws
    // TOutputError.
    void End(const std::string& description);

private:
    void WriteKeptLine();
    void Put(const QByteArray& text);
    [[noreturn]] void FailInSpool() const;

    TSmoothTrace trace_;
    TOutputFile& file_;
    std::unique_ptr<QFile> spool_;  // the document on its way to a sequential file
    QIODevice* document_ = nullptr; // where the document is written: the file or the spool
    qint64 descriptionAt_ = 0;      // where the room for the description starts
    QByteArray line_;               // one polyline's text, its memory kept between lines
};

// SPDX-License-Identifier: MIT
#pragma once

#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/ScaledRaster.h"
#include "app/SmoothTrace.h"

#include <QImage>

#include <memory>
#include <string>

class TOutputFile;

// The drawings the options ask for, following the run: the window's picture as it stands,
// recoloured, the finer grid of --scale, or the smooth line of --smooth and --svg.
class TTracePictures {
public:
    // Adds its drawings to `run`. Throws Exception when the start has no place in them and
    // std::bad_alloc when a picture cannot be had.
    TTracePictures(const TRenderOptions& options, TRenderRun& run);

    // The picture of --png and of the frames, as drawn so far.
    QImage Picture();

    // Writes the smooth line as SVG. Throws TOutputError.
    void WriteSvg(TOutputFile& file, const std::string& description);

private:
    const TRenderOptions& options_;
    const TRenderRun& run_;
    TSmoothStyle style_;
    std::unique_ptr<TScaledRaster> scaled_;
    std::unique_ptr<TSmoothTrace> smooth_;
    std::unique_ptr<TSmoothPicture> smoothPicture_;
};

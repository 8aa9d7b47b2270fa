// SPDX-License-Identifier: MIT
#pragma once

#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/ScaledRaster.h"
#include "app/SmoothTrace.h"
#include "app/SvgTrace.h"
#include "platform/RecipeImage.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TOutputFile;
class TThreadPool;

// The drawings the options ask for, following the run: the window's picture as it stands,
// recoloured, the finer grid of --scale, the smooth line of --smooth, and the SVG.
class TTracePictures {
public:
    // Adds its drawings to `run`, the smooth line painted on `pool`'s threads. Throws
    // Exception when the start has no place in them and std::bad_alloc when a picture cannot
    // be had.
    TTracePictures(const TRenderOptions& options, TRenderRun& run, TThreadPool& pool);

    // The picture of --png and of the frames, as drawn so far, carrying `recipe`. The big
    // pictures are given as they are, not copied.
    const QImage& Picture(const TPictureRecipe& recipe);

    // Changes whenever Picture gives a picture whose pixels may differ from the one it gave
    // before, so that a frame of the same version reuses the encoding of the frame before.
    std::uint64_t Version() const { return version_; }

    // Writes the SVG into `file` as the run goes on. Throws TOutputError.
    void StartSvg(TOutputFile& file);
    // Ends the SVG with `description`. Throws TOutputError.
    void EndSvg(const std::string& description);

private:
    const TRenderOptions& options_;
    TRenderRun& run_;
    TSmoothStyle style_;
    std::unique_ptr<TScaledRaster> scaled_;
    std::unique_ptr<TSmoothTrace> smooth_;
    std::unique_ptr<TSmoothPicture> smoothPicture_;
    std::unique_ptr<TSvgTrace> svg_;
    QImage exact_; // the window's picture as it was last asked for, with its recipe
    std::optional<std::uint64_t> exactWhite_; // its white pixels, when the run counts them
    std::vector<uchar> scaledBefore_;         // the finer grid's pixels a frame last took
    std::uint64_t version_ = 0;
};

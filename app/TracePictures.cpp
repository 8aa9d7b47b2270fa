// SPDX-License-Identifier: MIT
#include "app/TracePictures.h"

#include <algorithm>

TTracePictures::TTracePictures(const TRenderOptions& options, TRenderRun& run, TThreadPool& pool)
    : options_(options),
      run_(run), style_{options.Scale, options.LineWidth, options.Color, options.Background} {
    const bool picture =
        !options.PngFile.empty() || !options.FramesFolder.empty() || !options.FilmFile.empty();
    if (picture && options.Smooth) {
        smooth_ = std::make_unique<TSmoothTrace>(options.Scale);
        run.Add(*smooth_);
        smoothPicture_ = std::make_unique<TSmoothPicture>(*smooth_, style_, pool);
    } else if (picture && options.Scale > 1) {
        scaled_ = std::make_unique<TScaledRaster>(options.Scale, options.Color, options.Background);
        run.Add(*scaled_);
    }
}

const QImage& TTracePictures::Picture(const TPictureRecipe& recipe) {
    // The recipe's texts go on the picture itself, which no other image shares, so that
    // setting them copies nothing.
    QImage* picture = &exact_;
    if (smoothPicture_) {
        // Even a trace at rest draws over its end again, which changes the blended pixels.
        picture = &smoothPicture_->Picture();
        ++version_;
    } else if (scaled_) {
        picture = &scaled_->Picture();
        const uchar* bits = picture->constBits();
        const auto size = static_cast<std::size_t>(picture->sizeInBytes());
        // Only frames look back: a single picture keeps no copy of a large grid.
        if (options_.FramesFolder.empty() || scaledBefore_.size() != size ||
            !std::equal(bits, bits + size, scaledBefore_.begin())) {
            if (!options_.FramesFolder.empty()) {
                scaledBefore_.assign(bits, bits + size);
            }
            ++version_;
        }
    } else {
        // The window's picture only ever gains white pixels: the same count, the same picture.
        const std::optional<std::uint64_t> white = run_.WhitePixels();
        if (!white || white != exactWhite_) {
            const QImage& exact = run_.Picture().Image();
            exact_ = options_.HasWindowColours()
                         ? exact.copy()
                         : RecolouredPicture(exact, options_.Color, options_.Background);
            ++version_;
        }
        exactWhite_ = white;
    }
    WriteRecipe(*picture, recipe);
    return *picture;
}

void TTracePictures::StartSvg(TOutputFile& file) {
    svg_ = std::make_unique<TSvgTrace>(style_, file);
    run_.Add(*svg_);
}

void TTracePictures::EndSvg(const std::string& description) {
    // StartSvg must have been called before, as svg_ is null until then.
    svg_->End(description);
}

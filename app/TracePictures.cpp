// SPDX-License-Identifier: MIT
#include "app/TracePictures.h"

TTracePictures::TTracePictures(const TRenderOptions& options, TRenderRun& run)
    : options_(options),
      run_(run), style_{options.Scale, options.LineWidth, options.Color, options.Background} {
    const bool picture =
        !options.PngFile.empty() || !options.FramesFolder.empty() || !options.FilmFile.empty();
    if (picture && options.Smooth) {
        smooth_ = std::make_unique<TSmoothTrace>(options.Scale);
        run.Add(*smooth_);
        smoothPicture_ = std::make_unique<TSmoothPicture>(*smooth_, style_);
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
        picture = &smoothPicture_->Picture();
    } else if (scaled_) {
        picture = &scaled_->Picture();
    } else {
        const QImage& exact = run_.Picture().Image();
        exact_ = options_.HasWindowColours()
                     ? exact.copy()
                     : RecolouredPicture(exact, options_.Color, options_.Background);
    }
    WriteRecipe(*picture, recipe);
    return *picture;
}

void TTracePictures::StartSvg(TOutputFile& file) {
    svg_ = std::make_unique<TSvgTrace>(style_, file);
    run_.Add(*svg_);
}

void TTracePictures::EndSvg(const std::string& description) {
    svg_->End(description);
}

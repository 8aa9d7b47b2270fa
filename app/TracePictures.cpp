// SPDX-License-Identifier: MIT
#include "app/TracePictures.h"

TTracePictures::TTracePictures(const TRenderOptions& options, TRenderRun& run)
    : options_(options),
      run_(run), style_{options.Scale, options.LineWidth, options.Color, options.Background} {
    const bool picture = !options.PngFile.empty() || !options.FramesFolder.empty();
    if (options.Smooth || !options.SvgFile.empty()) {
        smooth_ = std::make_unique<TSmoothTrace>(options.Scale);
        run.Add(*smooth_);
    }
    if (picture && options.Smooth) {
        smoothPicture_ = std::make_unique<TSmoothPicture>(*smooth_, style_);
    } else if (picture && options.Scale > 1) {
        scaled_ = std::make_unique<TScaledRaster>(options.Scale, options.Color, options.Background);
        run.Add(*scaled_);
    }
}

QImage TTracePictures::Picture() {
    if (smoothPicture_) {
        return smoothPicture_->Picture();
    }
    if (scaled_) {
        return scaled_->Picture();
    }
    const QImage& exact = run_.Picture().Image();
    return options_.HasWindowColours()
               ? exact
               : RecolouredPicture(exact, options_.Color, options_.Background);
}

void TTracePictures::WriteSvg(TOutputFile& file, const std::string& description) {
    ::WriteSvg(*smooth_, style_, description, file);
}

// SPDX-License-Identifier: MIT
#include "app/RecipePicture.h"

#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/TracePictures.h"
#include "core/TThreadPool.h"

QImage RecipePicture(const TPictureRecipe& recipe, const TPictureOptions& options) {
    TRenderOptions render;
    render.StartValues = recipe.Values;
    render.Ticks = recipe.Ticks;
    render.PngFile = "-"; // a picture is asked for; nothing is written
    render.Scale = options.Scale;
    render.Smooth = options.Smooth;
    render.LineWidth = options.LineWidth;
    render.Color = QColor::fromRgba(options.Color);
    render.Background = QColor::fromRgba(options.Background);
    TRenderRun run(render.StartValues);
    TThreadPool pool; // the smooth line painted on every processor
    TTracePictures pictures(render, run, pool);
    TRunSettings settings;
    settings.Ticks = recipe.Ticks;
    const TRunSummary summary = run.Run(settings);
    // The picture owns its pixels, which it keeps when the drawings are gone.
    QImage picture = pictures.Picture({recipe.Values, summary.Ticks, PictureOptionsText(render)});
    // Qt's resolution of a picture made without a screen, as orbilux-render's are, rather
    // than the window's screen's, so that the files are the same.
    constexpr int DotsPerMetre = 3937; // 100 dots an inch
    picture.setDotsPerMeterX(DotsPerMetre);
    picture.setDotsPerMeterY(DotsPerMetre);
    return picture;
}

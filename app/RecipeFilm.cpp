// SPDX-License-Identifier: MIT
#include "app/RecipeFilm.h"

#include "app/FilmOptions.h"
#include "app/FilmRecorder.h"
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/TracePictures.h"
#include "core/Exceptions.h"
#include "core/PerformanceCounter.h"
#include "core/TThreadPool.h"

#include <sstream>
#include <stdexcept>

// Replays a recipe as a film by filling in the options the command line would have set and driving
// the same run, drawing and recording classes. The recorder sets the tick spacing of the frames;
// at each one the run calls back, the caller is asked whether to go on, and the picture of that
// moment is drawn and added. Runtime errors come out as one Exception with the reason in it.
void RecipeFilm(const TPictureRecipe& recipe, const TPictureOptions& options,
                const std::string& path,
                const std::function<bool(std::uint64_t ticks, std::uint64_t runTicks)>& going) {
    TRenderOptions render;
    render.StartValues = recipe.Values;
    render.Ticks = recipe.Ticks;
    render.FilmFile = path;
    render.Scale = options.Scale;
    render.Smooth = options.Smooth;
    render.LineWidth = options.LineWidth;
    render.Color = QColor::fromRgba(options.Color);
    render.Background = QColor::fromRgba(options.Background);
    try {
        CheckFilmOptions(render);
        TRenderRun run(render.StartValues);
        TThreadPool pool; // the smooth line painted on every processor
        TTracePictures pictures(render, run, pool);
        std::ostringstream unseen; // no progress line: the caller shows the progress
        const TSystemCounter clock;
        TFilmRecorder film(render, unseen, false, clock);
        // The zero is replaced at every frame, so that each picture is drawn with the tick count
        // it shows.
        TPictureRecipe frameRecipe{recipe.Values, 0, PictureOptionsText(render)};
        TRunSettings settings;
        settings.Ticks = render.Ticks;
        settings.FrameEvery = film.TicksPerFrame();
        settings.Frame = [&](std::uint64_t ticks) {
            if (!going(ticks, film.RunTicks())) {
                // Leaves through the run and past film.Finish(). The type has no base class, so
                // the handler below does not turn it into an Exception and the caller can tell
                // giving up from failure.
                throw TFilmCancelled{};
            }
            frameRecipe.Ticks = ticks;
            film.Add(ticks, pictures.Picture(frameRecipe));
        };
        run.Run(settings);
        film.Finish();
    } catch (const std::runtime_error& error) {
        // The renderer's own errors, which name the file and the reason.
        throw Exception(std::string("The film could not be made: ") + error.what());
    }
}

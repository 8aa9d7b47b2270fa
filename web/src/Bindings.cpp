// SPDX-License-Identifier: MIT
// What the page's worker sees of the core: the run, its picture and its recipe.
#include "web/src/TWebRun.h"

#include <emscripten/bind.h>
#include <string>
#include <vector>

// Registers TWebRun with Embind, so that JavaScript constructs it from one string and calls its
// methods by the names given here. Lists of texts cross as StringList, which has to be registered
// for the methods that take or return one. JavaScript must call delete() on such lists and on the
// run itself to free them.
EMSCRIPTEN_BINDINGS(Orbilux) {
    emscripten::register_vector<std::string>("StringList");
    emscripten::class_<TWebRun>("TWebRun")
        .constructor<std::string>()
        .function("Run", &TWebRun::Run)
        .function("FailedBox", &TWebRun::FailedBox)
        .function("Tick", &TWebRun::Tick)
        .function("Stop", &TWebRun::Stop)
        .function("Running", &TWebRun::Running)
        .function("RunawayMessage", &TWebRun::RunawayMessage)
        .function("SetShowValues", &TWebRun::SetShowValues)
        .function("Refresh", &TWebRun::Refresh)
        .function("TakeTexts", &TWebRun::TakeTexts)
        .function("Picture", &TWebRun::Picture)
        .function("Ticks", &TWebRun::Ticks)
        .function("RecipeValues", &TWebRun::RecipeValues)
        .function("RecipeTexts", &TWebRun::RecipeTexts)
        .function("RecipeTicks", &TWebRun::RecipeTicks)
        .function("BoxTexts", &TWebRun::BoxTexts)
        .function("PictureBoxTexts", &TWebRun::PictureBoxTexts);
}

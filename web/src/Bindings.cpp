// SPDX-License-Identifier: MIT
// What the page's worker sees of the core: the run, its picture and its recipe.
#include "web/src/TWebRun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>
#include <vector>

namespace {

// Each as a Uint8Array of its own: a std::string reaches JavaScript as UTF-8 text.
emscripten::val CompressedRecipeTexts(const std::string& bytes) {
    emscripten::val list = emscripten::val::array();
    for (const std::string& text : TWebRun::CompressedRecipeTexts(bytes)) {
        const auto* data = reinterpret_cast<const unsigned char*>(text.data());
        list.call<void>("push", emscripten::val(emscripten::typed_memory_view(text.size(), data))
                                    .call<emscripten::val>("slice"));
    }
    return list;
}

} // namespace

EMSCRIPTEN_BINDINGS(Orbilux) {
    emscripten::register_vector<std::string>("StringList");
    emscripten::constant("LongestRecipeText", LongestRecipeText);
    emscripten::value_object<TInflatedText>("TInflatedText")
        .field("text", &TInflatedText::Text)
        .field("ended", &TInflatedText::Ended);
    emscripten::register_vector<TInflatedText>("InflatedTextList");
    emscripten::function("CompressedRecipeTexts", &CompressedRecipeTexts);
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

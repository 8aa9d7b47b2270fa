// SPDX-License-Identifier: MIT
// What the page's worker sees of the core: the run, its picture, its recipe and the facts
// of the page the core decides. Every list crosses as a plain JavaScript array or object,
// so the worker holds no handle it would have to delete but the run itself.
#include "core/ComponentTable.h"
#include "core/TraceGeometry.h"
#include "core/TraceRun.h"
#include "web/src/TBrowserCounter.h"
#include "web/src/TWebRun.h"

#include <array>
#include <cstddef>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>
#include <string_view>
#include <utility>

namespace {

using emscripten::val;

// A fixed count of texts as a plain array: one registration that takes every element.
template <std::size_t Count, std::size_t... Index>
void RegisterTexts(const char* name, std::index_sequence<Index...> /*indices*/) {
    emscripten::value_array<std::array<std::string, Count>> texts(name);
    (texts.element(emscripten::index<Index>()), ...);
}

// The counter is stateless: one serves every run.
TWebRun* NewBrowserRun(std::string decimalSeparator) {
    static const TBrowserCounter Counter;
    return new TWebRun(Counter, std::move(decimalSeparator));
}

template <class Texts>
val Array(const Texts& texts) {
    val array = val::array();
    for (const auto& text : texts) {
        array.call<void>("push", val(std::string(text)));
    }
    return array;
}

val BoxTexts(const TBoxTexts& texts) {
    val answer = val::object();
    answer.set("error", texts.Error);
    answer.set("texts", Array(texts.Texts));
    return answer;
}

// What the page takes from the core rather than knowing it: the boxes in the run's orders,
// the picture's size, the refresh period and the start texts in the user's separator.
val PageFacts(const TWebRun& run) {
    val facts = val::object();
    facts.set("startBoxes", Array(StartBoxNames()));
    facts.set("startTexts", Array(run.StartTexts()));
    facts.set("runningValueBoxes", Array(RunningValueBoxNames()));
    facts.set("meanPeriodBox", std::string(MeanPeriodBoxName));
    facts.set("pictureWidth", Trace::Width);
    facts.set("pictureHeight", Trace::Height);
    facts.set("refreshMilliseconds", TTraceRun::RefreshMilliseconds);
    return facts;
}

val RecipeTexts(TWebRun& run) {
    val texts = val::array();
    for (const auto& [key, text] : run.RecipeTexts()) {
        texts.call<void>("push", Array(std::array{key, text}));
    }
    return texts;
}

// A view of the picture in the module's memory, valid until the next call into the module.
val Picture(TWebRun& run) {
    const auto& pixels = run.Picture();
    return val(emscripten::typed_memory_view(
        pixels.size() * sizeof(pixels[0]), reinterpret_cast<const unsigned char*>(pixels.data())));
}

// The compressed recipe texts of a picture, each as a Uint8Array of its own: a std::string
// reaches JavaScript as UTF-8 text.
val CompressedRecipeTexts(const std::string& bytes) {
    val list = val::array();
    for (const std::string& text : TWebRun::CompressedRecipeTexts(bytes)) {
        const auto* data = reinterpret_cast<const unsigned char*>(text.data());
        list.call<void>("push",
                        val(emscripten::typed_memory_view(text.size(), data)).call<val>("slice"));
    }
    return list;
}

// `inflated` a plain array of { text, ended }, one for each of the picture's compressed texts.
val PictureBoxTexts(const TWebRun& run, const std::string& bytes, const std::string& name,
                    const val& inflated) {
    return BoxTexts(
        run.PictureBoxTexts(bytes, name, emscripten::vecFromJSArray<TInflatedText>(inflated)));
}

} // namespace

EMSCRIPTEN_BINDINGS(Orbilux) {
    using emscripten::optional_override;
    RegisterTexts<StartValueCount>("StartTexts", std::make_index_sequence<StartValueCount>());
    RegisterTexts<RunningValueCount>("RunningTexts", std::make_index_sequence<RunningValueCount>());
    emscripten::value_object<TDueTexts>("DueTexts")
        .field("valuesDue", &TDueTexts::ValuesDue)
        .field("values", &TDueTexts::Values)
        .field("meanDue", &TDueTexts::MeanDue)
        .field("mean", &TDueTexts::Mean);
    emscripten::value_object<TRunAnswer>("RunAnswer")
        .field("error", &TRunAnswer::Error)
        .field("box", &TRunAnswer::Box);
    emscripten::constant("LongestRecipeText", LongestRecipeText);
    emscripten::value_object<TInflatedText>("InflatedText")
        .field("text", &TInflatedText::Text)
        .field("ended", &TInflatedText::Ended);
    emscripten::function("CompressedRecipeTexts", &CompressedRecipeTexts);
    emscripten::class_<TWebRun>("TWebRun")
        .constructor(&NewBrowserRun, emscripten::allow_raw_pointers())
        .function("Run", &TWebRun::Run)
        .function("Tick", &TWebRun::Tick)
        .function("Stop", &TWebRun::Stop)
        .function("Running", &TWebRun::Running)
        .function("RunawayMessage", &TWebRun::RunawayMessage)
        .function("SetShowValues", &TWebRun::SetShowValues)
        .function("Refresh", &TWebRun::Refresh)
        .function("TakeTexts", &TWebRun::TakeTexts)
        .function("Picture", optional_override([](TWebRun& run) { return Picture(run); }))
        .function("Ticks", optional_override(
                               [](const TWebRun& run) { return static_cast<double>(run.Ticks()); }))
        .function("RecipeValues", &TWebRun::RecipeValues)
        .function("RecipeTexts", optional_override([](TWebRun& run) { return RecipeTexts(run); }))
        .function("RecipeCommand", &TWebRun::RecipeCommand)
        .function("PageFacts", optional_override([](const TWebRun& run) { return PageFacts(run); }))
        .function("BoxTexts", optional_override([](const TWebRun& run, const std::string& values) {
                      return BoxTexts(run.BoxTexts(values));
                  }))
        .function("PictureBoxTexts",
                  optional_override([](const TWebRun& run, const std::string& bytes,
                                       const std::string& name, const val& inflated) {
                      return PictureBoxTexts(run, bytes, name, inflated);
                  }));
}

// SPDX-License-Identifier: MIT
#include "mainform/TStartValueActions.h"

#include "core/FormatSettings.h"
#include "core/Presets.h"
#include "core/RandomStartValues.h"
#include "core/RunHistory.h"
#include "core/StartValuesText.h"
#include "mainform/TPictureMenu.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QMenu>

#include <type_traits>
#include <utility>

// Fills the start-value boxes from a random seed, a preset or the history of runs; none of these
// starts a run. Each source ends in fillBoxes_, which takes texts, so numbers are first written
// with the decimal separator copied at construction. RunStarted feeds the history that Back and
// Forward move through, and UpdateEnabled follows each of these three so that the two items match
// what the history can still give.
static_assert(std::is_same_v<TStartValues, std::array<double, 12>>);
// The header writes both arrays out with a literal 12; these checks stop the build if the core's
// types or count differ.
static_assert(std::is_same_v<TStartValueTexts, std::array<std::string, StartValueCount>>);

TStartValueActions::TStartValueActions(TPictureMenu& menu, const TFormatSettings& settings,
                                       std::function<void(const TStartValueTexts&)> fillBoxes,
                                       std::function<std::uint64_t()> drawSeed)
    : decimalSeparator_(settings.DecimalSeparator), fillBoxes_(std::move(fillBoxes)),
      drawSeed_(std::move(drawSeed)), history_(std::make_unique<TRunHistory>()) {
    menu.AddSeparator();
    randomise_ = menu.Add("Randomise", "Randomise", {QKeySequence(QStringLiteral("Ctrl+Alt+R"))},
                          [this] { Randomise(); });
    QMenu* presets = menu.AddSubmenu("Presets", "Presets");
    for (const TPreset& preset : Presets()) {
        QAction* item =
            presets->addAction(QString::fromUtf8(preset.Name.data(), qsizetype(preset.Name.size())),
                               [this, &preset] { Guarded([&] { Fill(preset.Values); }); });
        item->setObjectName(QStringLiteral("Preset_") + item->text());
        item->setToolTip(
            QString::fromUtf8(preset.Description.data(), qsizetype(preset.Description.size())));
    }
    presets->setToolTipsVisible(true);
    back_ =
        menu.Add("Back", "Back", {QKeySequence(QStringLiteral("Alt+Left"))}, [this] { Back(); });
    forward_ = menu.Add("Forward", "Forward", {QKeySequence(QStringLiteral("Alt+Right"))},
                        [this] { Forward(); });
    UpdateEnabled();
}

// Defined here, where TRunHistory is complete, because unique_ptr needs the whole type to delete
// it.
TStartValueActions::~TStartValueActions() = default;

void TStartValueActions::RunStarted(const TStartValues& values) {
    history_->Add(values);
    UpdateEnabled();
}

void TStartValueActions::Randomise() {
    const std::uint64_t seed = drawSeed_();
    fillBoxes_(RandomStartValueTexts(seed, TFormatSettings{decimalSeparator_}));
    // Kept only once the boxes are filled, so if filling throws, Seed and the tooltip still name
    // the previous draw.
    seed_ = seed;
    randomise_->setToolTip(
        QStringLiteral(
            "Randomise: the last from seed %1, which orbilux-render --random %1 draws too")
            .arg(seed));
}

void TStartValueActions::Back() {
    if (const std::optional<TStartValues> values = history_->Back()) {
        Fill(*values);
    }
    UpdateEnabled();
}

void TStartValueActions::Forward() {
    if (const std::optional<TStartValues> values = history_->Forward()) {
        Fill(*values);
    }
    UpdateEnabled();
}

void TStartValueActions::Fill(const TStartValues& values) {
    fillBoxes_(StartValueBoxTexts(values, TFormatSettings{decimalSeparator_}));
}

void TStartValueActions::UpdateEnabled() {
    back_->setEnabled(history_->CanGoBack());
    forward_->setEnabled(history_->CanGoForward());
}

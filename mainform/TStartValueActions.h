// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class TPictureMenu;
class TRunHistory;
// Only named here: moc cannot parse the <numbers> the core's headers include.
struct TFormatSettings;

// The twelve texts the start-value boxes take, in the window's order A1 .. CV2.
using TStartValueTexts = std::array<std::string, 12>;

// Where the start values come from besides typing, in the trace view's menu: Randomise
// (Ctrl+Alt+R) draws them from a fresh seed, which its item then names with the renderer's
// command that draws the same; Presets, the gallery; Back (Alt+Left) and Forward
// (Alt+Right) go through the values of every Run since the window opened. Each fills the
// boxes, and Run then draws what they hold.
class TStartValueActions : public QObject {
    Q_OBJECT

public:
    // `fillBoxes` writes the texts into the boxes; `drawSeed` gives Randomise its seeds.
    TStartValueActions(TPictureMenu& menu, const TFormatSettings& settings,
                       std::function<void(const TStartValueTexts&)> fillBoxes,
                       std::function<std::uint64_t()> drawSeed);
    ~TStartValueActions() override;

    // A Run has started with these values (A1 .. CV2).
    void RunStarted(const std::array<double, 12>& values);

    // The seed of the last Randomise, none before it.
    std::optional<std::uint64_t> Seed() const { return seed_; }

private:
    void Randomise();
    void Back();
    void Forward();
    void Fill(const std::array<double, 12>& values);
    void UpdateEnabled();

    const std::string decimalSeparator_;
    const std::function<void(const TStartValueTexts&)> fillBoxes_;
    const std::function<std::uint64_t()> drawSeed_;
    std::unique_ptr<TRunHistory> history_;
    std::optional<std::uint64_t> seed_;
    QAction* randomise_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
};

// SPDX-License-Identifier: MIT
#include "core/Presets.h"
#include "core/RandomStartValues.h"
#include "core/StartValuesText.h"
#include "tests/mainform/MainFormOutward.h"

#include <QLineEdit>

// Start values from the trace view's menu: Randomise, the gallery, and Back and Forward
// through the runs.

namespace {

class MainFormStartValueMenu : public MainFormOutward {
protected:
    QStringList Boxes() {
        QStringList texts;
        for (const char* name : {"A1", "B1", "Phase1", "Angle1", "CX1", "CV1", "A2", "B2", "Phase2",
                                 "Angle2", "CX2", "CV2"}) {
            texts << Form().findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        }
        return texts;
    }
    static QStringList Texts(const std::array<std::string, StartValueCount>& texts) {
        QStringList list;
        for (const std::string& text : texts) {
            list << QString::fromStdString(text);
        }
        return list;
    }
    QAction* Preset(const char* name) {
        return Form().findChild<QAction*>(QStringLiteral("Preset_") + QString::fromLatin1(name));
    }
};

// Randomise fills the boxes from a seed it names, with the renderer's command that draws
// the same; the run's recipe carries the values.
TEST_F(MainFormStartValueMenu, RandomiseFillsTheBoxesFromTheSeedItNames) {
    const QStringList window = Boxes();
    Form().A1->setFocus();
    QTest::keyClick(Form().A1, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    const QString tip = Action("Randomise")->toolTip();
    const qsizetype at = tip.indexOf("--random ");
    ASSERT_GE(at, 0) << tip.toStdString();
    const std::uint64_t seed = tip.mid(at + 9).section(' ', 0, 0).toULongLong();
    EXPECT_EQ(Boxes(), Texts(RandomStartValueTexts(seed, {})));
    EXPECT_NE(Boxes(), window);

    RunTicks(100);
    Refresh();
    std::vector<std::string> words; // outlives the views of it that are read
    for (const QString& text : Boxes()) {
        words.push_back(text.toStdString());
    }
    EXPECT_EQ(Form().PictureRecipe().Values,
              ParseStartValueTexts(std::vector<std::string_view>(words.begin(), words.end())));
    QTest::keyClick(Form().A1, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(Action("Randomise")->toolTip().contains(QString::number(seed)))
        << "a fresh seed each time";
}

TEST_F(MainFormStartValueMenu, APresetFillsTheBoxesWithItsValues) {
    for (const TPreset& preset : Presets()) {
        QAction* item = Preset(std::string(preset.Name).c_str());
        ASSERT_NE(item, nullptr) << preset.Name;
        item->trigger();
        EXPECT_EQ(Boxes(), Texts(StartValueBoxTexts(preset.Values, {}))) << preset.Name;
    }
}

// Back and Forward go through the values of the runs as a browser's history does.
TEST_F(MainFormStartValueMenu, BackAndForwardBringTheRunsValuesBack) {
    EXPECT_FALSE(Action("Back")->isEnabled());
    EXPECT_FALSE(Action("Forward")->isEnabled());
    const QStringList window = Boxes();
    RunTicks(10);
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Preset("star")->trigger();
    const QStringList star = Boxes();
    RunTicks(10);
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Form().A1->setText(QStringLiteral("12"));
    EXPECT_TRUE(Action("Back")->isEnabled());

    QTest::keyClick(Form().A1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Boxes(), window) << "Alt+Left, from a box";
    EXPECT_FALSE(Action("Back")->isEnabled());
    QTest::keyClick(Form().A1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Boxes(), window) << "nothing before the first run";
    QTest::keyClick(Form().A1, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Boxes(), star);
    EXPECT_FALSE(Action("Forward")->isEnabled());

    // A Run after going back drops what lay ahead of it.
    Action("Back")->trigger();
    Preset("heart")->trigger();
    RunTicks(10);
    EXPECT_FALSE(Action("Forward")->isEnabled());
    Action("Back")->trigger();
    EXPECT_EQ(Boxes(), window);
}

} // namespace

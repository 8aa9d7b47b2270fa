// SPDX-License-Identifier: MIT
#include "core/ComponentTable.h"
#include "platform/TImage.h"
#include "tests/mainform/MainFormOutward.h"
#include "tests/support/TAccessibilityOn.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSet>

#include <cstddef>
#include <string_view>
#include <vector>

// What assistive tools are told of the window, and the help on every control.

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(accessible, nullptr) << widget->objectName().toStdString();
    return accessible;
}

TEST_F(MainFormOutward, EveryBoxAndButtonHasTheNameAScreenReaderSays) {
    // What assistive technology is handed, not only the property: the row's spoken name, or
    // the visible text where the row has none.
    for (const TComponent& row : Components()) {
        if (row.Kind == TComponentKind::Label || row.Kind == TComponentKind::Group) {
            continue;
        }
        const std::string_view spoken = row.Spoken.empty() ? row.Text : row.Spoken;
        auto* widget = Form().findChild<QWidget*>(Latin1(row.Name));
        ASSERT_NE(widget, nullptr) << row.Name;
        EXPECT_EQ(Accessible(widget)->text(QAccessible::Name), Latin1(spoken)) << row.Name;
    }

    // No box or button is left without a name, and no two sound alike.
    QSet<QString> names;
    const auto controls = Form().findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (qobject_cast<QLineEdit*>(control) != nullptr ||
            qobject_cast<QAbstractButton*>(control) != nullptr) {
            const QString name = Accessible(control)->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), 25);
    EXPECT_EQ(Form().ShowValues->text(), "ON") << "the window shows what it showed";
}

// The window is a frame with its title, and the view and the picture say what they are.
TEST_F(MainFormOutward, AssistiveToolsAreToldWhatEachPartIs) {
    QAccessibleInterface* window = Accessible(&Form());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Orbilux");
    EXPECT_EQ(Accessible(Form().ScrollBox1)->role(), QAccessible::Pane);
    EXPECT_EQ(Accessible(Form().Image1)->role(), QAccessible::Graphic);
    for (QWidget* view :
         {static_cast<QWidget*>(Form().ScrollBox1), static_cast<QWidget*>(Form().Image1)}) {
        QAccessibleInterface* accessible = Accessible(view);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()))
            << "the context menu is reachable without a mouse";
    }
}

// The trace view's menu tells assistive tools each item's name and its shortcut.
TEST_F(MainFormOutward, TheViewsMenuNamesEachItemWithItsShortcut) {
    QStringList heard;
    WithContextMenu(Form().Image1, [&](QMenu& menu) {
        QAccessibleInterface* accessible = Accessible(&menu);
        EXPECT_EQ(accessible->role(), QAccessible::PopupMenu);
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* item = accessible->child(i);
            if (item->role() != QAccessible::Separator) {
                heard << item->text(QAccessible::Name) + " " + item->text(QAccessible::Accelerator);
            }
        }
    });
    EXPECT_EQ(heard.join('|').toStdString(),
              "Copy Picture Ctrl+Shift+C|Save Picture As\u2026 Ctrl+Shift+S|Copy Values Ctrl+Alt+C|"
              "Picture Options\u2026 Ctrl+Alt+P|Save Film\u2026 Ctrl+Alt+F|Fit Picture "
              "Ctrl+9|Actual Size Ctrl+0|Zoom In "
              "Ctrl++|Zoom Out Ctrl+-|"
              "Randomise Ctrl+Alt+R|Presets |Back Alt+Left|Forward Alt+Right");
}

// Each label and box says what it is and its unit, as its tooltip and as the description a
// screen reader says.
TEST_F(MainFormOutward, EveryLabelAndBoxExplainsItselfInItsTooltip) {
    for (const TComponent& row : Components()) {
        if (!row.Help.empty()) {
            auto* widget = Form().findChild<QWidget*>(Latin1(row.Name));
            ASSERT_NE(widget, nullptr) << row.Name;
            EXPECT_EQ(widget->toolTip(), Latin1(row.Help)) << row.Name;
        }
    }
    int explained = 0;
    for (QWidget* control : Form().findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(control) != nullptr ||
            qobject_cast<QLineEdit*>(control) != nullptr) {
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
            EXPECT_EQ(Accessible(control)->text(QAccessible::Description), control->toolTip())
                << control->objectName().toStdString();
            ++explained;
        }
    }
    EXPECT_EQ(explained, 16 + 22) << "the labels and the boxes";
    for (const char* box :
         {"dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT", "ddT"}) {
        EXPECT_TRUE(
            Form().findChild<QLineEdit*>(box)->toolTip().endsWith("typing here is replaced"))
            << box;
    }
}

// What assistive tools hear of the value boxes while running with ON ticked: each news of
// a box, a text change from what it told last, and every caret move.
class MainFormValueBoxNews : public MainFormOutward {
protected:
    struct TNews {
        QObject* Box;
        QString Removed;
        QString Inserted;
    };

    void SetUp() override {
        MainFormOutward::SetUp();
        heard_ = this;
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::TextUpdated) {
                const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
                heard_->news_.push_back(
                    {event->object(), update->textRemoved(), update->textInserted()});
            } else if (event->type() == QAccessible::TextCaretMoved ||
                       event->type() == QAccessible::TextInserted ||
                       event->type() == QAccessible::TextRemoved) {
                ++heard_->otherTextEvents_;
            }
        });
        Form().ShowValues->setChecked(true);
        RunTicks(1);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(previous_);
        heard_ = nullptr;
        MainFormOutward::TearDown();
    }

    // The boxes in their turns to tell their news.
    QList<QLineEdit*> Boxes() {
        return {Form().dX1,  Form().dX2,  Form().dY1,  Form().dY2, Form().dVX1,
                Form().dVX2, Form().dVY1, Form().dVY2, Form().dT,  Form().ddT};
    }
    // What the box told last, or its text before the run.
    QString Told(QObject* box) const {
        QString told;
        for (const TNews& news : news_) {
            if (news.Box == box) {
                told = news.Inserted;
            }
        }
        return told;
    }

    TAccessibilityOn listening_;
    std::vector<TNews> news_;
    int otherTextEvents_ = 0;

private:
    static inline MainFormValueBoxNews* heard_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// The boxes show every refresh's values, but assistive tools hear of one box per refresh,
// in turn, so that a screen reader keeps up; each news is the box's text as shown, told as
// one change from what the box told before, and no caret moves they would hear of. The
// caret stays at the start, so a long number shows its leading digits.
TEST_F(MainFormValueBoxNews, OneBoxPerRefreshTellsItsTextInTurn) {
    const QList<QLineEdit*> boxes = Boxes();
    constexpr int Refreshes = 30;
    for (int refresh = 0; refresh < Refreshes; ++refresh) {
        const QString timeBefore = Form().dT->text();
        const std::size_t heard = news_.size();
        const QString told = Told(boxes[refresh % boxes.size()]);
        RunTicks(200);
        Refresh();
        Form().dX1->repaint(); // a box painted on its own too, as after an expose
        EXPECT_NE(Form().dT->text(), timeBefore) << "the screen shows every refresh";
        ASSERT_LE(news_.size(), heard + 1) << "refresh " << refresh;
        if (news_.size() == heard + 1) {
            const TNews& news = news_.back();
            EXPECT_EQ(news.Box, boxes[refresh % boxes.size()]) << "refresh " << refresh;
            EXPECT_EQ(news.Removed, told);
            EXPECT_EQ(news.Inserted, qobject_cast<QLineEdit*>(news.Box)->text());
        }
        for (QLineEdit* box : boxes) {
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
    }
    EXPECT_EQ(otherTextEvents_, 0) << "no caret moves, no separate insertions or removals";
    int timeNews = 0;
    for (const TNews& news : news_) {
        timeNews += news.Box == Form().dT ? 1 : 0;
    }
    EXPECT_EQ(timeNews, Refreshes / boxes.size()) << "the time changes at every refresh";
}

// A box that takes the focus tells its text at once, and at Stop every box tells its own:
// what the screen reader last heard of each box is what the box shows.
TEST_F(MainFormValueBoxNews, TheFocusedBoxAndStopTellAtOnce) {
    RunTicks(200);
    Refresh(); // the first box's turn: the time is not told
    ASSERT_NE(Told(Form().dT), Form().dT->text());
    const std::size_t heard = news_.size();
    Form().dT->setFocus();
    ASSERT_EQ(news_.size(), heard + 1);
    EXPECT_EQ(news_.back().Box, Form().dT);
    EXPECT_EQ(news_.back().Inserted, Form().dT->text());

    RunTicks(200);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    for (QLineEdit* box : Boxes()) {
        EXPECT_EQ(Told(box), box->text()) << box->objectName().toStdString();
    }
    EXPECT_EQ(otherTextEvents_, 0);
}

// After a conversion error the box that failed has the focus, its text selected.
TEST_F(MainFormOutward, TheBoxThatFailedToConvertTakesTheFocus) {
    struct TCase {
        const char* Box;
        const char* Text;
    };
    for (const TCase& bad : std::initializer_list<TCase>{
             {"Angle1", "abc"}, {"B2", "1e400"}, {"CV2", " 1,5 "}, {"A1", "1..2"}}) {
        SCOPED_TRACE(bad.Box);
        const std::size_t shown = boxes_.Boxes().size();
        auto* box = Form().findChild<QLineEdit*>(bad.Box);
        const QString before = box->text();
        box->setText(QString::fromLatin1(bad.Text));
        Form().Button1->setFocus();
        QTest::keyClick(Form().Button1, Qt::Key_Space);
        ASSERT_EQ(boxes_.Boxes().size(), shown + 1);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(bad.Text));
        box->setText(before);
    }
}

} // namespace

// SPDX-License-Identifier: MIT
#include "platform/TApplicationEvents.h"

#include "core/Exceptions.h"
#include "platform/ErrorBox.h"
#include "tests/support/ProcessEventsUntil.h"
#include "tests/support/TAccessibilityOn.h"
#include "tests/support/TErrorBoxRecorder.h"
#include "tests/support/TFakeCounter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A receiver that notes the arrival of a posted event.
class TReceiver : public QObject {
public:
    bool Received = false;

    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            Received = true;
            return true;
        }
        return QObject::event(event);
    }
};

class TPaintCounter : public QWidget {
public:
    TPaintCounter() { setMinimumSize(50, 50); } // a widget of no size is never painted

    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

// The events' slices are timed by a fake counter of microseconds that moves 100 at every
// reading: a slice of a millisecond ends after ten readings, whatever the machine's speed.
class TApplicationEventsTest : public testing::Test {
protected:
    TApplicationEventsTest() { counter_.AdvanceEveryReading(100); }

    // Counts the idle calls; the handler sets done to keepGoing.
    void CountCalls(bool keepGoing) {
        events_.OnIdle = [this, keepGoing](bool& done) {
            ++calls_;
            done = !keepGoing;
        };
    }

    TFakeCounter counter_{1'000'000};
    TApplicationEvents events_{counter_};
    int calls_ = 0;
};

// A window with a widget for each kind of input and a widget that counts its paints.
struct TWindow {
    TWindow() {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Box);
        layout->addWidget(Button);
        layout->addWidget(Painted);
    }

    QWidget Window;
    QLineEdit* Box = new QLineEdit;
    QPushButton* Button = new QPushButton("Run");
    TPaintCounter* Painted = new TPaintCounter;
};

// What a running simulation needs: while the handler sets done false, every kind of event
// is still served, and the idle calls go on after it.
struct TStimulus {
    const char* Name;
    // Makes the event happen; returns the test of whether it has been served.
    std::function<std::function<bool()>(TWindow& window)> Start;
};

void PrintTo(const TStimulus& stimulus, std::ostream* out) {
    *out << stimulus.Name;
}

class TApplicationEventsServing : public TApplicationEventsTest,
                                  public testing::WithParamInterface<TStimulus> {};

TEST_P(TApplicationEventsServing, EventsAreServedBetweenTwoCallsWhileDoneIsFalse) {
    TWindow window;
    window.Window.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.Painted->Paints > 0; }));

    // An idle loop that starved the events would never let the test end: past far more
    // calls than one slice of the loop holds (ten), the handler gives up and lets them through.
    constexpr int starvation = 10'000;
    int callsInARow = 0;
    events_.OnIdle = [&](bool& done) {
        ++calls_;
        done = ++callsInARow >= starvation;
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls_ >= 3; }));
    const std::function<bool()> served = GetParam().Start(window);
    callsInARow = 0;
    ASSERT_TRUE(ProcessEventsUntil(served));
    EXPECT_LT(callsInARow, starvation) << "the idle loop held the event back";

    const int callsWhenServed = calls_;
    EXPECT_TRUE(ProcessEventsUntil([&] { return calls_ > callsWhenServed; }));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TApplicationEventsServing,
    testing::Values(
        TStimulus{"PostedEvent",
                  [](TWindow& window) -> std::function<bool()> {
                      auto* receiver = new TReceiver;
                      receiver->setParent(&window.Window);
                      QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
                      return [receiver] { return receiver->Received; };
                  }},
        TStimulus{"Timer",
                  [](TWindow& window) -> std::function<bool()> {
                      // A timer that is due at once, and still waits for its turn.
                      auto* timer = new QTimer(&window.Window);
                      timer->setSingleShot(true);
                      auto fired = std::make_shared<bool>(false);
                      QObject::connect(timer, &QTimer::timeout, [fired] { *fired = true; });
                      timer->start(0);
                      return [fired] { return *fired; };
                  }},
        TStimulus{"Painting",
                  [](TWindow& window) -> std::function<bool()> {
                      TPaintCounter* counter = window.Painted;
                      const int before = counter->Paints;
                      counter->update();
                      return [counter, before] { return counter->Paints > before; };
                  }},
        TStimulus{"Typing",
                  [](TWindow& window) -> std::function<bool()> {
                      QLineEdit* box = window.Box;
                      QCoreApplication::postEvent(
                          box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
                      return [box] { return box->text() == "a"; };
                  }},
        TStimulus{"Click",
                  [](TWindow& window) -> std::function<bool()> {
                      QPushButton* button = window.Button;
                      auto clicked = std::make_shared<bool>(false);
                      QObject::connect(button, &QPushButton::clicked,
                                       [clicked] { *clicked = true; });
                      const QPointF centre = QRectF(button->rect()).center();
                      const QPointF global = button->mapToGlobal(centre);
                      QCoreApplication::postEvent(
                          button, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                      QCoreApplication::postEvent(
                          button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
                      return [clicked] { return *clicked; };
                  }}),
    [](const testing::TestParamInfo<TStimulus>& info) { return info.param.Name; });

TEST_F(TApplicationEventsTest, LeavingDoneTrueWaitsForTheNextEvent) {
    CountCalls(false);
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls_ >= 1; }));
    ProcessPendingEvents();
    const int settled = calls_;

    ProcessPendingEvents();
    EXPECT_EQ(calls_, settled) << "raised again with no event";

    TReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    ASSERT_TRUE(ProcessEventsUntil([&] { return receiver.Received && calls_ > settled; }));
    ProcessPendingEvents();
    EXPECT_EQ(calls_, settled + 1) << "one event, one idle call";
}

// One firing of the timer raises the event for a slice of the counter's time, a millisecond,
// then lets the waiting events in; a machine without a counter gets one batch per firing.
// While assistive tools listen, the slice is shorter: a screen reader's questions wait less.
TEST_F(TApplicationEventsTest, AFiringRaisesTheEventForOneSliceOfTheCountersTime) {
    const auto callsInOneFiring = [](TApplicationEvents& events) {
        int calls = 0;
        TReceiver receiver;
        events.OnIdle = [&](bool& done) {
            if (receiver.Received) {
                return; // the firing is over
            }
            if (calls++ == 0) {
                QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
            }
            done = false;
        };
        EXPECT_TRUE(ProcessEventsUntil([&] { return receiver.Received; }));
        ProcessPendingEvents();
        events.OnIdle = nullptr;
        return calls;
    };
    EXPECT_EQ(callsInOneFiring(events_), 10) << "ten readings 100 microseconds apart";
    TFakeCounter none(0);
    TApplicationEvents withoutCounter(none);
    EXPECT_EQ(callsInOneFiring(withoutCounter), 1);

    {
        const TAccessibilityOn listening;
        EXPECT_EQ(callsInOneFiring(events_), 1) << "one reading 100 microseconds on";
        TFakeCounter fine(1'000'000);
        fine.AdvanceEveryReading(10);
        TApplicationEvents listened(fine);
        EXPECT_EQ(callsInOneFiring(listened), 10) << "ten readings 10 microseconds apart";
    }
    EXPECT_EQ(callsInOneFiring(events_), 10) << "a millisecond again";
}

TEST_F(TApplicationEventsTest, DoneIsTrueOnEveryEntry) {
    int calls = 0;
    bool alwaysTrue = true;
    events_.OnIdle = [&](bool& done) {
        alwaysTrue = alwaysTrue && done;
        done = ++calls >= 5; // false on the first four calls
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls >= 5; }));
    EXPECT_TRUE(alwaysTrue);
}

// Opens a modal loop from the event loop, keeps events arriving inside it with a ticker, closes it
// at the 20th tick and counts the idle calls made in between.
class TModalProbe {
public:
    explicit TModalProbe(const int& calls) : calls_(calls) {
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            if (++ticks_ == 20) {
                ticker_.stop();
                callsInside_ = calls_ - callsAtOpening_;
                close_();
            }
        });
    }

    // To be called just before the modal loop blocks, with what ends it.
    void Opening(std::function<void()> close) {
        close_ = std::move(close);
        callsAtOpening_ = calls_;
        ticker_.start(0);
    }

    int CallsInside() const { return callsInside_; }

private:
    const int& calls_;
    QTimer ticker_;
    std::function<void()> close_;
    int ticks_ = 0;
    int callsAtOpening_ = 0;
    int callsInside_ = -1;
};

struct TModalKind {
    const char* Name;
    std::function<void(TModalProbe& probe)> Run;
};

void PrintTo(const TModalKind& kind, std::ostream* out) {
    *out << kind.Name;
}

class TApplicationEventsModal : public TApplicationEventsTest,
                                public testing::WithParamInterface<TModalKind> {};

TEST_P(TApplicationEventsModal, NotRaisedWhileAModalLoopRunsAndRaisedAgainAfterIt) {
    CountCalls(true);
    ASSERT_TRUE(ProcessEventsUntil([&] { return calls_ >= 3; }));

    TModalProbe probe(calls_);
    bool closed = false;
    QTimer::singleShot(0, [&] {
        GetParam().Run(probe);
        closed = true;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed; }));
    EXPECT_EQ(probe.CallsInside(), 0);

    const int callsAfter = calls_;
    EXPECT_TRUE(ProcessEventsUntil([&] { return calls_ > callsAfter; }));
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TApplicationEventsModal,
    testing::Values(TModalKind{"Dialog",
                               [](TModalProbe& probe) {
                                   QDialog dialog;
                                   probe.Opening([&dialog] { dialog.accept(); });
                                   dialog.exec();
                               }},
                    // Not a modal window: only the error box's own hold keeps the idle
                    // event back.
                    TModalKind{"ErrorBoxPresenterWithItsOwnLoop",
                               [](TModalProbe& probe) {
                                   TErrorBoxRecorder boxes;
                                   boxes.WhileShown([&probe] {
                                       QEventLoop loop;
                                       probe.Opening([&loop] { loop.quit(); });
                                       loop.exec();
                                   });
                                   ShowErrorBox("Failed");
                                   EXPECT_EQ(boxes.Boxes().size(), 1u);
                               }},
                    TModalKind{"RealErrorBox",
                               [](TModalProbe& probe) {
                                   probe.Opening([] {
                                       auto* box = qobject_cast<QMessageBox*>(
                                           QApplication::activeModalWidget());
                                       ASSERT_NE(box, nullptr);
                                       box->button(QMessageBox::Ok)->click();
                                   });
                                   ShowErrorBox("Failed");
                                   EXPECT_EQ(QApplication::activeModalWidget(), nullptr)
                                       << "the box is closed";
                               }}),
    [](const testing::TestParamInfo<TModalKind>& info) { return info.param.Name; });

TEST_F(TApplicationEventsTest, AnEscapingExceptionIsShownAndTheIdleEventGoesOn) {
    TErrorBoxRecorder boxes;
    events_.OnIdle = [this](bool& done) {
        done = false;
        if (++calls_ == 1) {
            throw EConvertError("'x' is not a valid floating point value");
        }
    };
    EXPECT_TRUE(ProcessEventsUntil([&] { return calls_ >= 3; }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "'x' is not a valid floating point value.");
}

// Asserts only that the handler ran: a touch of the deleted events after the handler
// returns shows only under the address sanitizer (make test-sanitize).
TEST(TApplicationEvents, AHandlerMayDeleteItsOwnEvents) {
    auto* events = new TApplicationEvents;
    bool deleted = false;
    // The handler is part of what it deletes: nothing of it may be touched afterwards.
    events->OnIdle = [&](bool& done) {
        done = false;
        deleted = true;
        delete events;
    };
    ASSERT_TRUE(ProcessEventsUntil([&] { return deleted; }));
    ProcessPendingEvents();
}

} // namespace

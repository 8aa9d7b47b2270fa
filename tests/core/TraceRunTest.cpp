// SPDX-License-Identifier: MIT
#include "core/TraceRun.h"

#include "core/Exceptions.h"
#include "core/FormatFloat.h"
#include "core/RunMessages.h"
#include "core/StrToFloat.h"
#include "core/TraceGeometry.h"
#include "tests/support/TFakeCounter.h"
#include "tests/support/WindowStartValues.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Plays the window's commands on a TTraceRun and compares it after each step with a bare
// TSimulation ticked beside it. TRunDriver::Play carries out a step, then Check compares state,
// model and pixels and takes the texts that are due, so a step sees only what has become due since
// the one before. A successful Run restarts the reference from the values the run has read. The
// last test compares ticks made in batches with ticks made one at a time.
constexpr std::size_t PictureBytes =
    std::size_t{Trace::Width} * Trace::Height * TTraceRaster::BytesPerPixel;
// Rows are packed without padding, so Height rows of this stride fill the PictureBytes buffer
// exactly.
constexpr std::ptrdiff_t RowBytes = std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel;

enum class TDo {
    Type,          // Box takes Text
    Run,           // Error: what Run says, if it fails
    Tick,          // Count ticks, a refresh after every RefreshEvery of them
    TickToCross,   // until Count crossings have been counted in the run
    TickToRunaway, // a refresh after every RefreshEvery ticks
    Refresh,
    Stop,
    Show, // ShowValues ticked
    Hide,
    Recipe, // the picture's ticks: Settled says whether they fall short of the run's
};

// Fields left out of a step are expectations too: without Running the run must be stopped, and
// without ValuesDue or Mean no such text may be due.
struct TStep {
    TDo Do;
    int Count = 0;
    int RefreshEvery = 0;
    TStartValue Box = TStartValue::A1;
    // A Type step must set this, because it is assigned to a std::string, which may not be given a
    // null pointer.
    const char* Text = nullptr;
    // Null means that Run must succeed; otherwise the whole message has to match.
    const char* Error = nullptr;
    bool Settled = false;
    // After the step: running, the running values due (those of the last tick that moved),
    // the mean due.
    bool Running = false;
    bool ValuesDue = false;
    const char* Mean = nullptr;
};

struct TScenario {
    const char* What;
    std::vector<TStep> Steps;
};

// The run under test and, beside it, the same run by the bare simulation: the run must
// hold the reference's model and pixels, tick for tick.
class TRunDriver {
public:
    // The picture starts as non-zero bytes so that the clearing done by a successful Run can be
    // seen. The reference picture starts with the same bytes, so the two also agree before the
    // first Run.
    TRunDriver() : picture_(PictureBytes, 0xA5), run_(counter_, TFormatSettings{}) {
        counter_.AdvanceEveryReading(7); // 0.07 s between any two readings
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            texts_[i] = std::string(WindowStartTexts[i]);
        }
    }

    void Play(const TStep& step) {
        switch (step.Do) {
        case TDo::Type:
            texts_[static_cast<std::size_t>(step.Box)] = step.Text;
            break;
        case TDo::Run:
            Run(step.Error);
            break;
        case TDo::Tick:
            // Counting from 1 puts the refresh after the tick that completes a group: RefreshEvery
            // = 97 refreshes after ticks 97, 194 and so on. Zero means no refresh and is tested
            // first, as it cannot be a divisor.
            for (int i = 1; i <= step.Count; ++i) {
                Tick();
                if (step.RefreshEvery != 0 && i % step.RefreshEvery == 0) {
                    EXPECT_TRUE(run_.Refresh());
                }
            }
            break;
        case TDo::TickToCross:
            // The bound keeps a run that never crosses from hanging the test; the check after the
            // loop then reports the count that was reached.
            for (int i = 0; i < 100'000 &&
                            run_.PeriodMeter().PeriodCount < static_cast<std::uint32_t>(step.Count);
                 ++i) {
                Tick();
            }
            EXPECT_EQ(run_.PeriodMeter().PeriodCount, static_cast<std::uint32_t>(step.Count));
            break;
        case TDo::TickToRunaway:
            for (int i = 1; i < 100'000 && run_.IsRunning(); ++i) {
                Tick();
                // The run is asked again because the tick just made may have ended it, and Refresh
                // is expected to return true only while it runs.
                if (step.RefreshEvery != 0 && i % step.RefreshEvery == 0 && run_.IsRunning()) {
                    EXPECT_TRUE(run_.Refresh());
                }
            }
            EXPECT_TRUE(ranAway_);
            break;
        case TDo::Refresh:
            // Covers both cases: Refresh reports true during a run and false before the first one
            // or after a stop.
            EXPECT_EQ(run_.Refresh(), run_.IsRunning());
            break;
        case TDo::Stop:
            run_.Stop();
            break;
        case TDo::Show:
        case TDo::Hide:
            run_.ShowValues(step.Do == TDo::Show);
            break;
        case TDo::Recipe:
            CheckRecipe(step.Settled);
            break;
        }
        Check(step);
    }

private:
    TTraceRaster Raster() { return {picture_.data(), RowBytes}; }

    void Run(const char* error) {
        // Copied before Start so that a failed Run can be shown to have left the picture and the
        // tick count as they were.
        const std::vector<std::uint8_t> before = picture_;
        const std::uint64_t ticks = run_.Ticks();
        std::string said;
        try {
            // Start can fail in two ways: a text that does not convert throws out of the callback,
            // and start values beyond range make it return false. Both end up in said, so a step
            // states one expected message for either.
            if (!run_.Start(Raster(), [this](TStartValue value) {
                    return StrToFloat(texts_[static_cast<std::size_t>(value)], TFormatSettings{});
                })) {
                said = RunMessage::StartBeyondRange;
            }
        } catch (const Exception& e) {
            said = e.Message();
        }
        EXPECT_EQ(said, error == nullptr ? "" : error);
        if (!said.empty()) {
            EXPECT_EQ(picture_, before) << "a Run that fails leaves the picture";
            EXPECT_EQ(run_.Ticks(), ticks);
            EXPECT_FALSE(run_.IsRunning());
            // The reference still holds the previous run, while the run's model may have taken
            // some of the new values, so Check skips the model until a Run succeeds. Ticks and
            // pixels are still compared with the previous run's.
            modelRead_ = false; // partly, up to the failure
            return;
        }
        EXPECT_EQ(picture_, std::vector<std::uint8_t>(PictureBytes, 0)) << "cleared";
        reference_ = {};
        // Taking the run's own values, not the texts, gives both simulations identical doubles to
        // start from, which is why Check can compare them for exact equality.
        ReadStartValues(reference_.Model, run_.Values());
        ASSERT_TRUE(reference_.Start());
        referencePicture_.assign(PictureBytes, 0);
        referenceTicks_ = 0;
        lastMoved_ = reference_.Model;
        ranAway_ = false;
        modelRead_ = true;
    }

    void Tick() {
        const TRunTick ticked = run_.Tick();
        // After a runaway, or while stopped, the reference must not tick either, or its model and
        // pixels would go ahead of the run's.
        if (ranAway_ || ticked == TRunTick::Stopped) {
            EXPECT_EQ(ticked, TRunTick::Stopped);
            return;
        }
        // Saved before the reference ticks: if that tick runs away, the values due are still those
        // from before it.
        lastMoved_ = reference_.Model;
        const bool reranAway =
            reference_.Tick(line_, {referencePicture_.data(), RowBytes}) == TTickOutcome::Runaway;
        EXPECT_EQ(ticked, reranAway ? TRunTick::RanAway : TRunTick::Ticked);
        ranAway_ = reranAway;
        // The runaway tick is left out of the count, as it is in the run's Ticks().
        if (!reranAway) {
            ++referenceTicks_;
            lastMoved_ = reference_.Model;
        }
    }

    // The picture the run's first `ticks` ticks draw.
    std::vector<std::uint8_t> Redrawn(std::uint64_t ticks) const {
        std::vector<std::uint8_t> picture(PictureBytes, 0);
        TSimulation simulation{};
        // Draws from the start values in a simulation and buffer of its own, so neither the run
        // nor the reference is disturbed. The cost grows with the number of ticks.
        ReadStartValues(simulation.Model, run_.Values());
        simulation.Start();
        TQZ_ParaLine line;
        for (std::uint64_t tick = 0; tick < ticks; ++tick) {
            simulation.Tick(line, {picture.data(), RowBytes});
        }
        return picture;
    }

    void CheckRecipe(bool settled) {
        const std::uint64_t ticks = run_.PictureTicks();
        // Settled means that the latest ticks left the picture unchanged, so fewer ticks than the
        // run has made are enough to draw it.
        EXPECT_EQ(ticks < run_.Ticks(), settled) << ticks << " of " << run_.Ticks();
        EXPECT_EQ(Redrawn(ticks), picture_) << "the picture's ticks draw it";
        // The count is unsigned, so with 0 the ticks - 1 below would wrap to a huge number and the
        // redraw would practically never end.
        ASSERT_GT(ticks, 0U);
        // One tick fewer must give a different picture, which shows that the last tick counted is
        // the one that changed it.
        EXPECT_NE(Redrawn(ticks - 1), picture_) << "and none fewer";
        EXPECT_EQ(run_.PictureTicks(), ticks) << "asked again";
    }

    void Check(const TStep& step) {
        EXPECT_EQ(run_.IsRunning(), step.Running);
        EXPECT_EQ(run_.Ticks(), referenceTicks_);
        if (modelRead_) {
            EXPECT_EQ(run_.Simulation().Model.T, reference_.Model.T);
            EXPECT_EQ(run_.Simulation().Model.X[0], reference_.Model.X[0]);
            EXPECT_EQ(run_.Simulation().Model.VY[1], reference_.Model.VY[1]);
            EXPECT_EQ(run_.Simulation().PixX, reference_.PixX);
            EXPECT_EQ(run_.Simulation().PixY, reference_.PixY);
        }
        EXPECT_EQ(picture_, referencePicture_);
        EXPECT_EQ(run_.TextsDue(), step.ValuesDue || step.Mean != nullptr);
        // Taken, as the front end's next painting takes them.
        const TRunningTexts texts = run_.TakeTexts();
        // An assertion, because the optional is dereferenced below and must hold a value there.
        ASSERT_EQ(texts.Values.has_value(), step.ValuesDue);
        if (step.ValuesDue) {
            // The expected texts come from the last tick that moved, not from the run's current
            // model, which can differ after a runaway.
            const TOscillatorModel& m = lastMoved_;
            const std::array<std::string, RunningValueCount> expected = {
                Format("0.00", m.X[0]),  Format("0.00", m.X[1]),  Format("0.00", m.Y[0]),
                Format("0.00", m.Y[1]),  Format("0.00", m.VX[0]), Format("0.00", m.VX[1]),
                Format("0.00", m.VY[0]), Format("0.00", m.VY[1]), Format("0.000", m.T)};
            EXPECT_EQ(*texts.Values, expected);
        }
        // The word none stands in for an absent mean on both sides, so one comparison covers a
        // missing, an unexpected and a wrong mean.
        EXPECT_EQ(texts.Mean.value_or("none"), step.Mean == nullptr ? "none" : step.Mean);
        EXPECT_FALSE(run_.TextsDue()) << "taken";
    }

    static std::string Format(const char* format, double value) {
        return FormatFloat(format, value, TFormatSettings{});
    }

    std::vector<std::uint8_t> picture_;
    // Must stay declared before run_: members are built in this order, and the run's constructor
    // is given the counter.
    TFakeCounter counter_;
    TTraceRun run_;
    std::array<std::string, StartValueCount> texts_;
    TSimulation reference_{};
    std::vector<std::uint8_t> referencePicture_ = std::vector<std::uint8_t>(PictureBytes, 0xA5);
    TQZ_ParaLine line_;
    // Kept after a stop, a runaway or a failed Run, and set back to 0 only by a Run that succeeds,
    // as the run's own count is expected to be.
    std::uint64_t referenceTicks_ = 0;
    TOscillatorModel lastMoved_{};
    bool ranAway_ = false;
    bool modelRead_ = true; // the run's model is the reference's
};

// The counter moves 7 counts at a reading and not with the ticks, so a period lasts 0.07 s however
// many ticks it takes, and the mean of equal periods is that same figure.
constexpr const char* Mean = "0.070000";
constexpr const char* BadAngle = "'abc' is not a valid floating point value";

// Each sequence of the window's handlers, as its steps and what is due after each.
TEST(TraceRun, SequencesOfRunTickRefreshAndStop) {
    // In the first scenario Show alone makes nothing due; the tick after it does. A CX1 of -1
    // makes a run end in a runaway. The text 1e300 converts to a number, so it is refused by
    // Start's range check and not as a bad text. In the last scenario the picture is still
    // changing at tick 500 but has settled 20000 ticks later.
    const std::vector<TScenario> scenarios = {
        {"run, tick, refresh, cross, stop and run again",
         {
             {.Do = TDo::Refresh},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 5, .Running = true},
             {.Do = TDo::Show, .Running = true},
             {.Do = TDo::Tick, .Count = 1, .Running = true, .ValuesDue = true},
             {.Do = TDo::Refresh, .Running = true},
             {.Do = TDo::Tick, .Count = 3, .Running = true, .ValuesDue = true},
             {.Do = TDo::TickToCross, .Count = 3, .Running = true, .ValuesDue = true, .Mean = Mean},
             {.Do = TDo::Hide, .Running = true},
             {.Do = TDo::Tick, .Count = 2, .Running = true},
             {.Do = TDo::Stop},
             {.Do = TDo::Tick, .Count = 3},
             {.Do = TDo::Refresh},
             {.Do = TDo::Run, .Running = true}, // the mean is kept until the run counts
             {.Do = TDo::Show, .Running = true},
             {.Do = TDo::TickToCross, .Count = 1, .Running = true, .ValuesDue = true, .Mean = Mean},
         }},
        {"a runaway before the first refresh",
         {
             {.Do = TDo::Type, .Box = TStartValue::CX1, .Text = "-1"},
             {.Do = TDo::Show},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::TickToRunaway, .ValuesDue = true},
             {.Do = TDo::Tick, .Count = 3},
             {.Do = TDo::Recipe, .Settled = true}, // the trace left the picture
             {.Do = TDo::Type, .Box = TStartValue::CX1, .Text = "1"},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 10, .Running = true, .ValuesDue = true},
         }},
        {"a runaway after refreshes",
         {
             {.Do = TDo::Type, .Box = TStartValue::CX1, .Text = "-1"},
             {.Do = TDo::Show},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::TickToRunaway, .RefreshEvery = 97, .ValuesDue = true},
         }},
        {"a runaway with the values hidden",
         {
             {.Do = TDo::Type, .Box = TStartValue::CX1, .Text = "-1"},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::TickToRunaway, .RefreshEvery = 97},
         }},
        {"a bad value",
         {
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 20, .Running = true},
             {.Do = TDo::Stop},
             {.Do = TDo::Type, .Box = TStartValue::Angle1, .Text = "abc"},
             {.Do = TDo::Run, .Error = BadAngle},
             {.Do = TDo::Tick, .Count = 2},
             {.Do = TDo::Type, .Box = TStartValue::A1, .Text = "1e300"},
             {.Do = TDo::Type, .Box = TStartValue::Angle1, .Text = "135"},
             {.Do = TDo::Run, .Error = RunMessage::StartBeyondRange},
             {.Do = TDo::Type, .Box = TStartValue::A1, .Text = "300"},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 2, .Running = true},
         }},
        {"a run past the picture's last change",
         {
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 500, .Running = true, .Mean = Mean},
             {.Do = TDo::Recipe, .Running = true}, // changed since Run, no refresh yet
             {.Do = TDo::Tick,
              .Count = 20'000,
              .RefreshEvery = 1'000,
              .Running = true,
              .Mean = Mean},
             {.Do = TDo::Recipe, .Settled = true, .Running = true},
             {.Do = TDo::Tick, .Count = 333, .Running = true},
             {.Do = TDo::Stop},
             {.Do = TDo::Recipe, .Settled = true},
             {.Do = TDo::Run, .Running = true},
             {.Do = TDo::Tick, .Count = 30'000, .Running = true, .Mean = Mean}, // no refresh
             {.Do = TDo::Recipe, .Settled = true, .Running = true},
         }},
    };
    for (const TScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.What);
        // A new driver for each scenario, so typed texts, the shown state and a kept mean do not
        // carry over into the next.
        TRunDriver driver;
        for (std::size_t i = 0; i < scenario.Steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            driver.Play(scenario.Steps[i]);
        }
    }
}

TEST(TraceRun, ABatchOfTicksMakesThemAllOrEndsWhereTheRunDid) {
    const TFakeCounter counter;
    std::vector<std::uint8_t> picture(PictureBytes);
    std::array<std::string, StartValueCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::string(WindowStartTexts[i]);
    }
    texts[static_cast<std::size_t>(TStartValue::CX1)] = "-1"; // runs away
    const auto start = [&](TTraceRun& run) {
        // The assertion leaves only this lambda when it fails; the test itself goes on.
        ASSERT_TRUE(run.Start({picture.data(), RowBytes}, [&](TStartValue value) {
            return StrToFloat(texts[static_cast<std::size_t>(value)], TFormatSettings{});
        }));
    };
    // The ticks that move before the runaway, one at a time.
    TTraceRun single(counter, TFormatSettings{});
    start(single);
    int moved = 0;
    // The tick that runs away ends the loop without being counted, so moved holds just the ticks
    // that moved.
    while (single.Tick() == TRunTick::Ticked) {
        ++moved;
    }

    TTraceRun run(counter, TFormatSettings{});
    // Both runs draw into the same buffer. That works because the first has finished, and because
    // the batches are judged by their counts and outcomes, not by pixels.
    start(run);
    const TTraceRun::TBatch first = run.Tick(10);
    EXPECT_EQ(first.Made, 10);
    EXPECT_EQ(first.Last, TRunTick::Ticked);
    // The limit is far above what is left, so the runaway ends the batch. Made leaves that tick
    // out: if 250 ticks moved in the single run, this batch makes 240 after the first 10.
    const TTraceRun::TBatch rest = run.Tick(1'000'000);
    EXPECT_EQ(rest.Made, moved - 10);
    EXPECT_EQ(rest.Last, TRunTick::RanAway);
    // Once the run has ended, a batch makes no ticks and reports Stopped; RanAway is reported just
    // once, by the batch in which it happened.
    const TTraceRun::TBatch after = run.Tick(10);
    EXPECT_EQ(after.Made, 0);
    EXPECT_EQ(after.Last, TRunTick::Stopped);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "bench/ReferenceTicks.h"

#include "core/TraceGeometry.h"
#include "tests/support/PictureOracle.h"

#include <cmath>
#include <optional>

namespace {

using Extended = long double;

template <class Number>
Number PlainSign(Number value) {
    // Zero of either sign gives 0. A NaN fails both comparisons and comes out as -1.
    if (value > 0) {
        return 1;
    }
    if (value >= 0) {
        return 0;
    }
    return -1;
}

void PlainDoubleStep(double& position, double& velocity, double timeStep, double stiffness,
                     double friction) {
    // The position moves by the new velocity, so the order of the two updates matters. From
    // position 10 at rest, with a time step of 0.1 and stiffness and friction 1, a is -10, the
    // velocity becomes -1 and the position 9.9.
    const double a = -friction * PlainSign(velocity) - stiffness * position;
    velocity = velocity + a * timeStep;
    position = position + velocity * timeStep;
}

std::optional<std::int32_t> CastDouble(double sum) {
    // The bounds are exclusive because the cast drops the fraction: -2147483648.5 still becomes
    // -2147483648. Written as a negated test, it also turns away a NaN, whose cast would be
    // undefined.
    if (!(sum > -2147483649.0 && sum < 2147483648.0)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(sum);
}

void ExactStep(double& position, double& velocity, double timeStep, double stiffness,
               double friction) {
    // The casts make each product and sum extended. Rounding to double happens only where a value
    // is stored, once each for the acceleration, the velocity and the position, and each later
    // line works from the rounded value.
    const Extended a = -static_cast<Extended>(friction) * PlainSign<double>(velocity) -
                       static_cast<Extended>(stiffness) * position;
    const auto roundedA = static_cast<double>(a);
    velocity = static_cast<double>(velocity + static_cast<Extended>(roundedA) * timeStep);
    position = static_cast<double>(position + static_cast<Extended>(velocity) * timeStep);
}

std::optional<std::int32_t> CastExtended(Extended sum) {
    // Truncating first lets the range test use the two exact int32 limits, both included. An
    // infinity or a NaN is turned away by the finiteness test.
    const Extended truncated = std::trunc(sum);
    if (!std::isfinite(truncated) || truncated < -2147483648.0L || truncated > 2147483647.0L) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(truncated);
}

bool AllFinite(const TOscillatorModel& m) {
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(m.X[i]) || !std::isfinite(m.VX[i]) || !std::isfinite(m.Y[i]) ||
            !std::isfinite(m.VY[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

TTickOutcome TPlainDoubleTick::Tick(TQZ_ParaLine& line, TTraceRaster picture) {
    TOscillatorModel& model = State.Model;
    for (int i = 0; i < 2; ++i) {
        PlainDoubleStep(model.X[i], model.VX[i], model.TimeStep, model.CX[i], model.CV[i]);
        PlainDoubleStep(model.Y[i], model.VY[i], model.TimeStep, model.CX[i], model.CV[i]);
    }
    model.T = model.T + model.TimeStep;
    const auto column = CastDouble(model.X[0] + model.X[1] + Trace::OriginX);
    const auto row = CastDouble(model.Y[0] + model.Y[1] + Trace::OriginY);
    // On a runaway the model has already moved on, but the pixels keep their last values and
    // nothing is plotted.
    if (!column || !row) {
        return TTickOutcome::Runaway;
    }
    // The old pixel must be saved before the new one is stored, since the crossing test and the
    // plot both need the pair.
    State.OldPixX = State.PixX;
    State.OldPixY = State.PixY;
    State.PixX = *column;
    State.PixY = *row;
    const bool crossed = IsCountedCrossing(State.OldPixX, State.OldPixY, State.PixX, State.PixY);
    PlotTickSegment(line, picture, State.OldPixX, State.OldPixY, State.PixX, State.PixY,
                    State.EndPlotted);
    return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
}

TStraightforwardTick::TStraightforwardTick(const TSimulation& started)
    : Model(started.Model), OldPixX(started.OldPixX), OldPixY(started.OldPixY), PixX(started.PixX),
      PixY(started.PixY) {}

TTickOutcome TStraightforwardTick::Tick(TTraceRaster picture) {
    for (int i = 0; i < 2; ++i) {
        ExactStep(Model.X[i], Model.VX[i], Model.TimeStep, Model.CX[i], Model.CV[i]);
        ExactStep(Model.Y[i], Model.VY[i], Model.TimeStep, Model.CX[i], Model.CV[i]);
    }
    Model.T = static_cast<double>(static_cast<Extended>(Model.T) + Model.TimeStep);
    // The first operand is widened so that the whole sum is extended. The origin is written out as
    // 400 and 300 instead of being taken from the core's constants, which keeps this tick
    // independent of them.
    const auto column = CastExtended(static_cast<Extended>(Model.X[0]) + Model.X[1] + 400);
    const auto row = CastExtended(static_cast<Extended>(Model.Y[0]) + Model.Y[1] + 300);
    if (!AllFinite(Model) || !column || !row) {
        return TTickOutcome::Runaway;
    }
    OldPixX = PixX;
    OldPixY = PixY;
    PixX = *column;
    PixY = *row;
    // Only a step down onto or past row 300 counts, with both ends right of column 400: from (450,
    // 299) to (450, 300) is a crossing, from (450, 300) to (450, 301) is not.
    const bool crossed = OldPixY < 300 && PixY >= 300 && PixX > 400 && OldPixX > 400;
    picture_oracle::ForEachInsideStep(
        {OldPixX, OldPixY, PixX, PixY},
        [picture](std::int64_t, walk_oracle::TPoint p) { picture.SetPixel(p.X, p.Y, clWhite); });
    return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
}

TStepsOnlyTick::TStepsOnlyTick(const TSimulation& started) : Model(started.Model) {}

TTickOutcome TStepsOnlyTick::Tick(TQZ_ParaLine&, TTraceRaster) {
    // The line and the picture are not used, and the outcome is Moved even when the model has run
    // away.
    Model.Tick();
    return TTickOutcome::Moved;
}

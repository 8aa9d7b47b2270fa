// SPDX-License-Identifier: MIT
#include "core/StartValues.h"

#include "core/Exceptions.h"
#include "core/RunMessages.h"
#include "core/Simulation.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace {

constexpr std::array<std::string_view, StartValueCount> Names = {
    "A1", "B1", "Phase1", "Angle1", "CX1", "CV1", "A2", "B2", "Phase2", "Angle2", "CX2", "CV2"};

struct TBodyValues {
    TStartValue A, B, Phase, Angle, CX, CV;
};

constexpr std::array<TBodyValues, 2> Bodies = {{
    {TStartValue::A1, TStartValue::B1, TStartValue::Phase1, TStartValue::Angle1, TStartValue::CX1,
     TStartValue::CV1},
    {TStartValue::A2, TStartValue::B2, TStartValue::Phase2, TStartValue::Angle2, TStartValue::CX2,
     TStartValue::CV2},
}};

// From 2^53 radians on, neighbouring doubles lie more than a radian apart, so a sine or a
// cosine of such an angle carries no information. 2^53 radians are 5.1607e17 degrees.
constexpr double LargestRadians = 0x1p53;

// An angle in degrees, refused unless its radian measure lies within the model.
double CheckedAngle(TStartValue value, double degrees) {
    if (!(std::fabs(Oscillator::DegToRad(degrees)) < LargestRadians)) {
        throw Exception(std::string(StartValueName(value)) +
                        " is too large: an angle must lie within \u00B15.16e17 degrees");
    }
    return degrees;
}

} // namespace

std::string_view StartValueName(TStartValue value) {
    return Names[static_cast<std::size_t>(value)];
}

void ReadStartValues(TOscillatorModel& model, const std::function<double(TStartValue)>& read) {
    for (int body = 0; body < 2; ++body) {
        const TBodyValues& values = Bodies[static_cast<std::size_t>(body)];
        model.A = read(values.A);
        model.B = read(values.B);
        model.Phase = Oscillator::DegToRad(CheckedAngle(values.Phase, read(values.Phase)));
        model.Angle = CheckedAngle(values.Angle, read(values.Angle));
        model.SetStartState(body);
        model.CX[body] = read(values.CX);
        model.CV[body] = read(values.CV);
    }
}

void ReadStartValues(TOscillatorModel& model, const TStartValues& values) {
    ReadStartValues(
        model, [&values](TStartValue value) { return values[static_cast<std::size_t>(value)]; });
}

void StartSimulation(TSimulation& simulation, const TStartValues& values) {
    ReadStartValues(simulation.Model, values);
    if (!simulation.Start()) {
        throw Exception(RunMessage::StartBeyondRange);
    }
}

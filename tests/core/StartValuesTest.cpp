// SPDX-License-Identifier: MIT
#include "core/StartValues.h"

#include "core/Exceptions.h"
#include "tests/support/WindowStartValues.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Indexed by the numeric value of TStartValue, so the order of this array must match that of the
// enumeration.
const TStartValues Initial = WindowStartValues();

// The reader callback notes each value it is asked for, which makes the order of the requests
// itself part of the result.
TEST(StartValues, AreReadInRunsOrderAndSetBothBodies) {
    TOscillatorModel model{};
    std::vector<TStartValue> order;
    ReadStartValues(model, [&](TStartValue value) {
        order.push_back(value);
        return Initial[static_cast<std::size_t>(value)];
    });
    // The order matters to callers because a failing read stops the sequence, and it decides which
    // values are already stored by then.
    const std::vector<TStartValue> expected = {
        TStartValue::A1,     TStartValue::B1,     TStartValue::Phase1, TStartValue::Angle1,
        TStartValue::CX1,    TStartValue::CV1,    TStartValue::A2,     TStartValue::B2,
        TStartValue::Phase2, TStartValue::Angle2, TStartValue::CX2,    TStartValue::CV2};
    EXPECT_EQ(order, expected);
    // 212.132 is 300 / sqrt(2) and 35.355 is 50 / sqrt(2), written to three decimals; the
    // tolerance is half a unit of the last one. CX is stored as read, so it is compared exactly.
    EXPECT_NEAR(model.X[0], -212.132, 5e-4);
    EXPECT_NEAR(model.VY[1], 35.355, 5e-4);
    EXPECT_EQ(model.CX[1], 16.05);
    EXPECT_EQ(model.A, 100) << "the scratch values hold body #2's after a complete read";
}

TEST(StartValues, AFailedReadLeavesWhatWasReadBeforeIt) {
    TOscillatorModel model{};
    model.CX[1] = -7;
    // Makes a reader that throws at one chosen value and answers the others from Initial. The
    // inner lambda copies bad, because failAt's parameter is gone by the time the reader runs.
    const auto failAt = [&](TStartValue bad) {
        return [&, bad](TStartValue value) {
            if (value == bad) {
                throw EConvertError("bad");
            }
            return Initial[static_cast<std::size_t>(value)];
        };
    };
    // CV2 is the last value asked for, so everything before it is already in the model: the preset
    // -7 has given way to 16.05.
    EXPECT_THROW(ReadStartValues(model, failAt(TStartValue::CV2)), EConvertError);
    EXPECT_EQ(model.CX[1], 16.05);
    EXPECT_NEAR(model.X[1], 70.711, 5e-4);

    TOscillatorModel early{};
    early.X[0] = 42;
    // Angle1 is the fourth value, so A and B are already set, but X[0] is not yet computed and
    // keeps its 42.
    EXPECT_THROW(ReadStartValues(early, failAt(TStartValue::Angle1)), EConvertError);
    EXPECT_EQ(early.A, 300);
    EXPECT_EQ(early.B, 150);
    EXPECT_EQ(early.X[0], 42) << "body #1's start state comes after its angle";
}

TEST(StartValues, RefuseAnglesWhoseSineCarriesNoPrecision) {
    struct TCase {
        TStartValue Value;
        double Degrees;
        bool Refused;
    };
    for (const TCase& c : std::initializer_list<TCase>{
             // The bound is 2^53 radians, 5.1607e17 degrees.
             {TStartValue::Phase1, 5.16e17, false},
             {TStartValue::Phase1, 5.161e17, true},
             {TStartValue::Angle1, -5.16e17, false},
             {TStartValue::Angle2, -5.2e17, true},
             {TStartValue::Angle1, 1e308, true},
             {TStartValue::Phase2, -1e17, false},
         }) {
        TOscillatorModel model{};
        // Replaces only the value under test, so a refusal can come from no other angle.
        const auto read = [&](TStartValue value) {
            return value == c.Value ? c.Degrees : Initial[static_cast<std::size_t>(value)];
        };
        if (c.Refused) {
            // The exception is caught by hand because its text is checked too: it must begin with
            // the name of the refused value.
            try {
                ReadStartValues(model, read);
                ADD_FAILURE() << c.Degrees << " was accepted";
            } catch (const Exception& error) {
                EXPECT_EQ(error.Message(),
                          std::string(StartValueName(c.Value)) +
                              " is too large: an angle must lie within \u00B15.16e17 degrees");
            }
        } else {
            EXPECT_NO_THROW(ReadStartValues(model, read)) << c.Degrees;
        }
    }
}

} // namespace

// SPDX-License-Identifier: MIT
#include "core/OscillatorModel.h"

#include "core/BitCast.h"
#include "core/StartValues.h"
#include "tests/support/WindowSimulation.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Oscillator::Rotate;
using Oscillator::Sign;

std::uint64_t Bits(double value) {
    return BitCast<std::uint64_t>(value);
}

// The rounding mode of the floating-point environment, set for the guard's life and put
// back however the test ends.
class TRoundingMode {
public:
    explicit TRoundingMode(int mode) : saved_(std::fegetround()) {
        set_ = std::fesetround(mode) == 0;
    }
    ~TRoundingMode() { std::fesetround(saved_); }
    TRoundingMode(const TRoundingMode&) = delete;
    TRoundingMode& operator=(const TRoundingMode&) = delete;

    bool Set() const { return set_; }

private:
    int saved_;
    bool set_ = false;
};

constexpr int RoundingModes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

struct TBody {
    double A;
    double B;
    double PhaseDegrees;
    double Angle;
    double CX;
    double CV;
};

// Both bodies' start states as a Run makes them, with the fixed step and T = 0.
TOscillatorModel StartedModel(const TBody& body1, const TBody& body2) {
    const TStartValues values = {
        body1.A, body1.B, body1.PhaseDegrees, body1.Angle, body1.CX, body1.CV,
        body2.A, body2.B, body2.PhaseDegrees, body2.Angle, body2.CX, body2.CV};
    TOscillatorModel model{};
    ReadStartValues(model, values);
    model.TimeStep = Oscillator::PiOver100;
    model.T = 0;
    return model;
}

// The model a Run starts from the values the window opens with.
TOscillatorModel WindowModel() {
    return StartedWindowSimulation().Model;
}

constexpr TBody AtRest{0, 0, 0, 0, 0, 0};

// One step of one of the model's four axes (0 and 1 body #1's x and y, 2 and 3 body #2's),
// as the tick makes it, with the other three at rest.
void StepAxis(int axis, double& position, double& velocity, double timeStep, double stiffness,
              double friction) {
    TOscillatorModel model{};
    const int body = axis / 2;
    double* positions = axis % 2 == 0 ? model.X : model.Y;
    double* velocities = axis % 2 == 0 ? model.VX : model.VY;
    positions[body] = position;
    velocities[body] = velocity;
    model.CX[body] = stiffness;
    model.CV[body] = friction;
    model.TimeStep = timeStep;
    model.Tick();
    position = positions[body];
    velocity = velocities[body];
}

TEST(OscillatorPiOver100, IsTheDoubleNearestPiOver100) {
    EXPECT_EQ(Bits(Oscillator::PiOver100), 0x3FA015BF9217271AULL);
}

TEST(OscillatorSign, FollowsTheOrderOfItsComparisons) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        double Value;
        int Expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {1e-300, 1},
        {-1e-300, -1},
        {std::numeric_limits<double>::denorm_min(), 1},
        {-std::numeric_limits<double>::denorm_min(), -1},
        {Inf, 1},
        {-Inf, -1},
        // NaN fails both "> 0" and ">= 0".
        {std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(c.Value), c.Expected) << "value " << c.Value;
    }
}

TEST(OscillatorDegToRad, MatchesKnownAngles) {
    EXPECT_EQ(Bits(Oscillator::DegToRad(0)), Bits(0.0));
    EXPECT_DOUBLE_EQ(Oscillator::DegToRad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(Oscillator::DegToRad(-90), -std::numbers::pi / 2);
}

TEST(OscillatorRotate, ByZeroDegreesLeavesBothComponentsExactly) {
    const double pairs[][2] = {
        {1, 2},           {-212.13203435596424, 212.13203435596427},
        {1e300, -1e-300}, {std::nextafter(1.0, 2.0), std::nextafter(-3.0, 0.0)},
        {-5, 0.0},
    };
    for (const auto& pair : pairs) {
        double first = pair[0];
        double second = pair[1];
        Rotate(first, second, 0);
        EXPECT_EQ(Bits(first), Bits(pair[0]));
        EXPECT_EQ(Bits(second), Bits(pair[1]));
    }
}

TEST(OscillatorRotate, TurnsAnticlockwiseInAYUpFrame) {
    const struct {
        double First, Second, Angle, ExpectedFirst, ExpectedSecond;
    } cases[] = {
        {1, 0, 90, 0, 1},
        {0, 1, 90, -1, 0},
        {1, 0, -90, 0, -1},
        {2, 3, 180, -2, -3},
        {1, 0, 45, std::sqrt(0.5), std::sqrt(0.5)},
        {1, 1, 360 + 45, 0, std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        double first = c.First;
        double second = c.Second;
        Rotate(first, second, c.Angle);
        EXPECT_NEAR(first, c.ExpectedFirst, 1e-14) << c.Angle;
        EXPECT_NEAR(second, c.ExpectedSecond, 1e-14) << c.Angle;
    }
}

TEST(OscillatorStep, UpdatesVelocityFirstWithFrictionAgainstItsSign) {
    // Powers of two throughout, so every expected value is exact.
    const struct {
        double Position, Velocity, TimeStep, Stiffness, Friction;
        double ExpectedPosition, ExpectedVelocity;
    } cases[] = {
        // Restoring force only; the position moves with the new velocity.
        {1, 0, 0.5, 2, 0, 0.5, -1},
        // Friction against a positive and a negative velocity.
        {0, 1, 0.25, 0, 1, 0.1875, 0.75},
        {0, -1, 0.25, 0, 1, -0.1875, -0.75},
        // No friction at all while the velocity is exactly zero, of either sign.
        {0, 0.0, 0.25, 0, 8, 0, 0},
        {0, -0.0, 0.25, 0, 8, 0, 0},
        {4, -0.0, 0.5, 1, 8, 3, -2},
        // Both forces together.
        {2, 1, 0.5, 1, 0.5, 1.875, -0.25},
    };
    for (int axis = 0; axis < 4; ++axis) {
        for (const auto& c : cases) {
            double position = c.Position;
            double velocity = c.Velocity;
            StepAxis(axis, position, velocity, c.TimeStep, c.Stiffness, c.Friction);
            EXPECT_EQ(position, c.ExpectedPosition)
                << "axis " << axis << ": " << c.Position << ", " << c.Velocity;
            EXPECT_EQ(velocity, c.ExpectedVelocity)
                << "axis " << axis << ": " << c.Position << ", " << c.Velocity;
        }
    }
}

// The same step with every intermediate a double.
void PlainDoubleStep(double& position, double& velocity, double timeStep, double stiffness,
                     double friction) {
    const double a = -friction * Sign(velocity) - stiffness * position;
    velocity = velocity + a * timeStep;
    position = position + velocity * timeStep;
}

TEST(OscillatorStep, KeepsExtendedIntermediates) {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> value(-500, 500);
    std::uniform_real_distribution<double> coefficient(0, 20);
    int differing = 0;
    for (int i = 0; i < 10000; ++i) {
        const double position = value(random);
        const double velocity = value(random);
        const double stiffness = coefficient(random);
        const double friction = coefficient(random);
        double p1 = position, v1 = velocity, p2 = position, v2 = velocity;
        StepAxis(0, p1, v1, Oscillator::PiOver100, stiffness, friction);
        PlainDoubleStep(p2, v2, Oscillator::PiOver100, stiffness, friction);
        // Either way the results agree to the last bits; only those may differ.
        EXPECT_NEAR(p1, p2, 1e-12);
        EXPECT_NEAR(v1, v2, 1e-12);
        differing += (Bits(p1) != Bits(p2) || Bits(v1) != Bits(v2)) ? 1 : 0;
    }
    EXPECT_GT(differing, 0);
}

// Cases where rounding any one formula's intermediates to double changes the stored result;
// the expected bits were worked out in exact rational arithmetic, rounding each operation to
// a 64-bit significand and each stored value to a double.
TEST(OscillatorArithmetic, MatchesExtendedIntermediatesToTheBit) {
    const struct {
        double Position, Velocity, Stiffness, Friction, ExpectedPosition, ExpectedVelocity;
    } steps[] = {
        // The acceleration,
        {-0x1.ce811c8741b05p+8, -0x1.096ad1e6e9f70p+6, 0x1.65a8e69a06398p+0, 0x1.d0735c60ab94ep+0,
         -0x1.cff30b3e35091p+8, -0x1.6ffa8841e5120p+5},
        // the velocity and
        {-0x1.72a8e735b45f4p+8, -0x1.f8c53484868c8p+7, 0x1.f46a6612b0caep+2, 0x1.16dae35bdc3a8p+4,
         -0x1.77b60a5467b4ap+8, -0x1.4193ab90a29ebp+7},
        // the position would each come out differently in plain doubles.
        {-0x1.2dec59ae71db8p+6, 0x1.46da24d7ae84ap+8, 0x1.3ceeda6f2f145p+1, 0x1.1dbef1a4e66fep+2,
         -0x1.04212d1c02b85p+6, 0x1.4c955283ef142p+8},
    };
    for (int axis = 0; axis < 4; ++axis) {
        for (const auto& c : steps) {
            double position = c.Position;
            double velocity = c.Velocity;
            StepAxis(axis, position, velocity, Oscillator::PiOver100, c.Stiffness, c.Friction);
            EXPECT_EQ(position, c.ExpectedPosition)
                << "axis " << axis << std::hexfloat << c.Position;
            EXPECT_EQ(velocity, c.ExpectedVelocity)
                << "axis " << axis << std::hexfloat << c.Position;
        }
    }

    // Neither d * (pi / 180) nor d * pi rounded to double first gives these.
    const double degrees[][2] = {
        {678, 0x1.7aaaa88f36633p+3},
        {673, 0x1.77dfc585d97aap+3},
        {0x1.88f3e7184b854p+6, 0x1.b6eeb3ac585fap+0},
    };
    for (const auto& d : degrees) {
        EXPECT_EQ(Oscillator::DegToRad(d[0]), d[1]) << d[0];
    }

    // Both components would differ in plain doubles.
    const double rotations[][5] = {
        {0x1.dfbefc86d4de0p+7, -0x1.1142b0c802a00p+8, 30, 0x1.585dcb5cbe24bp+8,
         -0x1.d2db2b8b5842dp+6},
        {-0x1.d70514d74caf8p+8, -0x1.d8101bd33c590p+8, 45, 0x1.79a233d47563cp-1,
         -0x1.4d6e1bd6f63b5p+9},
        {0x1.becc089d9d6a8p+8, 0x1.c198eab3b6c98p+7, 60, 0x1.cb79703d8822ap+4,
         0x1.f3563e78e3ea7p+8},
        {-0x1.49ff1023dc67ap+8, -0x1.74f62d8f8e6fdp+8, 135, 0x1.f110fc4653e3dp+8,
         0x1.e618c7ae4a64cp+4},
    };
    for (const auto& r : rotations) {
        double first = r[0];
        double second = r[1];
        Rotate(first, second, r[2]);
        EXPECT_EQ(first, r[3]) << r[2];
        EXPECT_EQ(second, r[4]) << r[2];
    }
}

TEST(OscillatorModel, PhaseAndAngleZeroStartOnTheXAxis) {
    const double axes[][2] = {{300, 150}, {1, 1e-300}, {1e300, 2}};
    for (const auto& ab : axes) {
        const TOscillatorModel model = StartedModel({ab[0], ab[1], 0, 0, 1, 1}, AtRest);
        EXPECT_EQ(model.X[0], ab[0]);
        EXPECT_EQ(Bits(model.Y[0]), Bits(0.0));
        // A positive A times sin 0 = +0, negated: the x velocity is a negative zero.
        EXPECT_EQ(Bits(model.VX[0]), Bits(-0.0));
        EXPECT_EQ(model.VY[0], ab[1]);
    }
}

TEST(OscillatorModel, WindowValuesGiveTheKnownStartStateAndFirstPixels) {
    TOscillatorModel model = WindowModel();
    const struct {
        double X, Y, VX, VY;
    } expected[2] = {{-212.132, 212.132, -106.066, -106.066}, {70.711, 70.711, -35.355, 35.355}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(model.X[i], expected[i].X, 0.0005) << "body " << i;
        EXPECT_NEAR(model.Y[i], expected[i].Y, 0.0005) << "body " << i;
        EXPECT_NEAR(model.VX[i], expected[i].VX, 0.0005) << "body " << i;
        EXPECT_NEAR(model.VY[i], expected[i].VY, 0.0005) << "body " << i;
    }

    const std::int32_t pixels[][2] = {{258, 582}, {253, 579}, {247, 574}, {239, 568}};
    for (const auto& pixel : pixels) {
        const auto actual = model.Pixel();
        ASSERT_TRUE(actual.has_value());
        EXPECT_EQ(actual->X, pixel[0]);
        EXPECT_EQ(actual->Y, pixel[1]);
        model.Tick();
    }
}

TEST(OscillatorModel, BodyAtRestStaysExactlyAtRest) {
    // An angle that makes the rotated zeros negative, and friction that would push the body
    // away if the sign of a zero velocity were taken as -1.
    TOscillatorModel model = StartedModel({0, 0, 30, 135, 1, 1}, AtRest);
    for (int tick = 0; tick < 20000; ++tick) {
        model.Tick();
        ASSERT_EQ(model.X[0], 0) << "tick " << tick;
        ASSERT_EQ(model.Y[0], 0) << "tick " << tick;
        ASSERT_EQ(model.VX[0], 0) << "tick " << tick;
        ASSERT_EQ(model.VY[0], 0) << "tick " << tick;
    }
}

TEST(OscillatorModel, TimeAfterHundredTicksShowsAsPi) {
    TOscillatorModel model = WindowModel();
    for (int tick = 0; tick < 100; ++tick) {
        model.Tick();
    }
    EXPECT_EQ(std::round(model.T * 1000), 3142);
}

TEST(OscillatorModel, UndampedUnitStiffnessReturnsEveryTwoHundredTicks) {
    for (const double angle : {0.0, 30.0, 135.0}) {
        TOscillatorModel model = StartedModel({300, 150, 20, angle, 1, 0}, AtRest);
        const double startX = model.X[0];
        const double startY = model.Y[0];
        for (int revolution = 1; revolution <= 5; ++revolution) {
            for (int tick = 0; tick < 200; ++tick) {
                model.Tick();
                if (tick == 99) {
                    // Half way round: the opposite side of the ellipse.
                    EXPECT_NEAR(model.X[0], -startX, 1) << angle;
                    EXPECT_NEAR(model.Y[0], -startY, 1) << angle;
                }
            }
            EXPECT_NEAR(model.X[0], startX, 1) << angle << ", revolution " << revolution;
            EXPECT_NEAR(model.Y[0], startY, 1) << angle << ", revolution " << revolution;
        }
    }
}

TEST(OscillatorModel, PixelTruncatesTowardZero) {
    const struct {
        double Sum;
        std::int32_t Expected;
    } cases[] = {
        {0.7, 0}, {-0.7, 0}, {-1.2, -1}, {1.2, 1}, {-799.9, -799}, {799.9, 799},
    };
    for (const auto& c : cases) {
        TOscillatorModel model{};
        model.X[0] = c.Sum - 400;
        model.Y[1] = c.Sum - 300;
        const auto pixel = model.Pixel();
        ASSERT_TRUE(pixel.has_value()) << c.Sum;
        EXPECT_EQ(pixel->X, c.Expected) << c.Sum;
        EXPECT_EQ(pixel->Y, c.Expected) << c.Sum;
    }
}

TEST(OscillatorModel, PixelSumIsTruncatedFromTheExtendedSum) {
    // 401 - 2^-53 needs more bits than a double has: a double sum rounds it up to 401.
    TOscillatorModel model{};
    model.X[0] = std::nextafter(1.0, 0.0);
    model.Y[0] = std::nextafter(1.0, 0.0);
    const auto pixel = model.Pixel();
    ASSERT_TRUE(pixel.has_value());
    EXPECT_EQ(pixel->X, 400);
    EXPECT_EQ(pixel->Y, 300);
}

// Pixel truncates by the processor's truncating store where it has one and from the sums'
// bits otherwise; ScaledPixel(1) always from the bits. Both give the same pixels, in every
// rounding mode, for sums beside whole numbers and at the ends of the signed range.
TEST(OscillatorModel, PixelIsTheTruncationOfTheSumsBitsInEveryRoundingMode) {
    std::vector<std::pair<double, double>> positions = {
        {-2147483648.0 - 400, 0},
        {-2147483648.0 - 400, -0.5},
        {-2147483648.0 - 400, -1},
        {2147483647.0 - 400, 0.75},
        {2147483648.0 - 400, 0},
        {-1e300, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    std::mt19937_64 random(31);
    std::uniform_int_distribution<std::int32_t> whole(-2000, 2000);
    std::uniform_int_distribution<int> ulps(-4, 4);
    for (int i = 0; i < 2000; ++i) {
        // A sum just beside a whole number: the second body's position a few of the first's
        // last bits, or less.
        const double first = whole(random) + (i % 3 == 0 ? 0.5 : 0.0);
        const double second = std::ldexp(ulps(random), -50 - i % 8);
        positions.emplace_back(first, second);
    }
    for (const int mode : RoundingModes) {
        const TRoundingMode rounding(mode);
        ASSERT_TRUE(rounding.Set()) << mode;
        for (const auto& [first, second] : positions) {
            TOscillatorModel model{};
            model.X[0] = first;
            model.X[1] = second;
            model.Y[0] = -second;
            model.Y[1] = first;
            const auto pixel = model.Pixel();
            const auto byBits = model.ScaledPixel(1);
            ASSERT_EQ(pixel.has_value(), byBits.has_value())
                << std::hexfloat << first << ", " << second;
            if (pixel) {
                EXPECT_EQ(pixel->X, byBits->X) << std::hexfloat << first << ", " << second;
                EXPECT_EQ(pixel->Y, byBits->Y) << std::hexfloat << first << ", " << second;
            }
        }
    }
}

TEST(OscillatorModel, PixelIsAbsentOutsideTheSignedRange) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Max = std::numeric_limits<double>::max();
    const struct {
        double First, Second, Origin;
        bool Present;
        std::int32_t Expected;
    } cases[] = {
        {2147483647.5, 0, 0, true, 2147483647},
        {2147483648.0, 0, 0, false, 0},
        {-2147483648.9, 0, 0, true, -2147483648},
        {-2147483649.0, 0, 0, false, 0},
        {1e300, 0, 0, false, 0},
        {-1e300, 0, 0, false, 0},
        // A sum beyond the range of a double.
        {Max, Max, 0, false, 0},
        {Inf, 0, 0, false, 0},
        {-Inf, 0, 0, false, 0},
        {Inf, -Inf, 0, false, 0},
        {NaN, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        for (const bool column : {true, false}) {
            TOscillatorModel model{};
            double(&axis)[2] = column ? model.X : model.Y;
            const double origin = column ? 400 : 300;
            axis[0] = c.First - origin;
            axis[1] = c.Second;
            const auto pixel = model.Pixel();
            ASSERT_EQ(pixel.has_value(), c.Present) << c.First << ", " << c.Second;
            if (c.Present) {
                EXPECT_EQ(column ? pixel->X : pixel->Y, c.Expected) << c.First;
            }
        }
    }
}

// An extended value from its sign and exponent and its significand, on either type.
Oscillator::Extended ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
#if ORBILUX_X87_TICK
    Oscillator::Extended value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
#else
    return Oscillator::Extended::FromBits(signAndExponent, significand);
#endif
}

// The truncation of an extended value that lies within the 32-bit range, found apart from
// Truncate: its double's truncation, one less (or more) where rounding to the double carried
// it onto a whole number past the value.
std::int64_t ReferenceTruncation(Oscillator::Extended sum) {
    using Oscillator::Extended;
    const double truncated = std::trunc(static_cast<double>(sum));
    if (truncated > 0 && sum < static_cast<Extended>(truncated)) {
        return static_cast<std::int64_t>(truncated) - 1;
    }
    if (truncated < 0 && sum > static_cast<Extended>(truncated)) {
        return static_cast<std::int64_t>(truncated) + 1;
    }
    return static_cast<std::int64_t>(truncated);
}

// The truncation from the sum's bits against the reference, in every rounding mode: it
// must not depend on the mode.
TEST(OscillatorTruncate, IsTheTruncationInEveryRoundingMode) {
    using Oscillator::Extended;
    const auto e = [](double value) { return static_cast<Extended>(value); };
    const Extended tiny = e(0x1p-63); // the extended format's epsilon
    const Extended one = e(1);
    std::vector<Extended> sums = {
        e(0.0), e(-0.0), e(0.5), e(-0.5), e(1.5), e(-1.5), e(2.5), e(-2.5), e(0.7), e(-0.7),
        one - tiny, -one + tiny, e(401) - e(401) * tiny, e(401) + e(512) * tiny,
        -e(401) + e(401) * tiny, e(2147483647.0), e(2147483647.5),
        e(2147483648.0) - e(2147483648.0) * tiny, e(-2147483648.0), e(-2147483648.5),
        e(-2147483649.0) + e(2147483648.0) * tiny,
        // Far below 1, a denormal among them: shifted out to 0.
        ExtendedFromBits(0, 1), ExtendedFromBits(0x8001, std::uint64_t{1} << 63), e(1e-30)};
    for (int exponent = 0; exponent <= 30; ++exponent) {
        // Each shift the truncation makes, the fraction just above and below a power of two.
        const Extended power = e(std::ldexp(1.0, exponent));
        sums.push_back(power + e(0.25));
        sums.push_back(-power - e(0.75));
        sums.push_back(power * (one - tiny));
        sums.push_back(-power * (one - tiny));
    }
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int32_t> whole(-5000, 5000);
    std::uniform_int_distribution<int> ulps(-3, 3);
    for (int i = 0; i < 2000; ++i) {
        // Just beside a whole number or a half, where a rounding would show.
        const double base = whole(random) + (i % 2 == 0 ? 0.0 : 0.5);
        sums.push_back(e(base) + e(ulps(random)) * tiny * e(base == 0 ? 1 : std::fabs(base)));
    }
    for (const int mode : RoundingModes) {
        const TRoundingMode rounding(mode);
        ASSERT_TRUE(rounding.Set()) << mode;
        for (const Extended sum : sums) {
            std::int32_t truncated = 0;
            ASSERT_TRUE(Oscillator::Truncate(sum, truncated)) << static_cast<double>(sum);
            EXPECT_EQ(truncated, ReferenceTruncation(sum))
                << std::hexfloat << static_cast<double>(sum) << " in mode " << mode;
        }
    }
}

} // namespace

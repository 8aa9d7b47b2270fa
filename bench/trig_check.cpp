// SPDX-License-Identifier: MIT
// The program's own sine and cosine against MPFR's correctly rounded ones, over millions of
// arguments in several ranges; then, on a grid of angles in degrees, how often the C
// library's differ from them. Exits 1 on any mismatch with MPFR.
//   orbilux_trig_check [ARGUMENTS]   (per range, 2,000,000 unless given)

#include "core/BitCast.h"
#include "core/OscillatorModel.h"
#include "core/TrigExact.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mpfr.h>
#include <random>

namespace {

// MPFR's sine or cosine of x, rounded once to the nearest double.
class TReference {
public:
    TReference() {
        mpfr_init2(x_, 53);
        mpfr_init2(y_, 53);
    }
    ~TReference() {
        mpfr_clear(x_);
        mpfr_clear(y_);
    }
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    double Sin(double x) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        const int inexact = mpfr_sin(y_, x_, MPFR_RNDN);
        mpfr_subnormalize(y_, inexact, MPFR_RNDN);
        return mpfr_get_d(y_, MPFR_RNDN);
    }
    double Cos(double x) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_cos(y_, x_, MPFR_RNDN);
        return mpfr_get_d(y_, MPFR_RNDN);
    }

private:
    mpfr_t x_{};
    mpfr_t y_{};
};

bool Same(double a, double b) {
    return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b);
}

struct TCounts {
    std::uint64_t Arguments = 0;
    std::uint64_t Mismatches = 0;
    std::uint64_t LibraryDiffers = 0; // the C library's sine or cosine not correctly rounded
};

void Compare(TReference& reference, double x, TCounts& counts) {
    ++counts.Arguments;
    const double sine = reference.Sin(x);
    const double cosine = reference.Cos(x);
    if (!Same(TrigExact::Sin(x), sine) || !Same(TrigExact::Cos(x), cosine)) {
        if (++counts.Mismatches <= 5) {
            std::printf("  MISMATCH at %a: sin %a (MPFR %a), cos %a (MPFR %a)\n", x,
                        TrigExact::Sin(x), sine, TrigExact::Cos(x), cosine);
        }
    }
    counts.LibraryDiffers += (!Same(std::sin(x), sine) || !Same(std::cos(x), cosine)) ? 1 : 0;
}

bool Range(const char* name, std::uint64_t count, const std::function<double()>& argument) {
    TReference reference;
    TCounts counts;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < count; ++i) {
        Compare(reference, argument(), counts);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %10llu arguments  %6llu mismatches  (C library: %6llu not correctly "
                "rounded)  %5.1f s\n",
                name, static_cast<unsigned long long>(counts.Arguments),
                static_cast<unsigned long long>(counts.Mismatches),
                static_cast<unsigned long long>(counts.LibraryDiffers), seconds);
    std::fflush(stdout);
    return counts.Mismatches == 0;
}

// The C library's sine and cosine, for the start state to take instead of the program's.
double LibrarySin(double radians) {
    return std::sin(radians);
}
double LibraryCos(double radians) {
    return std::cos(radians);
}
constexpr Oscillator::TSineCosine LibrarySineCosine{LibrarySin, LibraryCos};

// On a grid of phases and angles, the start states (A 300, B 150) whose bits the C
// library's sine and cosine would change.
void StartStatesOnAGrid(const char* name, int from, int to, int stepsPerDegree) {
    std::uint64_t states = 0;
    std::uint64_t changed = 0;
    for (int phase = from * stepsPerDegree; phase <= to * stepsPerDegree; ++phase) {
        for (int angle = from * stepsPerDegree; angle <= to * stepsPerDegree; ++angle) {
            TOscillatorModel own{};
            own.A = 300;
            own.B = 150;
            own.Phase = Oscillator::DegToRad(static_cast<double>(phase) / stepsPerDegree);
            own.Angle = static_cast<double>(angle) / stepsPerDegree;
            TOscillatorModel library = own;
            own.SetStartState(0);
            library.SetStartState(0, LibrarySineCosine);
            ++states;
            changed += (!Same(own.X[0], library.X[0]) || !Same(own.Y[0], library.Y[0]) ||
                        !Same(own.VX[0], library.VX[0]) || !Same(own.VY[0], library.VY[0]))
                           ? 1
                           : 0;
        }
    }
    std::printf("%-44s %10llu start states, %6llu (%.3f %%) differ with the C library's\n", name,
                static_cast<unsigned long long>(states), static_cast<unsigned long long>(changed),
                100.0 * static_cast<double>(changed) / static_cast<double>(states));
}

} // namespace

int main(int argc, char** argv) {
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2'000'000;
    std::printf("TrigExact's sine and cosine against MPFR, correctly rounded, bit for bit\n\n");
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(-1, 1);
    bool same = true;
    same &= Range("small: |x| < 1", count, [&] { return unit(random); });
    same &= Range("tiny: 2^-40 <= |x| < 2^-20", count,
                  [&] { return std::ldexp(unit(random), -20 - static_cast<int>(random() % 20)); });
    same &= Range("moderate: |x| < 2^20, every binade", count,
                  [&] { return std::ldexp(unit(random), static_cast<int>(random() % 21)); });
    same &= Range("huge: 2^20 <= |x| < 2^53, every binade", count,
                  [&] { return std::ldexp(unit(random), 21 + static_cast<int>(random() % 33)); });
    // The doubles nearest k * pi/2 and their neighbours: the reduced argument is tiny there.
    same &= Range("near multiples of pi/2, k < 2^52", count, [&] {
        const auto k = static_cast<double>((random() >> (12 + random() % 52)) | 1);
        const double nearest = k * (std::numbers::pi / 2);
        const auto bits = BitCast<std::uint64_t>(nearest);
        return BitCast<double>(bits + (random() % 7) - 3);
    });
    // The model's angles: degrees on a grid, through DegToRad.
    same &=
        Range("every 0.001 degree in [-360, 360]", 720'001, [n = std::int64_t{-360'000}]() mutable {
            return Oscillator::DegToRad(static_cast<double>(n++) / 1000);
        });
    same &=
        Range("every whole degree up to 10^6", 2'000'001, [n = std::int64_t{-1'000'000}]() mutable {
            return Oscillator::DegToRad(static_cast<double>(n++));
        });
    std::printf("\n%s\n\n", same ? "all correctly rounded" : "DIFFERENT");
    StartStatesOnAGrid("phase x angle, every degree in [-360, 360]", -360, 360, 1);
    StartStatesOnAGrid("phase x angle, every 0.1 degree in [0, 90]", 0, 90, 10);
    std::printf("\n");
    return same ? 0 : 1;
}

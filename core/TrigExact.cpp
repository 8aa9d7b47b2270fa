// SPDX-License-Identifier: MIT
#include "core/TrigExact.h"

#include "core/BitCast.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#if !defined(__SIZEOF_INT128__)
#error "the exact sine and cosine need a 128-bit integer (gcc and clang have one on 64-bit \
processors and on wasm32)"
#endif

namespace {

__extension__ using TUint128 = unsigned __int128;

constexpr int MaxFractionLimbs = 18;

// The fraction of 2/pi and of pi/2 (whose integer part is 1), 64 bits a limb, most
// significant first, truncated: 1152 bits each.
constexpr std::uint64_t TwoOverPi[MaxFractionLimbs] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL, 0xFE5163ABDEBBC561ULL,
    0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL, 0xFE1DEB1CB129A73EULL, 0xE88235F52EBB4484ULL,
    0xE99C7026B45F7E41ULL, 0x3991D639835339F4ULL, 0x9C845F8BBDF9283BULL, 0x1FF897FFDE05980FULL,
    0xEF2F118B5A0A6D1FULL, 0x6D367ECF27CB09B7ULL, 0x4F463F669E5FEA2DULL, 0x7527BAC7EBE5F17BULL,
    0x3D0739F78A5292EAULL, 0x6BFB5FB11F8D5D08ULL};
constexpr std::uint64_t PiOver2Fraction[MaxFractionLimbs] = {
    0x921FB54442D18469ULL, 0x898CC51701B839A2ULL, 0x52049C1114CF98E8ULL, 0x04177D4C76273644ULL,
    0xA29410F31C6809BBULL, 0xDF2A33679A748636ULL, 0x605614DBE4BE286EULL, 0x9FC26ADADAA3848BULL,
    0xC90B6AECC4BCFD8DULL, 0xE89885D34C6FDAD6ULL, 0x17FEB96DE80D6FDBULL, 0xDC70D7F6B5133F4BULL,
    0x5D3E4822F8963FCCULL, 0x9250CCA3D9C8B67BULL, 0x8400F97142C77E0BULL, 0x31B4906C38ABA734ULL,
    0xD22C7F51FA499EBFULL, 0x06CABA47B9475B2CULL};

// A non-negative fixed-point number: Limb[0] the integer part, Limb[i] the i-th 64 bits of
// the fraction, of which `Fraction` are in use.
struct TFixed {
    std::array<std::uint64_t, MaxFractionLimbs + 1> Limb{};
};

class TArithmetic {
public:
    explicit TArithmetic(int fraction) : fraction_(fraction) {}

    int Fraction() const { return fraction_; }

    TFixed Add(const TFixed& a, const TFixed& b) const {
        TFixed sum;
        std::uint64_t carry = 0;
        for (int i = fraction_; i >= 0; --i) {
            const TUint128 s = TUint128{a.Limb[Index(i)]} + b.Limb[Index(i)] + carry;
            sum.Limb[Index(i)] = static_cast<std::uint64_t>(s);
            carry = static_cast<std::uint64_t>(s >> 64);
        }
        return sum;
    }

    // a - b for a >= b.
    TFixed Subtract(const TFixed& a, const TFixed& b) const {
        TFixed difference;
        std::uint64_t borrow = 0;
        for (int i = fraction_; i >= 0; --i) {
            const std::uint64_t x = a.Limb[Index(i)];
            const std::uint64_t y = b.Limb[Index(i)];
            difference.Limb[Index(i)] = x - y - borrow;
            borrow = static_cast<std::uint64_t>(x < y || (x == y && borrow != 0));
        }
        return difference;
    }

    bool Less(const TFixed& a, const TFixed& b) const {
        for (int i = 0; i <= fraction_; ++i) {
            if (a.Limb[Index(i)] != b.Limb[Index(i)]) {
                return a.Limb[Index(i)] < b.Limb[Index(i)];
            }
        }
        return false;
    }

    bool IsZero(const TFixed& a) const { return !Less(TFixed{}, a); }

    // a * b, truncated: below the last limb in use lies less than one unit of it.
    TFixed Multiply(const TFixed& a, const TFixed& b) const {
        std::array<std::uint64_t, std::size_t{2} * (MaxFractionLimbs + 1)> full{};
        for (int i = fraction_; i >= 0; --i) {
            std::uint64_t carry = 0;
            for (int j = fraction_; j >= 0; --j) {
                const TUint128 p =
                    TUint128{a.Limb[Index(i)]} * b.Limb[Index(j)] + full[Index(i + j + 1)] + carry;
                full[Index(i + j + 1)] = static_cast<std::uint64_t>(p);
                carry = static_cast<std::uint64_t>(p >> 64);
            }
            full[Index(i)] += carry;
        }
        // full[k] has weight 2^(64 - 64k): full[1] is the integer part.
        TFixed product;
        for (int i = 0; i <= fraction_; ++i) {
            product.Limb[Index(i)] = full[Index(i + 1)];
        }
        return product;
    }

    TFixed MultiplySmall(const TFixed& a, std::uint64_t k) const {
        TFixed product;
        std::uint64_t carry = 0;
        for (int i = fraction_; i >= 0; --i) {
            const TUint128 p = TUint128{a.Limb[Index(i)]} * k + carry;
            product.Limb[Index(i)] = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
        return product;
    }

    // a / k, truncated.
    TFixed DivideSmall(const TFixed& a, std::uint64_t k) const {
        TFixed quotient;
        std::uint64_t remainder = 0;
        for (int i = 0; i <= fraction_; ++i) {
            const TUint128 dividend = (TUint128{remainder} << 64) | a.Limb[Index(i)];
            quotient.Limb[Index(i)] = static_cast<std::uint64_t>(dividend / k);
            remainder = static_cast<std::uint64_t>(dividend % k);
        }
        return quotient;
    }

    // a * 2^-shift, truncated, for 0 <= shift < 64.
    TFixed ShiftRight(const TFixed& a, int shift) const {
        if (shift == 0) {
            return a;
        }
        TFixed shifted;
        for (int i = 0; i <= fraction_; ++i) {
            const std::uint64_t above = i == 0 ? 0 : a.Limb[Index(i - 1)];
            shifted.Limb[Index(i)] = (a.Limb[Index(i)] >> shift) | (above << (64 - shift));
        }
        return shifted;
    }

    // 2^-bitsBelowPoint.
    TFixed Unit(int bitsBelowPoint) const {
        TFixed unit;
        const int limb = (bitsBelowPoint + 63) / 64;
        unit.Limb[Index(limb)] = std::uint64_t{1} << (64 * limb - bitsBelowPoint);
        return unit;
    }

    // The nearest double to a (to nearest, ties to even); a > 0 and below 2^64.
    double ToDouble(const TFixed& a, bool negative) const {
        int first = 0;
        while (a.Limb[Index(first)] == 0) {
            ++first;
        }
        const int lead = std::countl_zero(a.Limb[Index(first)]);
        // The 64 bits from the leading one, and whether anything lies below them.
        const std::uint64_t next = first + 1 <= fraction_ ? a.Limb[Index(first + 1)] : 0;
        const std::uint64_t window = lead == 0
                                         ? a.Limb[Index(first)]
                                         : (a.Limb[Index(first)] << lead) | (next >> (64 - lead));
        bool sticky = lead != 0 && (next << lead) != 0;
        for (int i = first + 2; i <= fraction_; ++i) {
            sticky = sticky || a.Limb[Index(i)] != 0;
        }
        std::uint64_t kept = window >> 11;
        const std::uint64_t rest = window & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (sticky || (kept & 1) != 0))) {
            ++kept;
        }
        // The leading one has weight 2^(63 - lead - 64 * first); kept's top bit (52) stands
        // for it, or for twice it after a carry out of the 53 bits.
        const int exponent = 63 - lead - 64 * first;
        const int biased = exponent + 1023;
        return BitCast<double>((static_cast<std::uint64_t>(negative) << 63) |
                               ((static_cast<std::uint64_t>(biased - 1) << 52) + kept));
    }

    TFixed FromDouble(double magnitude) const {
        // Exact for the reduced arguments used: below 1 and no finer than 2^(-64 * Fraction).
        const auto bits = BitCast<std::uint64_t>(magnitude);
        const std::uint64_t significand =
            (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075; // of the last bit
        // The last bit lies `-exponent` bits below the point: limb (-exponent + 63) / 64.
        TFixed fixed;
        const int below = -exponent;
        const int limb = (below + 63) / 64;
        const int shift = 64 * limb - below;
        const TUint128 placed = TUint128{significand} << shift;
        fixed.Limb[Index(limb)] = static_cast<std::uint64_t>(placed);
        fixed.Limb[Index(limb - 1)] = static_cast<std::uint64_t>(placed >> 64);
        return fixed;
    }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    int fraction_;
};

// x >= 0 reduced: x = (4k + Quadrant) * pi/2 + t, |t| <= pi/4, as |t| and its sign.
struct TReduced {
    int Quadrant = 0;
    TFixed T;
    bool TNegative = false;
};

TReduced Reduce(const TArithmetic& arithmetic, double x) {
    constexpr double PiOver4 = 0.78539816339744828; // below pi/4
    if (x < PiOver4) {
        return {0, arithmetic.FromDouble(x), false};
    }
    // x = m * 2^e, m < 2^53 an integer, -53 <= e <= 0 here; x * 2/pi = m * (2/pi) * 2^e.
    const auto bits = BitCast<std::uint64_t>(x);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
    TFixed twoOverPi;
    for (int i = 1; i <= arithmetic.Fraction(); ++i) {
        twoOverPi.Limb[static_cast<std::size_t>(i)] = TwoOverPi[i - 1];
    }
    TFixed y = arithmetic.MultiplySmall(twoOverPi, m);
    y = arithmetic.ShiftRight(y, -e);
    // The nearest integer k, and f = y - k in [-1/2, 1/2].
    const bool up = (y.Limb[1] >> 63) != 0;
    const std::uint64_t k = y.Limb[0] + static_cast<std::uint64_t>(up);
    y.Limb[0] = 0;
    TFixed f = y;
    if (up) {
        TFixed one;
        one.Limb[0] = 1;
        f = arithmetic.Subtract(one, y);
    }
    TFixed piOver2;
    piOver2.Limb[0] = 1;
    for (int i = 1; i <= arithmetic.Fraction(); ++i) {
        piOver2.Limb[static_cast<std::size_t>(i)] = PiOver2Fraction[i - 1];
    }
    return {static_cast<int>(k & 3), arithmetic.Multiply(f, piOver2), up};
}

// sin t, or 1 - cos t, for 0 <= t <= pi/4, by their series: alternating, with terms falling
// fast, so every partial sum is positive.
TFixed SineSeries(const TArithmetic& arithmetic, const TFixed& t, bool oneMinusCosine) {
    const TFixed t2 = arithmetic.Multiply(t, t);
    TFixed term = oneMinusCosine ? arithmetic.DivideSmall(t2, 2) : t;
    TFixed sum = term;
    for (std::uint64_t n = oneMinusCosine ? 3 : 2;; n += 2) {
        term = arithmetic.DivideSmall(arithmetic.Multiply(term, t2), n * (n + 1));
        if (arithmetic.IsZero(term)) {
            return sum;
        }
        const bool subtract = (n / 2) % 2 == 1; // t^3/3!, t^4/4! and every second one after
        sum = subtract ? arithmetic.Subtract(sum, term) : arithmetic.Add(sum, term);
    }
}

// sin x (cosine false) or cos x for x >= 2^-27, rounded; whether the rounding is certain at
// this precision.
bool TryEvaluate(int fraction, double x, bool cosine, double& result) {
    const TArithmetic arithmetic(fraction);
    const TReduced reduced = Reduce(arithmetic, x);
    // Of sin t and cos t, which the quadrant takes, and the sign it gives.
    const bool useCosine = (reduced.Quadrant % 2 == 1) != cosine;
    bool negative =
        cosine ? (reduced.Quadrant == 1 || reduced.Quadrant == 2) : (reduced.Quadrant >= 2);
    TFixed value;
    if (useCosine) {
        TFixed one;
        one.Limb[0] = 1;
        value = arithmetic.Subtract(one, SineSeries(arithmetic, reduced.T, true));
    } else {
        value = SineSeries(arithmetic, reduced.T, false);
        negative = negative != reduced.TNegative;
    }
    // Every operation above truncates by less than a unit of the last limb, and the
    // reduction's error (2/pi's truncation times m < 2^53, then times pi/2) stays below
    // 2^(55 - 64 * fraction); the series' below a few hundred units. So the exact value lies
    // within 2^(62 - 64 * fraction) of `value`.
    const TFixed error = arithmetic.Unit(64 * fraction - 62);
    if (arithmetic.IsZero(value)) {
        result = negative ? -0.0 : 0.0;
        return false;
    }
    result = arithmetic.ToDouble(value, negative);
    if (arithmetic.Less(value, error) || arithmetic.IsZero(arithmetic.Subtract(value, error))) {
        return false;
    }
    const double low = arithmetic.ToDouble(arithmetic.Subtract(value, error), negative);
    const double high = arithmetic.ToDouble(arithmetic.Add(value, error), negative);
    return BitCast<std::uint64_t>(low) == BitCast<std::uint64_t>(high);
}

double Evaluate(double radians, bool cosine) {
    const auto bits = BitCast<std::uint64_t>(radians);
    const double x = BitCast<double>(bits & ~(std::uint64_t{1} << 63));
    if (!(x < 0x1p53)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // sin x rounds to x below 2^-26 (|sin x - x| < x^3/6 lies within a quarter of x's
    // ulp below it), and cos x to 1 below 2^-27 (1 - cos x < x^2/2 < 2^-55).
    if (!cosine && x < 0x1p-26) {
        return radians;
    }
    if (cosine && x < 0x1p-27) {
        return 1.0;
    }
    // No double below 2^53 lies so near a multiple of pi/2, nor has a sine or cosine so near
    // a midpoint of doubles, that 1000 bits leave the rounding open: the last pass decides.
    double result = 0;
    for (const int fraction : {4, 8, MaxFractionLimbs - 2}) {
        if (TryEvaluate(fraction, x, cosine, result)) {
            break;
        }
    }
    // sin(-x) = -sin x; cos(-x) = cos x.
    return cosine || radians > 0 ? result : -result;
}

} // namespace

namespace TrigExact {

double Sin(double radians) {
    return Evaluate(radians, false);
}

double Cos(double radians) {
    return Evaluate(radians, true);
}

} // namespace TrigExact

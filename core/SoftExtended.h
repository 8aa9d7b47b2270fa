// SPDX-License-Identifier: MIT
#pragma once

#include "core/BitCast.h"

#include <algorithm>
#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "the software extended type needs a 128-bit integer (gcc and clang have one on 64-bit \
processors and on wasm32)"
#endif

// The x87's 80-bit extended format and arithmetic in integer arithmetic alone, for processors
// and compilers without it: every result has the bits the x87 gives at 64-bit precision and
// round to nearest even, with all its exceptions masked (the state every x86-64 program runs
// in). The value is kept in the x87's own layout: a sign bit and a 15-bit biased exponent
// above a 64-bit significand whose top bit is the integer bit.
//
// The type produces only the canonical encodings (the integer bit set exactly for the normal
// numbers, infinities and NaNs); FromBits takes those alone.
//
// The x87's special values: an invalid operation (inf - inf, 0 * inf, a signalling NaN)
// gives its default NaN, negative with significand 0xC000000000000000; a NaN operand gives
// itself made quiet; of two NaNs the one with the larger significand wins (the positive one on a
// tie).
class TSoftExtended {
public:
    // +0.
    constexpr TSoftExtended() = default;
    // Exact, as the x87 loads a double (a signalling NaN is made quiet).
    TSoftExtended(double value); // NOLINT(google-explicit-constructor): as long double converts

    static constexpr TSoftExtended FromBits(std::uint16_t signAndExponent,
                                            std::uint64_t significand) {
        TSoftExtended value;
        value.significand_ = significand;
        value.signAndExponent_ = signAndExponent;
        return value;
    }
    constexpr std::uint16_t SignAndExponent() const { return signAndExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    // Rounded to nearest even, to a double's denormals, and to infinity past its largest.
    explicit operator double() const;

    // Neither an infinity nor a NaN.
    constexpr bool IsFinite() const { return (signAndExponent_ & 0x7FFF) != 0x7FFF; }

    // Toward zero; false, and `truncated` unspecified, when the value is not finite or its
    // truncation leaves the signed 32-bit range.
    bool TruncateToInt32(std::int32_t& truncated) const;

    // With a double operand as the x87 takes one from memory: the same result as with the
    // double converted first, but for a signalling NaN, which still loses to a quiet one.
    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator+(TSoftExtended a, double b);
    friend TSoftExtended operator+(double a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a, double b);
    friend TSoftExtended operator-(double a, TSoftExtended b);
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator*(TSoftExtended a, double b);
    friend TSoftExtended operator*(double a, TSoftExtended b);
    // Rounded as the x87 divides: x / 0 is an infinity, 0 / 0 and inf / inf the default NaN.
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
    // Flips the sign bit, of a NaN too.
    friend constexpr TSoftExtended operator-(TSoftExtended a) {
        return FromBits(static_cast<std::uint16_t>(a.signAndExponent_ ^ 0x8000U), a.significand_);
    }

    // IEEE comparisons: a NaN is unordered (every one of these but != is false), -0 == +0.
    friend bool operator==(TSoftExtended a, TSoftExtended b);
    friend bool operator<(TSoftExtended a, TSoftExtended b);
    friend bool operator!=(TSoftExtended a, TSoftExtended b) { return !(a == b); }
    friend bool operator>(TSoftExtended a, TSoftExtended b) { return b < a; }
    friend bool operator<=(TSoftExtended a, TSoftExtended b) { return a < b || a == b; }
    friend bool operator>=(TSoftExtended a, TSoftExtended b) { return b < a || a == b; }

    // The model's steps, fused: double(TSoftExtended(a) * b + c) and
    // double(c - TSoftExtended(a) * b), bit for bit, with the product and the
    // sum each rounded to 64 bits and the sum then to a double, as the x87 rounds them.
    static double SumOfProductToDouble(double a, double b, double c);
    static double DifferenceOfProductToDouble(double c, double a, double b);
    // double(TSoftExtended(b) + a), and the pixel's truncation of
    // TSoftExtended(a) + b + c, as TruncateToInt32 does it: the tick's time and its pixel.
    static double SumToDouble(double a, double b);
    static bool TruncateSumToInt32(double a, double b, double c, std::int32_t& truncated);

private:
    __extension__ using TUint128 = unsigned __int128;

    // The same four without their rare case: `rare` set when the operands leave the common
    // case (the result is then meaningless), and the plain operations are taken instead.
    static double FastSumOfProductToDouble(double a, double b, double c, bool& rare);
    static double FastDifferenceOfProductToDouble(double c, double a, double b, bool& rare);
    static double FastSumToDouble(double a, double b, bool& rare);
    static bool FastTruncateSumToInt32(double a, double b, double c, std::int32_t& truncated,
                                       bool& rare);

    // A finite non-zero value of the fast paths: (-1)^Negative * Significand * 2^Exponent,
    // the significand's top bit set. Formed from doubles, such values, their products and
    // their sums lie far inside the extended exponent range: no extended denormal or
    // overflow arises on the fast paths.
    struct TFinite {
        bool Negative;
        std::uint64_t Significand;
        int Exponent;
    };

    static bool IsNormal(std::uint64_t doubleBits) {
        return ((doubleBits >> 52) & 0x7FF) - 1 < 0x7FE; // exponent field neither 0 nor 2047
    }
    // kept rounded to nearest even by the 64 bits below it, `rest`; 0 if it carries out.
    static std::uint64_t RoundedToNearestEven(std::uint64_t kept, std::uint64_t rest);
    // The fast paths are straight-line code for the common case: every step notes in `rare`
    // whether it has left it (a zero, denormal, infinite or NaN operand, two operands 2^64
    // apart, a cancellation of 64 bits, a carry out of 64 bits, a result outside a double's
    // normals); the caller then takes the plain operations instead, and the rest of the
    // fast path's result is discarded. The only choices on the data are the product's
    // shift of 0 or 1 and which operand of a sum is the larger, both steady along a trace.
    static TFinite FastDouble(std::uint64_t bits, bool& rare);
    static TFinite FastProduct(std::uint64_t aBits, std::uint64_t bBits, bool negative, bool& rare);
    // p + c, p a fast-path value, c a double (a zero too), rounded to 64 bits.
    static TFinite FastSum(TFinite p, std::uint64_t cBits, bool& rare);
    static double FastRoundToDouble(TFinite x, bool& rare);

    // The fused steps for operands outside the common case: the plain operations, in the
    // x87's order.
    static double SlowSumOfProductToDouble(double a, double b, double c);
    static double SlowDifferenceOfProductToDouble(double c, double a, double b);

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// The fused steps take over where the software tick's exact double arithmetic cannot tell
// (core/ErrorFreeSteps.h); inline (always: a call would pass the intermediate values through
// memory).

[[gnu::always_inline]] inline TSoftExtended::TFinite TSoftExtended::FastDouble(std::uint64_t bits,
                                                                               bool& rare) {
    rare |= !IsNormal(bits);
    return {(bits >> 63) != 0, (bits << 11) | (std::uint64_t{1} << 63),
            static_cast<int>((bits >> 52) & 0x7FF) - 1086};
}

[[gnu::always_inline]] inline std::uint64_t
TSoftExtended::RoundedToNearestEven(std::uint64_t kept, std::uint64_t rest) {
    // rest > 2^63, or rest = 2^63 with kept odd, exactly when rest + 2^63 - 1 + (kept & 1)
    // carries out of 64 bits.
    unsigned long long sum = 0;
    const bool carry =
        __builtin_uaddll_overflow(rest, ((std::uint64_t{1} << 63) - 1) + (kept & 1), &sum);
    return kept + static_cast<std::uint64_t>(carry);
}

[[gnu::always_inline]] inline TSoftExtended::TFinite
TSoftExtended::FastProduct(std::uint64_t aBits, std::uint64_t bBits, bool negative, bool& rare) {
    const TFinite a = FastDouble(aBits, rare);
    const TFinite b = FastDouble(bBits, rare);
    // The significands with their top bits at bit 63: the exact product, in [2^126, 2^128),
    // is normalised by a shift of 0 or 1 and rounded to its top 64 bits, the x87's product.
    const TUint128 exact = TUint128{a.Significand} * b.Significand;
    const auto high = static_cast<std::uint64_t>(exact >> 64);
    const auto low = static_cast<std::uint64_t>(exact);
    const std::uint64_t top = high >> 63;
    const std::uint64_t kept = top != 0 ? high : (high << 1) | (low >> 63);
    const std::uint64_t rest = top != 0 ? low : low << 1;
    const std::uint64_t product = RoundedToNearestEven(kept, rest);
    rare |= product == 0; // the rounding carried out of 64 bits
    return {negative, product, a.Exponent + b.Exponent + 63 + static_cast<int>(top)};
}

[[gnu::always_inline]] inline TSoftExtended::TFinite
TSoftExtended::FastSum(TFinite p, std::uint64_t cBits, bool& rare) {
    // A zero c adds nothing: its significand 0, its exponent below any other, and p + 0 is p.
    const bool cZero = (cBits << 1) == 0;
    bool cRare = false;
    TFinite c = FastDouble(cBits, cRare);
    rare |= cRare && !cZero;
    c.Significand = cZero ? 0 : c.Significand;
    c.Exponent = cZero ? -0x100000 : c.Exponent;
    // The larger magnitude, compared as exponent then significand in one 128-bit comparison.
    __extension__ using TInt128 = __int128;
    const bool pLarger = ((TInt128{p.Exponent} << 64) | p.Significand) >=
                         ((TInt128{c.Exponent} << 64) | c.Significand);
    // Chosen by the compiler's conditional moves or a branch: which operand is the larger
    // stays the same for long stretches of a moving trace, so a branch is well predicted.
    const std::uint64_t larger = pLarger ? p.Significand : c.Significand;
    const std::uint64_t smaller = pLarger ? c.Significand : p.Significand;
    const int largerExponent = pLarger ? p.Exponent : c.Exponent;
    const int gap = p.Exponent - c.Exponent;
    const int distance = pLarger ? gap : -gap;
    const bool negative = pLarger ? p.Negative : c.Negative;
    rare |= distance >= 64 && !cZero;
    const int shift = distance & 63;
    // Exact in 128 bits, as two words: the larger with its top bit at bit 126 (a bit spare
    // for the carry), the smaller shifted right by the distance of the top bits, under 64:
    // it loses none of its bits. A difference adds the smaller's complement and 1, the 1 in
    // the larger's low word, whose bits below 63 are zeros.
    const auto subtract = static_cast<std::uint64_t>(p.Negative != c.Negative);
    const std::uint64_t mask = 0 - subtract;
    const std::uint64_t alignedHigh = ((smaller >> 1) >> shift) ^ mask;
    const std::uint64_t alignedLow = (smaller << (63 - shift)) ^ mask;
    unsigned long long low = 0;
    const bool carry = __builtin_uaddll_overflow((larger << 63) | subtract, alignedLow, &low);
    const std::uint64_t high = (larger >> 1) + alignedHigh + static_cast<std::uint64_t>(carry);
    rare |= high == 0; // a cancellation of 64 bits or more, or to zero
    // high | 1: the same count for any non-zero high, and defined for the rare zero.
    const int normalise = __builtin_clzll(high | 1);
    const std::uint64_t kept = (high << normalise) | ((low >> 1) >> (63 - normalise));
    const std::uint64_t rounded = RoundedToNearestEven(kept, low << normalise);
    rare |= rounded == 0; // carried out of 64 bits
    return {negative, rounded, largerExponent + 1 - normalise};
}

[[gnu::always_inline]] inline double TSoftExtended::FastRoundToDouble(TFinite x, bool& rare) {
    const int biased = x.Exponent + 63 + 1023; // a double's biased exponent for the top bit
    const std::uint64_t kept = x.Significand >> 11;
    // The dropped 11 bits plus 2^10 - 1 plus kept's lowest bit carry into bit 11 exactly when
    // they round the kept bits up (to nearest, ties to even).
    const std::uint64_t rounded = kept + (((x.Significand & 0x7FF) + 0x3FF + (kept & 1)) >> 11);
    // Bit 52 adds the one that (biased - 1) lacks, and a carry out of the 53 bits one more.
    rare |= static_cast<unsigned>(biased - 1) >= 2046U;
    const std::uint64_t magnitude = rounded + (static_cast<std::uint64_t>(biased - 1) << 52);
    rare |= magnitude >= (std::uint64_t{0x7FF} << 52); // rounded up to infinity
    return BitCast<double>((static_cast<std::uint64_t>(x.Negative) << 63) | magnitude);
}

[[gnu::always_inline]] inline double TSoftExtended::FastSumOfProductToDouble(double a, double b,
                                                                             double c, bool& rare) {
    const auto aBits = BitCast<std::uint64_t>(a);
    const auto bBits = BitCast<std::uint64_t>(b);
    return FastRoundToDouble(FastSum(FastProduct(aBits, bBits, ((aBits ^ bBits) >> 63) != 0, rare),
                                     BitCast<std::uint64_t>(c), rare),
                             rare);
}

[[gnu::always_inline]] inline double
TSoftExtended::FastDifferenceOfProductToDouble(double c, double a, double b, bool& rare) {
    // c - p is c + (-p): negation is exact and rounding to nearest is symmetric.
    const auto aBits = BitCast<std::uint64_t>(a);
    const auto bBits = BitCast<std::uint64_t>(b);
    return FastRoundToDouble(FastSum(FastProduct(aBits, bBits, ((aBits ^ bBits) >> 63) == 0, rare),
                                     BitCast<std::uint64_t>(c), rare),
                             rare);
}

[[gnu::always_inline]] inline double TSoftExtended::FastSumToDouble(double a, double b,
                                                                    bool& rare) {
    return FastRoundToDouble(
        FastSum(FastDouble(BitCast<std::uint64_t>(b), rare), BitCast<std::uint64_t>(a), rare),
        rare);
}

[[gnu::always_inline]] inline double TSoftExtended::SumOfProductToDouble(double a, double b,
                                                                         double c) {
    bool rare = false;
    const double result = FastSumOfProductToDouble(a, b, c, rare);
    return rare ? SlowSumOfProductToDouble(a, b, c) : result;
}

[[gnu::always_inline]] inline double TSoftExtended::DifferenceOfProductToDouble(double c, double a,
                                                                                double b) {
    bool rare = false;
    const double result = FastDifferenceOfProductToDouble(c, a, b, rare);
    return rare ? SlowDifferenceOfProductToDouble(c, a, b) : result;
}

[[gnu::always_inline]] inline double TSoftExtended::SumToDouble(double a, double b) {
    bool rare = false;
    const double result = FastSumToDouble(a, b, rare);
    // b loaded and a taken from memory, as the compiled x87 tick adds them: only a signalling
    // NaN can tell the order.
    return rare ? static_cast<double>(TSoftExtended(b) + a) : result;
}

[[gnu::always_inline]] inline bool TSoftExtended::FastTruncateSumToInt32(double a, double b,
                                                                         double c,
                                                                         std::int32_t& truncated,
                                                                         bool& rare) {
    const TFinite sum = FastSum(
        FastSum(FastDouble(BitCast<std::uint64_t>(a), rare), BitCast<std::uint64_t>(b), rare),
        BitCast<std::uint64_t>(c), rare);
    // |sum| = Significand * 2^Exponent with the top bit set: 2^63 or more from exponent 0
    // on, and below 2^-64 (a shift of 64 or more) it truncates to 0.
    const int shift = std::min(-sum.Exponent, 64);
    const std::uint64_t magnitude = shift <= 0    ? ~std::uint64_t{0}
                                    : shift == 64 ? 0
                                                  : sum.Significand >> shift;
    // Through uint32_t: -2^31 has no positive counterpart in int32_t.
    const auto low = static_cast<std::uint32_t>(magnitude);
    truncated = static_cast<std::int32_t>(sum.Negative ? 0U - low : low);
    return magnitude <= (sum.Negative ? 0x80000000U : 0x7FFFFFFFU);
}

[[gnu::always_inline]] inline bool TSoftExtended::TruncateSumToInt32(double a, double b, double c,
                                                                     std::int32_t& truncated) {
    bool rare = false;
    std::int32_t fast = 0;
    const bool fits = FastTruncateSumToInt32(a, b, c, fast, rare);
    if (rare) {
        return (TSoftExtended(a) + b + c).TruncateToInt32(truncated);
    }
    truncated = fast; // unspecified when it does not fit
    return fits;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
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
// itself made quiet; of two NaNs the one with the larger significand wins (the positive one on a tie).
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

private:
    __extension__ using TUint128 = unsigned __int128;

    // The fused steps for operands that are not all finite and normal (c may be a zero):
    // the plain operations, in the x87's order.
    static double SlowSumOfProductToDouble(double a, double b, double c);
    static double SlowDifferenceOfProductToDouble(double c, double a, double b);
    // (-1)^negative * significand * 2^exponent, the significand's top bit set, rounded to a
    // double as the x87 stores it.
    static double RoundToDouble(bool negative, std::uint64_t significand, int exponent);
    // double(sign * |a * b| rounded to 64 bits, + c), for finite normal a and b and a
    // finite normal or zero c.
    static double FusedNormal(std::uint64_t aBits, std::uint64_t bBits, std::uint64_t cBits,
                              bool negative);

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

// The fused steps are the software tick's whole arithmetic, so they are inline, with the
// common case (finite normal operands) in integer arithmetic of its own.
namespace SoftExtendedDetail {
// Whether the double's exponent field is neither 0 (zero, denormal) nor 2047 (inf, NaN).
inline bool IsNormal(std::uint64_t bits) {
    return ((bits >> 52) & 0x7FF) - 1 < 0x7FE;
}
inline bool IsNormalOrZero(std::uint64_t bits) {
    return IsNormal(bits) || (bits << 1) == 0;
}
} // namespace SoftExtendedDetail

inline double TSoftExtended::RoundToDouble(bool negative, std::uint64_t significand,
                                           int exponent) {
    const std::uint64_t sign = std::uint64_t{negative} << 63;
    // The top bit has weight 2^(exponent + 63); a double's biased exponent for it:
    int biased = exponent + 63 + 1023;
    constexpr std::uint64_t InfinityBits = std::uint64_t{0x7FF} << 52;
    if (biased > 2046) {
        return std::bit_cast<double>(sign | InfinityBits);
    }
    int drop = 11;
    if (biased < 1) {
        drop += 1 - biased; // a double denormal keeps the bits from 2^-1074 up
        biased = 0;
        if (drop > 64) {
            return std::bit_cast<double>(sign); // below half the smallest denormal
        }
    }
    std::uint64_t kept = drop == 64 ? 0 : significand >> drop;
    const std::uint64_t rest =
        drop == 64 ? significand : significand & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept; // a carry out of the 53 bits (a denormal's into bit 52) raises the exponent
    }
    // A normal's bit 52 adds the one that (biased - 1) lacks; a denormal's field is 0.
    const std::uint64_t magnitude =
        biased == 0 ? kept : kept + (static_cast<std::uint64_t>(biased - 1) << 52);
    return std::bit_cast<double>(sign | (magnitude >= InfinityBits ? InfinityBits : magnitude));
}

inline double TSoftExtended::FusedNormal(std::uint64_t aBits, std::uint64_t bBits,
                                         std::uint64_t cBits, bool negative) {
    constexpr std::uint64_t Fraction = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t Hidden = std::uint64_t{1} << 52;
    // The product of two 53-bit significands, exact in 105 or 106 bits, rounded to its top
    // 64 (to nearest, ties to even): the x87's product. Two doubles' product lies far inside
    // the extended exponent range, so no denormal or overflow arises in extended precision.
    const TUint128 exact = TUint128{(aBits & Fraction) | Hidden} * ((bBits & Fraction) | Hidden);
    const int drop = 41 + static_cast<int>(exact >> 105);
    auto product = static_cast<std::uint64_t>(exact >> drop);
    const auto rest = static_cast<std::uint64_t>(exact) & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    int productExponent =
        static_cast<int>((aBits >> 52) & 0x7FF) + static_cast<int>((bBits >> 52) & 0x7FF) - 2150 +
        drop;
    if (rest > half || (rest == half && (product & 1) != 0)) {
        if (++product == 0) {
            product = std::uint64_t{1} << 63;
            ++productExponent;
        }
    }
    if ((cBits << 1) == 0) {
        return RoundToDouble(negative, product, productExponent); // p + 0 is p
    }
    // The sum, exact, in 128 bits: each operand with its top bit at bit 126 (a bit spare for
    // the carry), the smaller one shifted right by the distance of the top bits. Bits shifted
    // out (only when the smaller lies 2^63 below) become a sticky bit 0: the difference then
    // needs at most one bit of normalisation, so the sticky bit lies far below the rounding
    // position and decides just what the lost bits would.
    const bool cNegative = (cBits >> 63) != 0;
    const TUint128 productBits = TUint128{product} << 63;
    const TUint128 cSignificandBits = TUint128{(cBits & Fraction) | Hidden} << 74;
    const int productTop = productExponent + 63;
    const int cTop = static_cast<int>((cBits >> 52) & 0x7FF) - 1075 + 52;
    const bool productLarger =
        productTop > cTop || (productTop == cTop && productBits >= cSignificandBits);
    TUint128 larger = productLarger ? productBits : cSignificandBits;
    TUint128 smaller = productLarger ? cSignificandBits : productBits;
    const int distance = productLarger ? productTop - cTop : cTop - productTop;
    const bool largerNegative = productLarger ? negative : cNegative;
    if (distance >= 127) {
        smaller = 1;
    } else if (distance > 0) {
        const bool lost = (smaller & ((TUint128{1} << distance) - 1)) != 0;
        smaller = (smaller >> distance) | static_cast<TUint128>(lost);
    }
    TUint128 sum = negative == cNegative ? larger + smaller : larger - smaller;
    if (sum == 0) {
        return 0.0; // an exact zero difference is +0 when rounding to nearest
    }
    const auto high = static_cast<std::uint64_t>(sum >> 64);
    const int shift = high != 0 ? std::countl_zero(high)
                                : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    sum <<= shift;
    // Rounded to the x87's 64 bits, then to a double: the two roundings the x87 makes.
    auto rounded = static_cast<std::uint64_t>(sum >> 64);
    const auto low = static_cast<std::uint64_t>(sum);
    int sumExponent = (productLarger ? productTop : cTop) - 126 - shift + 64;
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    if (low > Half || (low == Half && (rounded & 1) != 0)) {
        if (++rounded == 0) {
            rounded = Half;
            ++sumExponent;
        }
    }
    return RoundToDouble(largerNegative, rounded, sumExponent);
}

inline double TSoftExtended::SumOfProductToDouble(double a, double b, double c) {
    using namespace SoftExtendedDetail;
    const auto aBits = std::bit_cast<std::uint64_t>(a);
    const auto bBits = std::bit_cast<std::uint64_t>(b);
    const auto cBits = std::bit_cast<std::uint64_t>(c);
    if (IsNormal(aBits) && IsNormal(bBits) && IsNormalOrZero(cBits)) {
        return FusedNormal(aBits, bBits, cBits, ((aBits ^ bBits) >> 63) != 0);
    }
    return SlowSumOfProductToDouble(a, b, c);
}

inline double TSoftExtended::DifferenceOfProductToDouble(double c, double a, double b) {
    // c - p is c + (-p): negation is exact and rounding to nearest is symmetric.
    using namespace SoftExtendedDetail;
    const auto aBits = std::bit_cast<std::uint64_t>(a);
    const auto bBits = std::bit_cast<std::uint64_t>(b);
    const auto cBits = std::bit_cast<std::uint64_t>(c);
    if (IsNormal(aBits) && IsNormal(bBits) && IsNormalOrZero(cBits)) {
        return FusedNormal(aBits, bBits, cBits, ((aBits ^ bBits) >> 63) == 0);
    }
    return SlowDifferenceOfProductToDouble(c, a, b);
}

// SPDX-License-Identifier: MIT
#include "core/SoftExtended.h"

#include "core/BitCast.h"

#include <utility>

namespace {

__extension__ using TUint128 = unsigned __int128;

constexpr int ExponentBias = 16383;
constexpr std::uint16_t MaxExponent = 0x7FFF; // infinities and NaNs
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// The x87's default NaN ("real indefinite"), the result of every invalid operation.
constexpr TSoftExtended DefaultNaN = TSoftExtended::FromBits(0xFFFF, IntegerBit | QuietBit);

// A finite non-zero value as sign * Significand * 2^Exponent, the significand's top bit set
// (a denormal's shifted up to it, its exponent lowered to match).
struct TUnpacked {
    bool Negative;
    int Exponent;
    std::uint64_t Significand;
};

bool IsNaN(TSoftExtended x) {
    return (x.SignAndExponent() & MaxExponent) == MaxExponent && (x.Significand() << 1) != 0;
}

bool IsInfinity(TSoftExtended x) {
    return (x.SignAndExponent() & MaxExponent) == MaxExponent && (x.Significand() << 1) == 0;
}

bool IsZero(TSoftExtended x) {
    return (x.SignAndExponent() & MaxExponent) == 0 && x.Significand() == 0;
}

bool IsNegative(TSoftExtended x) {
    return (x.SignAndExponent() & 0x8000U) != 0;
}

TSoftExtended Quiet(TSoftExtended nan) {
    return TSoftExtended::FromBits(nan.SignAndExponent(), nan.Significand() | QuietBit);
}

// An operand as the x87 sees it: a double operand from memory is quiet once loaded, but a
// signalling one still loses to a quiet NaN in the same operation.
struct TOperand {
    TSoftExtended Value;
    bool Signalling;
};

TOperand Operand(TSoftExtended x) {
    return {x, IsNaN(x) && (x.Significand() & QuietBit) == 0};
}

TOperand Operand(double x) {
    const auto bits = BitCast<std::uint64_t>(x);
    const bool nan = (bits & ~(std::uint64_t{1} << 63)) > (std::uint64_t{0x7FF} << 52);
    return {TSoftExtended(x), nan && (bits & (std::uint64_t{1} << 51)) == 0};
}

// The x87's result for an operation with a NaN operand (at least one of a, b is a NaN): a
// signalling NaN beside a quiet one loses to it; otherwise the larger significand wins, the
// positive one on a tie. Either way the result is quiet.
TSoftExtended PropagatedNaN(TOperand a, TOperand b) {
    const bool aNaN = IsNaN(a.Value);
    const bool bNaN = IsNaN(b.Value);
    if (aNaN && bNaN) {
        if (a.Signalling != b.Signalling) {
            return Quiet(a.Signalling ? b.Value : a.Value);
        }
        const std::uint64_t aSignificand = a.Value.Significand() | QuietBit;
        const std::uint64_t bSignificand = b.Value.Significand() | QuietBit;
        if (aSignificand != bSignificand) {
            return Quiet(bSignificand > aSignificand ? b.Value : a.Value);
        }
        return Quiet(IsNegative(a.Value) ? b.Value : a.Value);
    }
    return Quiet(aNaN ? a.Value : b.Value);
}

TSoftExtended Infinity(bool negative) {
    return TSoftExtended::FromBits(negative ? 0xFFFF : MaxExponent, IntegerBit);
}

TSoftExtended Zero(bool negative) {
    return TSoftExtended::FromBits(negative ? 0x8000 : 0, 0);
}

// (-1)^negative * significand * 2^exponent, the significand's top bit set, rounded to a
// double as the x87 stores it: to nearest even, to a double's denormals, and to infinity.
double RoundToDouble(bool negative, std::uint64_t significand, int exponent) {
    const std::uint64_t sign = static_cast<std::uint64_t>(negative) << 63;
    constexpr std::uint64_t InfinityBits = std::uint64_t{0x7FF} << 52;
    int biased = exponent + 63 + 1023; // a double's biased exponent for the top bit
    if (biased > 2046) {
        return BitCast<double>(sign | InfinityBits);
    }
    int drop = 11;
    if (biased < 1) {
        drop += 1 - biased; // a double denormal keeps the bits from 2^-1074 up
        biased = 0;
        if (drop > 64) {
            return BitCast<double>(sign); // below half the smallest denormal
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
    return BitCast<double>(sign | (magnitude >= InfinityBits ? InfinityBits : magnitude));
}

TUnpacked Unpack(TSoftExtended x) {
    const int biased = x.SignAndExponent() & MaxExponent;
    TUnpacked unpacked{IsNegative(x), 0, x.Significand()};
    // A denormal has the exponent of the smallest normal number, without the integer bit.
    const int shift = std::countl_zero(unpacked.Significand);
    unpacked.Significand <<= shift;
    unpacked.Exponent = (biased == 0 ? 1 : biased) - ExponentBias - 63 - shift;
    return unpacked;
}

// sign * significand * 2^exponent, the significand's top bit set and `sticky` standing for
// anything non-zero below it, rounded to the x87's 64 bits (to nearest, ties to even), with
// its denormals and its overflow to infinity.
TSoftExtended RoundToExtended(bool negative, int exponent, TUint128 significand) {
    // The biased exponent of the result before rounding: the top bit has weight
    // 2^(exponent + 127), a normal number's integer bit 2^(biased - 16383).
    int biased = exponent + 127 + ExponentBias;
    // A result below the smallest normal keeps fewer bits: the denormal's integer bit stands
    // for 2^-16382 at the exponent field 0. The shift drops them all from 2^-16446 down.
    int drop = 64;
    if (biased < 1) {
        drop += 1 - biased;
        biased = 0;
        if (drop > 128) {
            return Zero(negative); // below half the smallest denormal
        }
    }
    std::uint64_t kept = drop >= 128 ? 0 : static_cast<std::uint64_t>(significand >> drop);
    const TUint128 rest = drop >= 128 ? significand : significand & ((TUint128{1} << drop) - 1);
    const TUint128 half = TUint128{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) { // a normal significand carried out of its 64 bits
            kept = IntegerBit;
            ++biased;
        } else if (biased == 0 && kept == IntegerBit) {
            biased = 1; // a denormal rounded up to the smallest normal number
        }
    }
    if (biased >= MaxExponent) {
        return Infinity(negative);
    }
    if (kept == 0) {
        return Zero(negative);
    }
    return TSoftExtended::FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased),
                                   kept);
}

// The sum of two finite non-zero values, rounded.
TSoftExtended AddFinite(TUnpacked a, TUnpacked b) {
    if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
        std::swap(a, b);
    }
    // The larger magnitude a with its top bit at bit 126 of 128, leaving a bit for the carry;
    // b aligned to it. Bits of b shifted out are kept as a sticky bit 0: they are lost only
    // when b lies 2^63 times below a, so a difference needs at most one bit of normalisation
    // and the sticky bit stays far below the rounding position, where it decides just what
    // the lost bits would.
    const TUint128 aBits = TUint128{a.Significand} << 63;
    const int distance = a.Exponent - b.Exponent;
    TUint128 bBits = TUint128{b.Significand} << 63;
    if (distance >= 127) {
        bBits = 1;
    } else if (distance > 0) {
        const bool lost = (bBits & ((TUint128{1} << distance) - 1)) != 0;
        bBits = (bBits >> distance) | static_cast<TUint128>(lost);
    }
    const TUint128 sum = a.Negative == b.Negative ? aBits + bBits : aBits - bBits;
    if (sum == 0) {
        return Zero(false); // an exact zero difference is +0 when rounding to nearest
    }
    const auto high = static_cast<std::uint64_t>(sum >> 64);
    const int shift =
        high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
    return RoundToExtended(a.Negative, a.Exponent - 63 - shift, sum << shift);
}

TSoftExtended Add(TOperand operandA, TOperand operandB) {
    const TSoftExtended a = operandA.Value;
    const TSoftExtended b = operandB.Value;
    if (IsNaN(a) || IsNaN(b)) {
        return PropagatedNaN(operandA, operandB);
    }
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsInfinity(a) && IsInfinity(b) && IsNegative(a) != IsNegative(b)) {
            return DefaultNaN;
        }
        return IsInfinity(a) ? a : b;
    }
    if (IsZero(a) || IsZero(b)) {
        if (IsZero(a) && IsZero(b)) {
            return Zero(IsNegative(a) && IsNegative(b));
        }
        return IsZero(a) ? b : a;
    }
    return AddFinite(Unpack(a), Unpack(b));
}

// a + (-b), but a NaN b keeps its sign, as the x87's subtraction keeps it.
TSoftExtended Subtract(TOperand a, TOperand b) {
    return Add(a, {IsNaN(b.Value) ? b.Value : -b.Value, b.Signalling});
}

TSoftExtended Multiply(TOperand operandA, TOperand operandB) {
    const TSoftExtended a = operandA.Value;
    const TSoftExtended b = operandB.Value;
    if (IsNaN(a) || IsNaN(b)) {
        return PropagatedNaN(operandA, operandB);
    }
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsZero(a) || IsZero(b)) {
            return DefaultNaN;
        }
        return Infinity(negative);
    }
    if (IsZero(a) || IsZero(b)) {
        return Zero(negative);
    }
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    // Exact: two 64-bit significands make at most 128 bits, the top one at bit 127 or 126.
    TUint128 product = TUint128{x.Significand} * y.Significand;
    int exponent = x.Exponent + y.Exponent;
    if ((product >> 127) == 0) {
        product <<= 1;
        --exponent;
    }
    return RoundToExtended(negative, exponent, product);
}

} // namespace

TSoftExtended::TSoftExtended(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000U);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        // An infinity, or a NaN with its payload and the quiet bit set.
        significand_ = IntegerBit | (fraction << 11) | (fraction != 0 ? QuietBit : 0);
        signAndExponent_ = static_cast<std::uint16_t>(sign | MaxExponent);
    } else if (biased == 0 && fraction == 0) {
        signAndExponent_ = sign;
    } else {
        // Every double, a denormal too, is a normal extended number.
        const int shift = biased == 0 ? std::countl_zero(fraction) : 11;
        significand_ = (biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52)) << shift;
        const int exponent = (biased == 0 ? 1 : biased) - 1023 + 11 - shift + ExponentBias;
        signAndExponent_ = static_cast<std::uint16_t>(sign | exponent);
    }
}

TSoftExtended::operator double() const {
    const std::uint64_t sign = static_cast<std::uint64_t>(IsNegative(*this)) << 63;
    if (IsNaN(*this)) {
        // The payload's top 52 bits, made quiet.
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52) |
                               ((significand_ & ~IntegerBit) >> 11) | (std::uint64_t{1} << 51));
    }
    if (IsInfinity(*this)) {
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
    }
    if (IsZero(*this)) {
        return BitCast<double>(sign);
    }
    const TUnpacked x = Unpack(*this);
    return RoundToDouble(x.Negative, x.Significand, x.Exponent);
}

// The x87's order: the product's first operand loaded, the second and the sum's double taken
// from memory.

double TSoftExtended::SlowSumOfProductToDouble(double a, double b, double c) {
    return static_cast<double>(TSoftExtended(a) * b + c);
}

double TSoftExtended::SlowDifferenceOfProductToDouble(double c, double a, double b) {
    return static_cast<double>(c - TSoftExtended(a) * b);
}

bool TSoftExtended::TruncateToInt32(std::int32_t& truncated) const {
    // A finite value is (-1)^sign * m * 2^(e - 16446) (a denormal lies below 2^-16382), so its
    // magnitude truncates to m >> (16446 - e), exactly. With e >= 16415 the magnitude is
    // 2^32 or more, or not finite: no 32-bit integer truncates it.
    const int exponent = signAndExponent_ & MaxExponent;
    if (exponent >= 16415) {
        return false;
    }
    const int shift = 16446 - exponent; // at least 32
    const std::uint64_t magnitude = shift >= 64 ? 0 : significand_ >> shift;
    const bool negative = IsNegative(*this);
    if (magnitude > (negative ? 0x80000000U : 0x7FFFFFFFU)) {
        return false;
    }
    // Through uint32_t: -2^31 has no positive counterpart in int32_t.
    const auto low = static_cast<std::uint32_t>(magnitude);
    truncated = static_cast<std::int32_t>(negative ? 0U - low : low);
    return true;
}

TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
    return Add(Operand(a), Operand(b));
}
TSoftExtended operator+(TSoftExtended a, double b) {
    return Add(Operand(a), Operand(b));
}
TSoftExtended operator+(double a, TSoftExtended b) {
    return Add(Operand(a), Operand(b));
}
TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
    return Subtract(Operand(a), Operand(b));
}
TSoftExtended operator-(TSoftExtended a, double b) {
    return Subtract(Operand(a), Operand(b));
}
TSoftExtended operator-(double a, TSoftExtended b) {
    return Subtract(Operand(a), Operand(b));
}
TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
    return Multiply(Operand(a), Operand(b));
}
TSoftExtended operator*(TSoftExtended a, double b) {
    return Multiply(Operand(a), Operand(b));
}
TSoftExtended operator*(double a, TSoftExtended b) {
    return Multiply(Operand(a), Operand(b));
}

TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b)) {
        return PropagatedNaN(Operand(a), Operand(b));
    }
    const bool negative = IsNegative(a) != IsNegative(b);
    if ((IsInfinity(a) && IsInfinity(b)) || (IsZero(a) && IsZero(b))) {
        return DefaultNaN;
    }
    if (IsInfinity(a) || IsZero(b)) {
        return Infinity(negative);
    }
    if (IsInfinity(b) || IsZero(a)) {
        return Zero(negative);
    }
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    // Long division of the significands, 64 bits a step: the quotient's whole part (0 or 1)
    // and two words of its fraction, the remainder left standing for the bits below them.
    // The quotient lies in (1/2, 2), so 128 bits from its leading one are all known, and a
    // sticky bit 0 decides the rounding as the remainder would.
    const std::uint64_t whole = x.Significand >= y.Significand ? 1 : 0;
    const std::uint64_t remainder = x.Significand - whole * y.Significand;
    const TUint128 first = (TUint128{remainder} << 64) / y.Significand;
    const TUint128 afterFirst = (TUint128{remainder} << 64) % y.Significand;
    const TUint128 second = (afterFirst << 64) / y.Significand;
    const bool rest = (afterFirst << 64) % y.Significand != 0;
    // quotient = (whole * 2^128 + first * 2^64 + second) * 2^-128
    TUint128 significand = (first << 64) | second;
    int exponent = x.Exponent - y.Exponent - 128;
    bool sticky = rest;
    if (whole != 0) {
        sticky = sticky || (significand & 1) != 0;
        significand = (TUint128{1} << 127) | (significand >> 1);
        ++exponent;
    }
    return RoundToExtended(negative, exponent, significand | static_cast<TUint128>(sticky));
}

bool operator==(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b)) {
        return false;
    }
    return (IsZero(a) && IsZero(b)) ||
           (a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand());
}

bool operator<(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b) || (IsZero(a) && IsZero(b))) {
        return false;
    }
    // Canonical encodings order by their magnitude bits: exponent field, then significand.
    const auto magnitude = [](TSoftExtended x) {
        return (TUint128{static_cast<std::uint16_t>(x.SignAndExponent() & MaxExponent)} << 64) |
               x.Significand();
    };
    if (IsNegative(a) != IsNegative(b)) {
        return IsNegative(a);
    }
    return IsNegative(a) ? magnitude(b) < magnitude(a) : magnitude(a) < magnitude(b);
}

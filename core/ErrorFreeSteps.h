// SPDX-License-Identifier: MIT
#pragma once

#include "core/DoubleLanes.h"

#include <cstdint>

namespace Oscillator {

// The model's steps with the x87's roundings, double(round64(round64(a * b) + c)) and
// double(round64(a + b)), by exact transformations in double arithmetic, two lanes at once.
// They hold wherever the operands lie in the ranges below and no value sits on a binade's
// edge; elsewhere `Rare` marks the lane, and the caller takes TSoftExtended's steps instead.
//
// For a * b + c:
// 1. a * b = ph + pl exactly (Dekker: a and b split into halves of 26 bits), for |a| and |b|
//    in [2^-400, 2^400], where no partial product underflows or overflows.
// 2. The x87's product round64(a * b) is ph + q, q being pl rounded, ties to even, to the
//    64-bit grid of ph's binade: ph is an even multiple of that grid, and a * b lies in ph's
//    binade unless ph is a power of two (then Rare). q = (pl + G) - G with G 1.5 * 2^52
//    grid steps: the addition rounds pl to the grid.
// 3. S = ph + q + c exactly as rh + rl: (sh, sl) = c + ph, t = sl + q (Rare unless exact),
//    (rh, rl) = sh + t, by Knuth's two-sum. rh is S rounded to a double, at least 2^-864 or
//    zero: S is a multiple of 2^-864 with |c| up to 2^900.
// 4. The x87's sum round64(S) is rh + (rl rounded to rh's 64-bit grid), as in 2 (rh not a
//    power of two, nor zero: Rare), and the FPU rounds rh + that to a double just as the x87
//    stores it: the double rounding, tie for tie.
class TErrorFreeSteps {
public:
    TLanes SumOfProduct(TLanes a, TLanes b, TLanes c) {
        // Dekker's splitting: high holds a's top 26 bits, and low the rest, exactly.
        const auto split = [](TLanes x, TLanes& high, TLanes& low) {
            const TLanes scaled = x * SplitFactor;
            high = scaled - (scaled - x);
            low = x - high;
        };
        TLanes aHigh{}, aLow{}, bHigh{}, bLow{};
        split(a, aHigh, aLow);
        split(b, bHigh, bLow);
        const TLanes ph = a * b;
        const TLanes pl = (((aHigh * bHigh - ph) + aHigh * bLow) + aLow * bHigh) + aLow * bLow;
        const TLanes q = RoundedToGridOf(ph, pl);
        const TTwoSum s = TwoSum(c, ph);
        const TTwoSum t = TwoSum(s.Low, q);
        rare_ |= ~(InRange(a) & InRange(b) & (Magnitude(c) <= 0x1p900)) | IsPowerOfTwo(ph) |
                 (t.Low != 0);
        return DoubleOfExtendedSum(TwoSum(s.High, t.High));
    }
    TLanes DifferenceOfProduct(TLanes c, TLanes a, TLanes b) { return SumOfProduct(-a, b, c); }
    // a + b exactly is rh + rl at once; step 4, with rh kept far from underflow.
    TLanes Sum(TLanes a, TLanes b) {
        const TTwoSum r = TwoSum(a, b);
        rare_ |= ~((Magnitude(a) <= 0x1p900) & (Magnitude(b) <= 0x1p900) &
                   (Magnitude(r.High) >= 0x1p-900));
        return DoubleOfExtendedSum(r);
    }
    bool IsRare() const { return AnyLane(rare_); }

    // The pixel's sums a + b + c in double, `w`, and whether they truncate toward zero just
    // as the x87's round64(round64(a + b) + c) do. With |a + b| below 2^29 and |w| below
    // 2^28, w lies within 2^-23 of the exact sum and the x87's within 2^-34, so all three
    // truncate alike where w is 2^-20 or more from an integer.
    static bool SumTruncatesAlike(TLanes a, TLanes b, TLanes c, TLanes& w) {
        constexpr double Rounder = 0x1.8p52; // w + Rounder keeps w's nearest integer
        const TLanes ab = a + b;
        w = ab + c;
        const TLanes nearest = (w + Rounder) - Rounder;
        return !AnyLane(~((Magnitude(ab) < 0x1p29) & (Magnitude(w) < 0x1p28) &
                          (Magnitude(w - nearest) >= 0x1p-20)));
    }

private:
    static constexpr double SplitFactor = 0x1p27 + 1;
    static constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t ExponentField = std::uint64_t{0x7FF} << 52;

    struct TTwoSum {
        TLanes High, Low; // High = a + b rounded, Low = what it lost, exactly
    };
    static TTwoSum TwoSum(TLanes a, TLanes b) {
        const TLanes sum = a + b;
        const TLanes bPart = sum - a;
        return {sum, (a - (sum - bPart)) + (b - bPart)};
    }
    static TLanes Magnitude(TLanes x) { return FromBits(Bits(x) & ~SignBit); }
    static TLaneMask InRange(TLanes x) {
        const TLanes magnitude = Magnitude(x);
        return (magnitude >= 0x1p-400) & (magnitude <= 0x1p400);
    }
    // Zero too: x equals its sign and exponent alone.
    static TLaneMask IsPowerOfTwo(TLanes x) {
        return x == FromBits(Bits(x) & (SignBit | ExponentField));
    }
    // `low`, below half a unit in the last place of the double `high`, rounded to nearest
    // even on the 64-bit grid of high's binade, 2^-63 of its leading bit: G is that grid
    // step times 1.5 * 2^52, so the sum low + G keeps no bit below the step.
    static TLanes RoundedToGridOf(TLanes high, TLanes low) {
        const TLanes g = FromBits(((Bits(high) & ExponentField) - (std::uint64_t{11} << 52)) |
                                  (std::uint64_t{1} << 51));
        return (low + g) - g;
    }
    TLanes DoubleOfExtendedSum(TTwoSum r) {
        rare_ |= IsPowerOfTwo(r.High);
        return r.High + RoundedToGridOf(r.High, r.Low);
    }

    TLaneMask rare_{};
};

} // namespace Oscillator

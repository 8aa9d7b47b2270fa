// SPDX-License-Identifier: MIT
// TSoftExtended against the processor's own x87 over many operands: every operation the
// model uses, on random and edge operands drawn to hit the hard cases (ties, carries,
// cancellation, denormals, overflow, zeros, infinities, NaNs), and the software tick against
// the x87 tick on random states. Prints the count of each and every mismatch (the first few
// in full); exits 1 on any.
//   orbilux_soft_extended_check [OPERANDS]   (per operation, 100,000,000 unless given)

#include "core/DoubleLanes.h"
#include "core/ErrorFreeSteps.h"
#include "core/OscillatorModel.h"
#include "core/SoftExtended.h"
#include "core/SoftModelTick.h"
#include "tests/support/X87StepSequences.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace {

using Extended = long double;
// The byte copies below take a long double to be the x87's 80-bit format, a 64-bit significand and
// then sign and exponent. A platform whose long double is 53 or 113 digits wide stops here at
// compile time.
static_assert(std::numeric_limits<Extended>::digits == 64, "the x87 to compare with");

// A fast generator: the operand drawing, not the arithmetic, would dominate with a slower one.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    // The state moves by a fixed odd step, so it passes through all 2^64 values before it repeats,
    // from any seed, 0 included; the shifts and multiplications only mix the output. The same seed
    // gives the same sequence, which makes a reported mismatch repeatable.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From 0 to n - 1. n must be positive, as zero would divide by zero; the remainder's slight
    // unevenness does not matter for the small ranges drawn here.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: Between(-3, 3) asks for Below(7), 0 to 6, and so gives -3 to 3.
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    std::uint64_t state_;
};

// Bits in runs of ones and zeros: significands near ties and carries.
std::uint64_t RunBits(TRandom& random) {
    std::uint64_t bits = 0;
    int position = 0;
    bool one = (random.Next() & 1) != 0;
    while (position < 64) {
        // Half the runs are 1 to 4 bits long, the other half 1 to 64, so both busy patterns and
        // long carries turn up.
        const int length = 1 + random.Below(random.Below(2) == 0 ? 4 : 64);
        // The second condition cuts the last run off at 64 bits: 60 ones followed by a run of 40
        // zeros keep four of the zeros and give FFFFFFFFFFFFFFF0.
        for (int i = 0; i < length && position < 64; ++i, ++position) {
            bits = (bits << 1) | static_cast<std::uint64_t>(one);
        }
        one = !one;
    }
    return bits;
}

// Evenly random bits hardly ever hold the long runs that make a rounding carry ripple or a tie
// come out exact, so half the draws are made of runs.
std::uint64_t SignificandBits(TRandom& random) {
    return random.Below(2) == 0 ? random.Next() : RunBits(random);
}

// `biased` must lie in 0 to 2047, since a larger or negative one would spill into the sign bit.
// The fraction is masked, so callers may pass 64 random bits. Exponent 1023 with fraction 0 is
// 1.0; exponent 0 gives a zero or a denormal.
double DoubleOf(bool negative, int biased, std::uint64_t fraction) {
    return std::bit_cast<double>((static_cast<std::uint64_t>(negative) << 63) |
                                 (static_cast<std::uint64_t>(biased) << 52) |
                                 (fraction & ((std::uint64_t{1} << 52) - 1)));
}

// The NaNs are written as bit patterns because results are compared bit for bit, where sign,
// payload and the quiet bit all count.
constexpr double Specials[] = {0.0,
                               -0.0,
                               INFINITY,
                               -INFINITY,
                               std::bit_cast<double>(0x7FF8000000000000ULL),
                               std::bit_cast<double>(0xFFF8000000000000ULL),
                               std::bit_cast<double>(0x7FF0000000000001ULL), // signalling
                               std::bit_cast<double>(0xFFFFFFFFFFFFFFFFULL),
                               std::bit_cast<double>(0x0000000000000001ULL), // smallest denormal
                               std::bit_cast<double>(0x000FFFFFFFFFFFFFULL),
                               std::bit_cast<double>(0x0010000000000000ULL), // smallest normal
                               std::bit_cast<double>(0x7FEFFFFFFFFFFFFFULL), // largest
                               1.0,
                               -1.0};

// A double of any kind, biased to the edges; `near` >= 0 puts its exponent near that one.
double RandomDouble(TRandom& random, int near = -1) {
    const bool negative = (random.Next() & 1) != 0;
    const std::uint64_t fraction = SignificandBits(random);
    if (near >= 0) {
        // A spread of 70 is wider than the 64-bit significand, so in a sum the smaller operand may
        // overlap the larger or lie wholly below its last bit. The clamp to 2046 keeps infinities
        // and NaNs out of this branch.
        return DoubleOf(negative, std::clamp(near + random.Between(-70, 70), 0, 2046), fraction);
    }
    // The first four cases take one draw in eight each; the remaining half are ordinary values
    // around 1.
    switch (random.Below(8)) {
    case 0:
        return std::bit_cast<double>(random.Next());
    case 1:
        return Specials[random.Below(std::size(Specials))];
    case 2:
        return DoubleOf(negative, random.Between(0, 60), fraction); // denormal results
    case 3:
        return DoubleOf(negative, random.Between(1990, 2046), fraction); // overflow
    default:
        return DoubleOf(negative, random.Between(1023 - 70, 1023 + 70), fraction);
    }
}

// In the x87's little-endian layout the significand fills bytes 0 to 7, sign and exponent bytes 8
// and 9. What follows in the long double is padding and carries no value.
Extended ExtendedOf(std::uint16_t signAndExponent, std::uint64_t significand) {
    Extended x = 0;
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signAndExponent, 2);
    return x;
}

// A canonical extended value of any kind; `near` >= 0 puts its exponent near that one.
TSoftExtended RandomExtended(TRandom& random, int near = -1) {
    const auto sign = static_cast<std::uint16_t>((random.Next() & 1) << 15);
    int exponent = 0;
    if (near >= 0) {
        // Unlike RandomDouble's, this range reaches the top exponent, so a value drawn near the
        // upper end can be an infinity or a NaN.
        exponent = std::clamp(near + random.Between(-70, 70), 0, 0x7FFF);
    } else {
        switch (random.Below(6)) {
        case 0:
            return TSoftExtended(RandomDouble(random));
        case 1:
            exponent = random.Between(0, 80); // denormals and the smallest normals
            break;
        case 2:
            exponent = random.Between(0x7FFF - 80, 0x7FFF); // overflow, infinities, NaNs
            break;
        case 3:
            exponent = random.Below(0x8000);
            break;
        default:
            exponent = random.Between(16383 - 70, 16383 + 70);
            break;
        }
    }
    std::uint64_t significand = SignificandBits(random);
    // This format stores the leading one of the significand, where a double implies it. The
    // branches below set or clear it to suit the exponent, because the x87 rejects a nonzero
    // exponent without that bit as an invalid operand.
    constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    if (exponent == 0x7FFF) {
        // With the top exponent, the integer bit alone is an infinity and any further bit makes a
        // NaN, so about a quarter of these are infinities.
        significand = random.Below(4) == 0 ? IntegerBit : significand | IntegerBit;
    } else if (exponent == 0) {
        // Exponent 0 needs the integer bit clear: that leaves a denormal, or a zero in one draw of
        // eight, which random bits would practically never give.
        significand = random.Below(8) == 0 ? 0 : significand & ~IntegerBit;
    } else {
        significand |= IntegerBit;
    }
    return TSoftExtended::FromBits(static_cast<std::uint16_t>(sign | exponent), significand);
}

int ExponentOf(TSoftExtended x) {
    return x.SignAndExponent() & 0x7FFF;
}

// Hands the same ten bytes to the processor without any arithmetic, so the software type and the
// x87 start from identical operands, NaN payloads included.
Extended Hardware(TSoftExtended x) {
    return ExtendedOf(x.SignAndExponent(), x.Significand());
}

// Compares the ten bytes that carry the value and leaves out the padding. The == operator would
// not do: it takes 0 and -0 for equal and a NaN for different from itself.
bool SameBits(TSoftExtended soft, Extended hard) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &hard, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&hard) + 8, 2);
    return soft.Significand() == significand && soft.SignAndExponent() == signAndExponent;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Sign and exponent, then significand, in hexadecimal: 1.0 reads 3fff:8000000000000000.
std::string Text(TSoftExtended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignAndExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

// The bits come first because %a does not reliably show a NaN's payload.
std::string Text(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%016llx (%a)",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)), x);
    return text;
}

// Runs `one` (which returns an empty text when soft and hard agree, else what differed)
// `count` times and prints the operation's line.
bool Check(const char* name, std::uint64_t count, std::uint64_t seed,
           const std::function<std::string(TRandom&)>& one) {
    // Each check has a generator and a seed of its own, so adding, removing or changing one check
    // leaves the operands of the others as they were.
    TRandom random(seed);
    std::uint64_t mismatches = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string difference = one(random);
        if (!difference.empty()) {
            // Past the fifth, mismatches are still counted but no longer printed, so a broken
            // operation cannot flood the output.
            if (++mismatches <= 5) {
                std::printf("  MISMATCH %s: %s\n", name, difference.c_str());
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-34s %12llu operands  %10llu mismatches  %6.1f s\n", name,
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(mismatches),
                seconds);
    // A check can run for long, and output sent to a pipe or a file is buffered; the flush shows
    // each line as soon as its check ends.
    std::fflush(stdout);
    return mismatches == 0;
}

// How many of the operands the exact double steps decided themselves (the rest they leave
// to the software type, checked above): a check of them that met none would prove nothing.
void PrintDecided(std::uint64_t decided, std::uint64_t count) {
    std::printf("  %-32s %11.2f %%\n", "of these, decided in double",
                100.0 * static_cast<double>(decided) / static_cast<double>(count));
}

std::string Compare(TSoftExtended soft, Extended hard, const std::string& operands) {
    if (SameBits(soft, hard)) {
        return {};
    }
    // The x87 result is carried back into the software type merely as a holder of bits, so that
    // one Text prints both sides alike.
    TSoftExtended hardBits;
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &hard, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&hard) + 8, 2);
    hardBits = TSoftExtended::FromBits(signAndExponent, significand);
    return operands + " -> soft " + Text(soft) + ", x87 " + Text(hardBits);
}

std::string Compare(double soft, double hard, const std::string& operands) {
    if (SameBits(soft, hard)) {
        return {};
    }
    return operands + " -> soft " + Text(soft) + ", x87 " + Text(hard);
}

// A pair of extended operands: independent, or the second's exponent near the first's
// (cancellation, ties in sums), or near its mirror (products near the range's ends).
std::pair<TSoftExtended, TSoftExtended> ExtendedPair(TRandom& random, bool forProduct) {
    const TSoftExtended a = RandomExtended(random);
    switch (random.Below(3)) {
    case 0:
        return {a, RandomExtended(random)};
    case 1:
        // For a product the two biased exponents are made to add up to about 2 * 16383: beside
        // 20000 the partner is drawn around 12766, and the product's exponent lands near 16383. An
        // infinity or NaN has exponent 32767, which would give -1; max keeps it at 0, since a
        // negative `near` means no preference.
        return {a, forProduct ? RandomExtended(random, std::max(0, 2 * 16383 - ExponentOf(a)))
                              : RandomExtended(random, ExponentOf(a))};
    default:
        return {a,
                forProduct ? TSoftExtended(RandomDouble(random)) : RandomExtended(random, 16383)};
    }
}

// The fused step's operands: c near the product's exponent, or near a rounded product
// itself (the double rounding's cases), or anything.
struct TFusedOperands {
    double A, B, C;
};

// `nearOne` keeps the exponents of a and b within 70 of 1's. c is then drawn freely in one case of
// four, near minus the product in another, and with an exponent near the product's in the other
// two.
TFusedOperands FusedOperands(TRandom& random, bool nearOne = false) {
    const double a = nearOne ? RandomDouble(random, 1023) : RandomDouble(random);
    const double b = nearOne ? RandomDouble(random, 1023) : RandomDouble(random);
    // The biased exponents are added and one bias taken off: 1023 + 1023 - 1023 = 1023 for two
    // operands near 1. The significands' carry is ignored, which the wide spread around the result
    // makes harmless.
    const int productExponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF) +
                                static_cast<int>((std::bit_cast<std::uint64_t>(b) >> 52) & 0x7FF) -
                                1023;
    switch (random.Below(4)) {
    case 0:
        return {a, b, RandomDouble(random)};
    case 1: {
        // Near minus the product: a cancellation leaving few bits.
        const double p = static_cast<double>(static_cast<Extended>(a) * b);
        // Flipping bit 63 negates p without arithmetic. Adding -3 to 3 to the pattern then moves c
        // by up to three units in the last place, so a * b + c leaves little more than what
        // rounding cut off the product. For a zero product the step down can reach a NaN pattern,
        // which is a valid operand too.
        const auto bits = std::bit_cast<std::uint64_t>(p) ^ (std::uint64_t{1} << 63);
        return {a, b,
                std::bit_cast<double>(bits + static_cast<std::uint64_t>(random.Between(-3, 3)))};
    }
    default:
        // The estimate can run from -1023 to 3071, and a negative one would be taken as no
        // preference; the clamp brings it into the finite exponents.
        return {a, b, RandomDouble(random, std::clamp(productExponent, 0, 2046))};
    }
}

// Random model states, from calm to wild, for the whole tick.
TOscillatorModel RandomState(TRandom& random) {
    // Fields that are not drawn below start at zero rather than undefined, which matters because
    // SameState compares the whole object.
    TOscillatorModel model{};
    // One value in ten is a double of any kind and one in ten is zero. The rest have an exponent
    // within `spread` of 1's: a spread of 12 gives magnitudes from 2^-12 up to just under 2^13.
    const auto value = [&random](int spread) {
        switch (random.Below(10)) {
        case 0:
            return RandomDouble(random);
        case 1:
            return 0.0;
        default:
            return DoubleOf((random.Next() & 1) != 0, 1023 + random.Between(-spread, spread),
                            random.Next());
        }
    };
    for (int i = 0; i < 2; ++i) {
        model.X[i] = value(12);
        model.VX[i] = value(12);
        model.Y[i] = value(12);
        model.VY[i] = value(12);
        model.CX[i] = value(6);
        model.CV[i] = random.Below(3) == 0 ? 0.0 : value(6);
    }
    // Three states in four take the constant step; the others try steps of other sizes.
    model.TimeStep = random.Below(4) == 0 ? value(8) : Oscillator::PiOver100;
    model.T = value(20);
    return model;
}

// The x87's own sequences with a double from memory, as the tick has them.
Extended HardwareProduct(Extended a, double b) {
    // Written as assembly so that the double goes from memory straight into the multiplication,
    // whatever the compiler would choose. The load pushes one register, hence the clobbered st,
    // and the storing pop leaves the register stack balanced.
    Extended product = 0;
    asm("fldt %[a]\n\tfmull %[b]\n\tfstpt %[product]"
        : [product] "=m"(product)
        : [a] "m"(a), [b] "m"(b)
        : "st");
    return product;
}

Extended HardwareSum(Extended a, double b) {
    Extended sum = 0;
    asm("fldt %[a]\n\tfaddl %[b]\n\tfstpt %[sum]"
        : [sum] "=m"(sum)
        : [a] "m"(a), [b] "m"(b)
        : "st");
    return sum;
}

Extended HardwareDifference(double a, Extended b) {
    Extended difference = 0;
    // The reversed subtraction takes the register from the memory operand: with a = 5 and b = 3
    // the register holds 3 and the result is 5 - 3 = 2. A plain fsubl would give b - a.
    asm("fldt %[b]\n\tfsubrl %[a]\n\tfstpt %[difference]"
        : [difference] "=m"(difference)
        : [a] "m"(a), [b] "m"(b)
        : "st");
    return difference;
}

// The fields that differ, with the state before the tick.
std::string StateDifference(const TOscillatorModel& before, const TOscillatorModel& hard,
                            const TOscillatorModel& soft) {
    // The names follow the model's layout in memory, taken as 18 doubles in a row. A field added,
    // removed or moved there needs the same change here, in the array sizes and in both loops.
    constexpr const char* Names[] = {"X0",  "X1",  "VX0",   "VX1",   "Y0",  "Y1",
                                     "VY0", "VY1", "CX0",   "CX1",   "CV0", "CV1",
                                     "A",   "B",   "Phase", "Angle", "dt",  "T"};
    double b[18], h[18], s[18];
    std::memcpy(b, &before, sizeof b);
    std::memcpy(h, &hard, sizeof h);
    std::memcpy(s, &soft, sizeof s);
    std::string text = "before";
    for (int i = 0; i < 18; ++i) {
        text += std::string(" ") + Names[i] + "=" + Text(b[i]);
    }
    for (int i = 0; i < 18; ++i) {
        if (!SameBits(h[i], s[i])) {
            text += std::string("; ") + Names[i] + ": x87 " + Text(h[i]) + ", soft " + Text(s[i]);
        }
    }
    return text;
}

// Compares bits for the same reason as SameBits: equal NaNs must pass and zeros of different sign
// must not. The array sizes follow the model's size, so here a new double field is covered without
// a change.
bool SameState(const TOscillatorModel& a, const TOscillatorModel& b) {
    std::uint64_t aBits[sizeof a / 8];
    std::uint64_t bBits[sizeof b / 8];
    std::memcpy(aBits, &a, sizeof a);
    std::memcpy(bBits, &b, sizeof b);
    return std::equal(std::begin(aBits), std::end(aBits), std::begin(bBits));
}

} // namespace

int main(int argc, char** argv) {
    // The count holds for each check on its own, not for the whole run; the tick check at the end
    // takes a tenth of it.
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000'000;
    std::printf("The software extended type against the x87, bit for bit\n\n");
    const auto start = std::chrono::steady_clock::now();
    // Results are gathered with &=, which runs the check on its right in any case. With && the
    // first mismatch would keep the later checks from running.
    bool same = true;
    same &= Check("double -> extended", count, 1, [](TRandom& random) {
        const double d = RandomDouble(random);
        return Compare(TSoftExtended(d), static_cast<Extended>(d), Text(d));
    });
    // The double's exponents run from -1022 to 1023, so 16383 - 1023 = 15360 and 16383 + 1023 =
    // 17406 mark its ends in the extended bias. The spread of 70 below the lower one also passes
    // the smallest denormal, 2^-1074, where results round to zero.
    same &= Check("extended -> double", count, 2, [](TRandom& random) {
        // Near the double's range ends as often as not.
        const TSoftExtended x = random.Below(2) == 0
                                    ? RandomExtended(random)
                                    : RandomExtended(random, random.Below(2) == 0 ? 15360 : 17406);
        return Compare(static_cast<double>(x), static_cast<double>(Hardware(x)), Text(x));
    });
    same &= Check("extended + extended", count, 3, [](TRandom& random) {
        const auto [a, b] = ExtendedPair(random, false);
        return Compare(a + b, Hardware(a) + Hardware(b), Text(a) + " + " + Text(b));
    });
    same &= Check("extended - extended", count, 4, [](TRandom& random) {
        const auto [a, b] = ExtendedPair(random, false);
        return Compare(a - b, Hardware(a) - Hardware(b), Text(a) + " - " + Text(b));
    });
    same &= Check("extended * extended", count, 5, [](TRandom& random) {
        const auto [a, b] = ExtendedPair(random, true);
        return Compare(a * b, Hardware(a) * Hardware(b), Text(a) + " * " + Text(b));
    });
    // Quotients are drawn from both kinds of pair, those with exponents close together and those
    // with mirrored ones.
    same &= Check("extended / extended", count, 15, [](TRandom& random) {
        const auto [a, b] = ExtendedPair(random, random.Below(2) == 0);
        return Compare(a / b, Hardware(a) / Hardware(b), Text(a) + " / " + Text(b));
    });
    // In this check and the next two the double operand stays a double on the hardware side too,
    // through the assembly sequences above.
    same &= Check("extended * double", count, 6, [](TRandom& random) {
        const TSoftExtended a = RandomExtended(random);
        const double b = RandomDouble(random);
        return Compare(a * b, HardwareProduct(Hardware(a), b), Text(a) + " * " + Text(b));
    });
    same &= Check("extended + double", count, 13, [](TRandom& random) {
        const TSoftExtended a = RandomExtended(random);
        const double b = RandomDouble(random);
        return Compare(a + b, HardwareSum(Hardware(a), b), Text(a) + " + " + Text(b));
    });
    same &= Check("double - extended", count, 14, [](TRandom& random) {
        const double a = RandomDouble(random);
        const TSoftExtended b = RandomExtended(random);
        return Compare(a - b, HardwareDifference(a, Hardware(b)), Text(a) + " - " + Text(b));
    });
    same &= Check("-extended", count, 7, [](TRandom& random) {
        const TSoftExtended a = RandomExtended(random);
        return Compare(-a, -Hardware(a), Text(a));
    });
    same &= Check("comparisons (all six)", count, 8, [](TRandom& random) {
        auto [a, b] = ExtendedPair(random, false);
        // Two random operands are almost never equal, so one pair in eight is made of a value and
        // itself or its negative. That reaches equality, 0 against -0, and a NaN against itself,
        // for which only != holds.
        if (random.Below(8) == 0) {
            b = random.Below(2) == 0 ? a : -a;
        }
        const Extended x = Hardware(a);
        const Extended y = Hardware(b);
        const bool soft[] = {a == b, a != b, a<b, a> b, a <= b, a >= b};
        const bool hard[] = {x == y, x != y, x<y, x> y, x <= y, x >= y};
        return std::equal(std::begin(soft), std::end(soft), std::begin(hard))
                   ? std::string()
                   : Text(a) + " ? " + Text(b);
    });
    // Exponent 16383 + 31 is that of 2^31, so half the operands are drawn around the limit of
    // int32.
    same &= Check("truncation to int32", count, 9, [](TRandom& random) {
        const TSoftExtended a =
            random.Below(2) == 0 ? RandomExtended(random) : RandomExtended(random, 16383 + 31);
        std::int32_t soft = 0;
        const bool softFits = a.TruncateToInt32(soft);
        const Extended t = std::trunc(Hardware(a));
        // The range is tested after truncation: -2147483648.5 becomes -2147483648 and fits.
        // Infinities and NaNs do not.
        const bool hardFits = std::isfinite(t) && t >= -2147483648.0L && t <= 2147483647.0L;
        // The numbers are compared only when both sides say the value fits; otherwise the cast of
        // t would be undefined and `soft` has no result to judge.
        const bool agree =
            softFits == hardFits && (!softFits || soft == static_cast<std::int32_t>(t));
        return agree ? std::string() : Text(a);
    });
    same &= Check("double(a * b + c), fused", count, 10, [](TRandom& random) {
        const auto [a, b, c] = FusedOperands(random);
        return Compare(TSoftExtended::SumOfProductToDouble(a, b, c), X87SumOfProduct(a, b, c),
                       Text(a) + " * " + Text(b) + " + " + Text(c));
    });
    same &= Check("double(c - a * b), fused", count, 11, [](TRandom& random) {
        const auto [a, b, c] = FusedOperands(random);
        return Compare(TSoftExtended::DifferenceOfProductToDouble(c, a, b),
                       X87DifferenceOfProduct(c, a, b),
                       Text(c) + " - " + Text(a) + " * " + Text(b));
    });
    // The tick's exact double steps, where they decide: both lanes, with different operands.
    std::uint64_t decided = 0;
    same &= Check("a * b + c, exact doubles", count, 16, [&decided](TRandom& random) {
        // The second lane's operands all near 1, where the tick's lie.
        const TFusedOperands x = FusedOperands(random, random.Below(2) == 0);
        const TFusedOperands y = FusedOperands(random, true);
        // A new object for each draw, so that IsRare speaks of these operands alone.
        Oscillator::TErrorFreeSteps steps;
        const Oscillator::TLanes lanes =
            steps.SumOfProduct(Oscillator::TLanes{x.A, y.A}, Oscillator::TLanes{x.B, y.B},
                               Oscillator::TLanes{x.C, y.C});
        // An empty text counts as agreement, so operands the exact steps decline pass unchecked
        // here; `decided` tells how many were really compared.
        if (steps.IsRare()) {
            return std::string();
        }
        ++decided;
        // The two texts are joined, so the result is empty only if both lanes agree, and a
        // difference in either is printed with its own operands.
        return Compare(lanes[0], X87SumOfProduct(x.A, x.B, x.C),
                       Text(x.A) + " * " + Text(x.B) + " + " + Text(x.C)) +
               Compare(lanes[1], X87SumOfProduct(y.A, y.B, y.C),
                       Text(y.A) + " * " + Text(y.B) + " + " + Text(y.C));
    });
    PrintDecided(decided, count);
    // The counter is shared by the checks of the exact steps and must start again from zero, or
    // the next percentage would include the previous check's.
    decided = 0;
    same &= Check("c - a * b, exact doubles", count, 17, [&decided](TRandom& random) {
        const TFusedOperands x = FusedOperands(random, random.Below(2) == 0);
        Oscillator::TErrorFreeSteps steps;
        const double lane = steps.DifferenceOfProduct(Oscillator::Both(x.C), Oscillator::Both(x.A),
                                                      Oscillator::Both(x.B))[0];
        if (steps.IsRare()) {
            return std::string();
        }
        ++decided;
        return Compare(lane, X87DifferenceOfProduct(x.C, x.A, x.B),
                       Text(x.C) + " - " + Text(x.A) + " * " + Text(x.B));
    });
    PrintDecided(decided, count);
    decided = 0;
    same &= Check("a + b, exact doubles", count, 18, [&decided](TRandom& random) {
        const double a = RandomDouble(random);
        const int exponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF);
        const double b =
            random.Below(2) == 0 ? RandomDouble(random) : RandomDouble(random, exponent);
        Oscillator::TErrorFreeSteps steps;
        const double lane = steps.Sum(Oscillator::Both(a), Oscillator::Both(b))[0];
        if (steps.IsRare()) {
            return std::string();
        }
        ++decided;
        // Widening b to extended is exact, so the sum is rounded once to extended and once more by
        // the cast to double.
        return Compare(lane, static_cast<double>(HardwareSum(static_cast<Extended>(b), a)),
                       Text(a) + " + " + Text(b));
    });
    PrintDecided(decided, count);
    decided = 0;
    same &= Check("pixel truncation, exact doubles", count, 19, [&decided](TRandom& random) {
        // Column sums: two positions near each other, or cancelling, and an origin; near
        // integers as often as not.
        const double a = RandomDouble(random, 1023 + random.Between(-60, 20));
        const int exponent = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF);
        double b = RandomDouble(random, exponent);
        const double c = random.Below(4) == 0 ? RandomDouble(random, 1023 + 8)
                                              : static_cast<double>(random.Between(-1000, 1000));
        if (random.Below(2) == 0) {
            // b = n - a - c + a tiny offset: the sum within a few units of an integer.
            b = std::nextafter(std::round(a + c) - a - c,
                               random.Below(2) == 0 ? INFINITY : -INFINITY);
        }
        Oscillator::TLanes w{};
        // False means the exact steps do not vouch for the truncation, and `w` is then not looked
        // at.
        if (!Oscillator::TErrorFreeSteps::SumTruncatesAlike(
                Oscillator::Both(a), Oscillator::Both(b), Oscillator::Both(c), w)) {
            return std::string();
        }
        ++decided;
        // The order matters, as each addition rounds to extended: a + b first, then the origin c.
        const Extended hard = std::trunc(HardwareSum(HardwareSum(static_cast<Extended>(a), b), c));
        return static_cast<Extended>(static_cast<std::int32_t>(w[0])) == hard
                   ? std::string()
                   : Text(a) + " + " + Text(b) + " + " + Text(c);
    });
    PrintDecided(decided, count);
    // Each state runs through four ticks, so that values a tick has produced become the next one's
    // input.
    same &= Check("the tick and its pixel, random states", count / 10, 12, [](TRandom& random) {
        TOscillatorModel hard = RandomState(random);
        TOscillatorModel soft = hard;
        for (int step = 0; step < 4; ++step) {
            // Kept for the message, as the tick changes the model in place. One copy serves both
            // sides, since they were still identical at this point.
            const TOscillatorModel before = hard;
            hard.Tick();
            Oscillator::SoftTick(soft);
            // The first difference ends the state's run: later ticks would start from different
            // inputs and prove nothing.
            if (!SameState(hard, soft)) {
                return "the states differ after tick " + std::to_string(step + 1) + ": " +
                       StateDifference(before, hard, soft);
            }
            const auto hardPixel = hard.Pixel();
            const auto softPixel = Oscillator::SoftPixel(soft);
            // Whether there is a pixel at all must agree first. The coordinates are read only when
            // the x87 side has one, and by then the software side is known to have one too.
            if (hardPixel.has_value() != softPixel.has_value() ||
                (hardPixel && (hardPixel->X != softPixel->X || hardPixel->Y != softPixel->Y))) {
                return std::string("the pixels differ after tick ") + std::to_string(step + 1);
            }
        }
        return std::string();
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n%s in %.0f s\n\n", same ? "all identical" : "DIFFERENT", seconds);
    // A nonzero exit status lets a script notice a mismatch without reading the output.
    return same ? 0 : 1;
}

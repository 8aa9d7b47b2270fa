// SPDX-License-Identifier: MIT
// Any double, from the input's first eight bytes taken as its bits, and a dyadic value built
// from the same bytes (the only kind of double that can be an exact half), each written
// with "0.00", "0.000" and "0.000000".
// Properties: NaN and the infinities give their fixed texts; any other value gives
// -?digits<separator>N digits, with no needless leading zero and no minus sign before a
// value that rounds to zero; the decimal it shows is the value rounded to N places, half
// away from zero, checked exactly with big integers; StrToFloat reads it back to within
// half a unit of the last place (plus the reading's own rounding); and the ",", "٫" texts
// are the "." text with the separator exchanged.
#include "core/Exceptions.h"
#include "core/FormatFloat.h"
#include "core/StrToFloat.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz_check::Fail;
using fuzz_check::Quoted;
using fuzz_check::Require;

// A non-negative integer of any size, little-endian in 32-bit limbs, with just what the
// rounding check needs.
class TBig {
public:
    explicit TBig(std::uint64_t v) {
        limbs_.push_back(static_cast<std::uint32_t>(v));
        limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
        Trim();
    }

    void MulAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
        Trim();
    }

    void ShiftLeft(int bits) {
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        limbs_.insert(limbs_.begin(), whole, 0);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
        Trim();
    }

    // this - other, for this >= other.
    TBig Minus(const TBig& other) const {
        TBig result = *this;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
            const std::int64_t t = std::int64_t{result.limbs_[i]} - borrow -
                                   (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = t < 0 ? 1 : 0;
            result.limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        result.Trim();
        return result;
    }

    friend int Compare(const TBig& a, const TBig& b) {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

    bool IsZero() const { return limbs_.empty(); }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }
    std::vector<std::uint32_t> limbs_;
};

// |value| = Mantissa * 2^Exponent exactly.
struct TDyadic {
    std::uint64_t Mantissa;
    int Exponent;
};

TDyadic Decompose(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        return {mantissa, -1074};
    }
    return {mantissa | (std::uint64_t{1} << 52), biased - 1075};
}

// Whether the digit string `shown` (the text without sign and separator, read as an integer
// T) is |value| * 10^decimals rounded half away from zero. With |value| * 10^N = V / D:
// |T - V/D| <= 1/2  <=>  |2TD - 2V| <= D, and on equality (a tie) T must be the larger one.
bool IsRoundedHalfAway(double value, std::string_view shown, int decimals) {
    const TDyadic d = Decompose(value);
    const int scale = d.Exponent < 0 ? -d.Exponent : 0; // D = 2^scale
    TBig twoV(d.Mantissa);
    for (int i = 0; i < decimals; ++i) {
        twoV.MulAdd(10, 0);
    }
    twoV.ShiftLeft(1 + (d.Exponent > 0 ? d.Exponent : 0));
    TBig twoTD(0);
    for (const char c : shown) {
        twoTD.MulAdd(10, static_cast<std::uint32_t>(c - '0'));
    }
    twoTD.ShiftLeft(1 + scale);
    TBig D(1);
    D.ShiftLeft(scale);

    const int order = Compare(twoTD, twoV);
    const TBig distance = order >= 0 ? twoTD.Minus(twoV) : twoV.Minus(twoTD);
    const int against = Compare(distance, D);
    return against < 0 || (against == 0 && order > 0);
}

std::string Hex(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

TFormatSettings WithSeparator(std::string separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = std::move(separator);
    return settings;
}

bool IsDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckFormat(double value, const char* format, int decimals) {
    const std::string text = FormatFloat(format, value, TFormatSettings{});
    const std::string where =
        std::string("FormatFloat(\"") + format + "\", " + Hex(value) + ") = " + Quoted(text);

    for (const char* separator : {",", "\xD9\xAB"}) {
        std::string swapped = text;
        const std::size_t point = swapped.find('.');
        if (point != std::string::npos) {
            swapped.replace(point, 1, separator);
        }
        const std::string other = FormatFloat(format, value, WithSeparator(separator));
        Require(other == swapped, [&] {
            return where + " but with separator " + Quoted(separator) + " " + Quoted(other);
        });
    }

    if (std::isnan(value)) {
        Require(text == "NAN", [&] { return where + ", expected \"NAN\""; });
        return;
    }
    if (std::isinf(value)) {
        const char* expected = value < 0 ? "-INF" : "INF";
        Require(text == expected, [&] { return where + ", expected " + Quoted(expected); });
        return;
    }

    // Shape: -?digits.N digits, the whole part without a needless leading zero.
    const bool minus = !text.empty() && text.front() == '-';
    const std::string_view magnitude = std::string_view(text).substr(minus ? 1 : 0);
    const std::size_t point = magnitude.find('.');
    Require(point != std::string_view::npos && point > 0, [&] { return where + ": no x.y shape"; });
    const std::string_view whole = magnitude.substr(0, point);
    const std::string_view fraction = magnitude.substr(point + 1);
    Require(IsDigits(whole) && IsDigits(fraction) &&
                fraction.size() == static_cast<std::size_t>(decimals),
            [&] { return where + ": not -?digits.digits with " + std::to_string(decimals); });
    Require(whole.size() == 1 || whole.front() != '0',
            [&] { return where + ": needless leading zero"; });

    std::string digits(whole);
    digits += fraction;
    const bool roundsToZero = digits.find_first_not_of('0') == std::string::npos;
    if (roundsToZero) {
        Require(!minus, [&] { return where + ": minus sign before zero"; });
    } else {
        Require(minus == std::signbit(value), [&] { return where + ": wrong sign"; });
    }
    Require(IsRoundedHalfAway(value, digits, decimals),
            [&] { return where + ": not the value rounded half away from zero"; });

    // Read back: within half a unit of the last place, plus half an ulp for the reading.
    const double back = StrToFloat(text, TFormatSettings{});
    const long double halfUnit = 0.5L * std::pow(10.0L, -decimals) * (1.0L + 0x1p-60L);
    const long double readSlack = std::nextafter(std::fabs(back), HUGE_VAL) - std::fabs(back);
    const long double gap = std::fabs(static_cast<long double>(back) - value);
    Require(gap <= halfUnit + readSlack / 2,
            [&] { return where + ": reads back as " + Hex(back) + ", too far from the value"; });
}

void CheckValue(double value) {
    CheckFormat(value, "0.00", 2);
    CheckFormat(value, "0.000", 3);
    CheckFormat(value, "0.000000", 6);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 8> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    const auto bits = std::bit_cast<std::uint64_t>(bytes);
    CheckValue(std::bit_cast<double>(bits));

    // An exact half at N places is an odd multiple of 2^-(N+1): a 32-bit integer over a
    // small power of two reaches every kind of tie of the three formats.
    const auto numerator = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    const int shift = 1 + static_cast<int>((bits >> 32) % 8);
    CheckValue(std::ldexp(static_cast<double>(numerator), -shift));
    return 0;
}

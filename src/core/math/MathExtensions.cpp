#include "core/math/MathExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Morl::MathExtensions {
namespace {

constexpr std::array<double, 16> kPow10{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

void Append(DecimalText& text, std::string_view s) {
    for (const char c : s) {
        text.chars[text.size++] = c;
    }
}

int32_t CharactersBeforePoint(const DecimalText& text) {
    const std::string_view view = text.View();
    const std::size_t point = view.find('.');
    return static_cast<int32_t>(point == std::string_view::npos ? view.size() : point);
}

}  // namespace

namespace {

// A finite value's significant digits and `scale`: how many of them stand before the point.
struct Digits {
    std::array<char, 24> chars{};
    int count = 0;
    int scale = 0;
    bool negative = false;
};

// The digits of a non-zero finite `value` rounded to `significantDigits`.
Digits SignificantDigits(double value, int significantDigits) {
    Digits d;
    d.negative = value < 0;
    std::array<char, 40> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::scientific, significantDigits - 1);
    const char* p = buffer.data();
    int count = 0;  // a local: the character stores could otherwise alias it
    d.chars[static_cast<std::size_t>(count++)] = *p++;
    if (*p == '.') {
        ++p;
        while (*p != 'e') {
            d.chars[static_cast<std::size_t>(count++)] = *p++;
        }
    }
    ++p;  // 'e'
    const bool exponentNegative = *p++ == '-';
    int exponent = 0;
    while (p < result.ptr) {
        exponent = exponent * 10 + (*p++ - '0');
    }
    d.count = count;
    d.scale = (exponentNegative ? -exponent : exponent) + 1;
    return d;
}

// Rounds the digits half up at `maxDecimals` and drops trailing zeros. This second rounding on
// already rounded digits is what makes 1.005 show as 1.01 where a correctly rounded printf
// would give 1.00.
void RoundAtDecimals(Digits& d, int maxDecimals) {
    const int position = d.scale + maxDecimals;
    int kept = std::clamp(position, 0, d.count);
    if (kept == position && kept < d.count && d.chars[static_cast<std::size_t>(kept)] >= '5') {
        while (kept > 0 && d.chars[static_cast<std::size_t>(kept - 1)] == '9') {
            --kept;
        }
        if (kept > 0) {
            ++d.chars[static_cast<std::size_t>(kept - 1)];
        } else {
            ++d.scale;
            d.chars[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && d.chars[static_cast<std::size_t>(kept - 1)] == '0') {
            --kept;
        }
    }
    d.count = kept;
    if (d.count == 0) {
        d.scale = 0;
        d.negative = false;
    }
}

// Lays the digits out as "-12.34", "0.5" or ".5", padding the integer part with zeros.
void Layout(const Digits& d, bool leadingZero, DecimalText& text) {
    // Locals: the character stores below could otherwise alias the counts.
    const int count = d.count;
    const int scale = d.scale;
    std::size_t size = text.size;
    auto put = [&](char c) { text.chars[size++] = c; };
    if (d.negative) {
        put('-');
    }
    if (scale > 0) {
        for (int i = 0; i < scale; ++i) {
            put(i < count ? d.chars[static_cast<std::size_t>(i)] : '0');
        }
    } else if (leadingZero) {
        put('0');
    }
    if (count > scale) {
        put('.');
        for (int i = scale; i < count; ++i) {
            put(i < 0 ? '0' : d.chars[static_cast<std::size_t>(i)]);
        }
    }
    text.size = size;
}

}  // namespace

DecimalText FormatDecimal(double value, int maxDecimals, bool leadingZero, int significantDigits) {
    // One text object for every path, so that it is built in place in the caller's.
    DecimalText text;
    if (std::isnan(value) || std::isinf(value)) {
        Append(text, std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
        return text;
    }
    if (value == 0) {
        Layout(Digits{}, leadingZero, text);  // no digits at all
        return text;
    }
    Digits digits = SignificantDigits(value, std::clamp(significantDigits, 1, 17));
    RoundAtDecimals(digits, std::clamp(maxDecimals, 0, 15));
    Layout(digits, leadingZero, text);
    return text;
}

int32_t GetDigits(double val) {
    // Normalisation calls this on every arithmetic result, so the common magnitudes are counted
    // without formatting; only values close enough to a power of ten that rounding could carry
    // into a new digit (and the very small and very large) take the text route.
    if (std::isfinite(val) && val != 0) {
        const double magnitude = std::fabs(val);
        const int32_t sign = val < 0 ? 1 : 0;
        if (magnitude < 0.999999999) {
            if (sign == 0) {
                return 0;
            }
            if (magnitude >= 1e-9) {
                return 1;  // "-.000000001" and longer: the sign is written
            }
        } else if (magnitude >= 1.0 && magnitude < kPow10.back()) {
            std::size_t digits = 1;
            while (magnitude >= kPow10[digits]) {
                ++digits;
            }
            // Rounding moves the value by less than 10^(digits-15) + 1e-9.
            const double upper = kPow10[digits];
            if (magnitude < upper - upper * 1e-14 - 1e-9) {
                return static_cast<int32_t>(digits) + sign;
            }
        } else if (magnitude >= kPow10.back()) {
            // Whole numbers at 15 significant digits; the margins absorb log10's and pow's error.
            const double digits = std::floor(std::log10(magnitude)) + 1;
            const double lower = std::pow(10.0, digits - 1);
            const double upper = std::pow(10.0, digits);
            if (magnitude >= lower + lower * 1e-14 && magnitude < upper - upper * 1e-14) {
                return static_cast<int32_t>(digits) + sign;
            }
        }
    } else if (val == 0) {
        return 0;
    }
    return CharactersBeforePoint(FormatDecimal(val, 9, false));
}

int32_t GetDigits(float val) {
    return CharactersBeforePoint(FormatDecimal(static_cast<double>(val), 9, false, 7));
}

int32_t GetDigits(int32_t val) {
    int64_t magnitude = val < 0 ? -static_cast<int64_t>(val) : static_cast<int64_t>(val);
    int32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace Morl::MathExtensions

#include "core/math/InfNumber.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "core/log/Log.h"
#include "core/math/MathExtensions.h"
#include "core/math/Random.h"

namespace Tesk {
namespace {

using Morl::MathExtensions::DecimalText;
using Morl::MathExtensions::FormatDecimal;

constexpr std::array<double, 23> kPow10{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<double, 23> kNegPow10{1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                           1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// 10^e; whole exponents of normal values come from the tables, which hold the correctly rounded
// powers and spare the arithmetic a call to pow.
double Pow10(double e) {
    if (e >= -22 && e <= 22 && e == std::trunc(e)) {
        const auto index = static_cast<std::size_t>(std::fabs(e));
        return e >= 0 ? kPow10[index] : kNegPow10[index];
    }
    return std::pow(10.0, e);
}

// 10^e in single precision; past the float range it is +infinity rather than an overflowing cast.
float Pow10f(float e) {
    const double p = Pow10(static_cast<double>(e));
    return p > static_cast<double>(std::numeric_limits<float>::max())
               ? std::numeric_limits<float>::infinity()
               : static_cast<float>(p);
}

// One less than the integer digits of the mantissa's text, -1 below 1 (the sign is not a digit).
int32_t Scale(double precision) {
    return Morl::MathExtensions::GetDigits(precision) - (precision >= 0 ? 1 : 2);
}

double RoundHalfEven(double v) {
    const double r = std::round(v);  // half away from zero
    if (std::fabs(v - std::trunc(v)) == 0.5) {
        return 2.0 * std::round(v / 2.0);
    }
    return r;
}

// Rounds to `decimals` places, half to even; out-of-range counts are clamped to what a double
// can still resolve, and magnitudes of 1e16 and more are already whole. A negative count
// rounds to tens, hundreds...: a mantissa at a negative exponent must still come out whole.
double RoundDecimals(double value, double decimals) {
    const double clamped = std::fmin(std::fmax(std::trunc(decimals), -22.0), 15.0);
    if (!(std::fabs(value) < 1e16)) {
        return value;
    }
    const double power = Pow10(clamped);
    return RoundHalfEven(value * power) / power;
}

int Sign(double lhs, double rhs) {
    if (lhs > rhs) {
        return 1;
    }
    return lhs < rhs ? -1 : 0;
}

// The cases where at least one side is negative: a non-negative side is larger, and between two
// negatives the larger exponent is the smaller number.
int CompareSigned(double aExponent, double aPrecision, double bExponent, double bPrecision) {
    if (aPrecision >= 0 && bPrecision < 0) {
        return 1;
    }
    if (aPrecision < 0 && bPrecision >= 0) {
        return -1;
    }
    if (aExponent > bExponent) {
        return -1;
    }
    if (bExponent > aExponent) {
        return 1;
    }
    return Sign(aPrecision, bPrecision);
}

void AppendLetters(std::string& out, double p) {
    if (!(p >= 1)) {
        return;
    }
    constexpr std::string_view kNamed = "KMBT";
    if (p <= 4) {
        out += kNamed[static_cast<std::size_t>(p) - 1];
        return;
    }
    // Spreadsheet-column order from index 0: a..z, aa..az, ba..zz, aaa...
    constexpr double kLargestIndex = 9.2e18;
    auto index = static_cast<uint64_t>(std::fmin(p - 5, kLargestIndex));
    std::array<char, 16> letters{};
    std::size_t count = 0;
    while (true) {
        letters[count++] = static_cast<char>('a' + index % 26);
        if (index < 26) {
            break;
        }
        index = index / 26 - 1;
    }
    while (count > 0) {
        out += letters[--count];
    }
}

// The exponent as a plain number ("1000000", never "1e+06"); the widest double fits.
void AppendExponent(std::string& out, double exponent) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), exponent,
                                      std::chars_format::fixed);
    if (result.ec == std::errc()) {
        out.append(buffer.data(), result.ptr);
    }
}

std::string Text(const DecimalText& text) {
    return std::string(text.View());
}

}  // namespace

InfNumber::InfNumber(double val) : _precision(val) {
    Restore();
}

InfNumber::InfNumber(double exponent, double precision)
    : _exponent(exponent), _precision(precision) {
    Restore();
}

InfNumber InfNumber::FromRaw(double exponent, double precision) {
    InfNumber n;
    n._exponent = exponent;
    n._precision = precision;
    return n;
}

InfNumber InfNumber::Result(double exponent, double precision) {
    InfNumber n(exponent, precision);
    n.SmallNumberTest();
    return n;
}

void InfNumber::Restore() {
    if (_precision == std::numeric_limits<double>::infinity()) {
        ::Tesk::Log::Error("PrecisionValueError-1- for InfNumberC:\n" + ToString());
        _precision = std::numeric_limits<double>::max();
    }
    if (_exponent < 0) {
        _precision *= Pow10(_exponent);
        _exponent = 0;
    }
    int32_t s = Scale(_precision);
    if (s >= 1) {
        _exponent += s;
        _precision *= Pow10(-s);
        return;
    }
    if (_precision == 0) {
        _exponent = 0;
        return;
    }
    // A mantissa below 1 borrows from the exponent, which may go negative here; arithmetic then
    // folds it back in `SmallNumberTest`.
    if (_exponent > 0 && s == -1) {
        while (s == -1) {
            _exponent -= 1;
            _precision *= 10;
            s = Scale(_precision);
        }
    }
}

void InfNumber::SmallNumberTest() {
    if (_exponent < _exponentMinLimit) {
        _exponent = 0;
        _precision = 0;
        return;
    }
    for (int round = 0; round < 5 && _exponent < 0; ++round) {
        _exponent += 1;
        _precision /= 10;
    }
}

double InfNumber::PlainValue() const {
    return _precision * Pow10(_exponent);
}

int InfNumber::Comparison(const InfNumber& a, const InfNumber& b) {
    if (a._precision >= 0 && b._precision >= 0) {
        // Deliberately single precision: balances that differ only past the seventh digit are
        // shown identically, so they compare equal too.
        auto lhs = static_cast<float>(a._precision);
        auto rhs = static_cast<float>(b._precision);
        if (a._exponent > b._exponent) {
            rhs /= Pow10f(static_cast<float>(a._exponent - b._exponent));
        } else if (b._exponent > a._exponent) {
            lhs /= Pow10f(static_cast<float>(b._exponent - a._exponent));
        }
        return Sign(static_cast<double>(lhs), static_cast<double>(rhs));
    }
    return CompareSigned(a._exponent, a._precision, b._exponent, b._precision);
}

int InfNumber::ComparePlain(const InfNumber& other) const {
    if (_precision >= 0 && other._precision >= 0) {
        if (_exponent != other._exponent) {
            return _exponent > other._exponent ? 1 : -1;
        }
        return Sign(_precision, other._precision);
    }
    return CompareSigned(_exponent, _precision, other._exponent, other._precision);
}

int InfNumber::CompareTo(const std::optional<InfNumber>& other) const {
    return other ? Comparison(*this, *other) : 1;
}

int InfNumber::CompareTo(const InfNumber* other) const {
    return other != nullptr ? Comparison(*this, *other) : 1;
}

int InfNumber::CompareTo(int32_t other) const {
    return ComparePlain(InfNumber(static_cast<double>(other)));
}

int InfNumber::CompareTo(float other) const {
    return ComparePlain(InfNumber(static_cast<double>(other)));
}

int InfNumber::CompareTo(int64_t other) const {
    return ComparePlain(InfNumber(static_cast<double>(other)));
}

InfNumber InfNumber::Max(const InfNumber& a, const InfNumber& b) {
    return Comparison(a, b) == 1 ? a : b;
}

InfNumber InfNumber::Min(const InfNumber& a, const InfNumber& b) {
    return Comparison(a, b) == -1 ? a : b;
}

InfNumber InfNumber::Sum(std::span<const InfNumber> values) {
    InfNumber total;
    for (const InfNumber& value : values) {
        total = total + value;
    }
    return total;
}

float InfNumber::GetRatio(const InfNumber& a, const InfNumber& b) {
    const float scale = Pow10f(static_cast<float>(a._exponent - b._exponent));
    return static_cast<float>(a._precision) * scale / static_cast<float>(b._precision);
}

InfNumber InfNumber::Pow(const InfNumber& a, float f) {
    const auto power = static_cast<double>(f);
    return InfNumber(a._exponent * power, std::pow(a._precision, power));
}

InfNumber InfNumber::Pow(const InfNumber& a, int32_t n) {
    const auto mantissa = static_cast<double>(static_cast<float>(a._precision));
    const auto raised = static_cast<float>(std::pow(mantissa, n));
    return InfNumber(a._exponent * n, static_cast<double>(raised));
}

InfNumber InfNumber::Pow(float x, float f) {
    return Pow(InfNumber(static_cast<double>(x)), f);
}

InfNumber InfNumber::Log(const InfNumber& a, float base) {
    if (a._precision == 0) {
        throw InfNumberError("Zero infnumber Log error");
    }
    if (base == 0 || base == 1) {
        throw InfNumberError("Zero or One Log error");
    }
    const auto b = static_cast<double>(base);
    InfNumber result;
    result = result + InfNumber(std::log(a._precision) / std::log(b));
    if (a._exponent != 0) {
        result = result + InfNumber(a._exponent) / std::log10(b);
    }
    return result;
}

int32_t InfNumber::ToInt(const InfNumber& a) {
    const double value = a.PlainValue();
    if (value > 2147483647.0) {
        throw InfNumberError("ToInt value is bigger than max int");
    }
    if (!(value > -2147483649.0)) {
        return std::numeric_limits<int32_t>::min();  // far negative and NaN, as the hardware does
    }
    return static_cast<int32_t>(value);
}

float InfNumber::ToFloat(const InfNumber& a) {
    const double value = a.PlainValue();
    constexpr auto kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (value > kMax) {
        throw InfNumberError("ToFloat value is bigger than max float");
    }
    if (value < -kMax) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

InfNumber& InfNumber::SetPrecInt(InfNumber& a) {
    a._precision = RoundDecimals(a._precision, a._exponent);
    return a;
}

InfNumber InfNumber::Random(const InfNumber& a, const InfNumber& b, Tesk::Random& rng) {
    const float exponent =
        rng.Range(static_cast<float>(a._exponent), static_cast<float>(b._exponent));
    const float precision =
        rng.Range(static_cast<float>(a._precision), static_cast<float>(b._precision));
    return InfNumber(static_cast<double>(exponent), static_cast<double>(precision));
}

InfNumber InfNumber::RandomInt(const InfNumber& a, const InfNumber& b, Tesk::Random& rng) {
    const float exponent =
        rng.Range(static_cast<float>(a._exponent), static_cast<float>(b._exponent));
    const float precision =
        rng.Range(static_cast<float>(a._precision), static_cast<float>(b._precision));
    const auto e = static_cast<double>(exponent);
    return InfNumber(e, RoundDecimals(static_cast<double>(precision), e));
}

bool InfNumber::EqualZero() const {
    constexpr auto kLimit = static_cast<double>(0.1f);
    return std::fabs(_exponent) < kLimit && std::fabs(_precision) < kLimit;
}

std::size_t InfNumber::GetHashCode() const {
    return std::hash<double>{}(_precision + _exponent);
}

std::string InfNumber::ToString(NumberRepresentation representation) const {
    switch (representation) {
        case NumberRepresentation::LETTER: {
            std::string text =
                _precision == 0
                    ? std::string("0")
                    : Text(FormatDecimal(_precision * Pow10(std::fmod(_exponent, 3.0)), 2, false));
            AppendLetters(text, std::floor(_exponent / 3));
            return text;
        }
        case NumberRepresentation::SCIENTIFIC: {
            if (_exponent < 3) {
                return Text(FormatDecimal(PlainValue(), 2, true));
            }
            std::string text = Text(FormatDecimal(_precision, 2, true));
            text += 'E';
            AppendExponent(text, _exponent);
            return text;
        }
        case NumberRepresentation::ENGINEERING: {
            if (_exponent < 3) {
                return Text(FormatDecimal(PlainValue(), 1, true));
            }
            std::string text = Text(FormatDecimal(_precision * 100, 1, true));
            text += 'E';
            AppendExponent(text, _exponent - 2);
            return text;
        }
    }
    return "Error";
}

InfNumber operator+(const InfNumber& a, const InfNumber& b) {
    const double difference = a._exponent - b._exponent;
    if (std::fabs(difference) > InfNumber::_exponentSignificanceLimit) {
        return difference > 0 ? a : b;
    }
    // Computed at the smaller exponent so the smaller operand keeps all its digits.
    if (difference >= 0) {
        return InfNumber::Result(b._exponent, b._precision + a._precision * Pow10(difference));
    }
    return InfNumber::Result(a._exponent, a._precision + b._precision * Pow10(-difference));
}

InfNumber operator-(const InfNumber& a, const InfNumber& b) {
    const double difference = a._exponent - b._exponent;
    if (std::fabs(difference) > InfNumber::_exponentSignificanceLimit) {
        return difference > 0 ? a : -b;
    }
    if (difference >= 0) {
        return InfNumber::Result(b._exponent, a._precision * Pow10(difference) - b._precision);
    }
    return InfNumber::Result(a._exponent, a._precision - b._precision * Pow10(-difference));
}

InfNumber operator+(const InfNumber& a, double d) {
    if (a._exponent > InfNumber::_exponentSignificanceLimit) {
        return a;
    }
    return InfNumber::Result(0, a.PlainValue() + d);
}

InfNumber operator-(const InfNumber& a, int32_t n) {
    if (a._exponent > InfNumber::_exponentSignificanceLimit) {
        return a;
    }
    return InfNumber::Result(0, a.PlainValue() - n);
}

InfNumber operator-(const InfNumber& a) {
    return InfNumber::Result(a._exponent, -a._precision);
}

InfNumber operator*(const InfNumber& a, const InfNumber& b) {
    return InfNumber::Result(a._exponent + b._exponent, a._precision * b._precision);
}

InfNumber operator*(const InfNumber& a, double d) {
    return InfNumber::Result(a._exponent, a._precision * d);
}

InfNumber operator/(const InfNumber& a, const InfNumber& b) {
    return InfNumber::Result(a._exponent - b._exponent, a._precision / b._precision);
}

InfNumber operator/(const InfNumber& a, double d) {
    return InfNumber::Result(a._exponent, a._precision / d);
}

bool operator<=(int32_t num, const InfNumber& a) {
    return num <= a.PlainValue();
}

bool operator>=(int32_t num, const InfNumber& a) {
    return num >= a.PlainValue();
}

}  // namespace Tesk

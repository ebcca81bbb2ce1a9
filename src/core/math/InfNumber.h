#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace Tesk {

class Random;

/// How every `InfNumber` is written as text.
enum class NumberRepresentation : int32_t { LETTER = 0, SCIENTIFIC = 1, ENGINEERING = 2 };

/// Raised for a conversion or logarithm that has no meaningful result; `what()` is the fixed text.
class InfNumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InfNumber;

/// The plain numbers an `InfNumber` compares with at full double precision.
template <typename T>
concept InfComparable =
    std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, int64_t>;

/// The gold amount: mantissa × 10^exponent, both doubles, so balances far beyond a double's
/// range can be added, compared and shown with short suffixes ("1.5K", "12M", "3aa").
///
/// Values are normalised after every operation: zero is (0, 0); a magnitude of 10 or more has a
/// whole exponent ≥ 1 and a mantissa magnitude in [1, 10); smaller magnitudes keep exponent 0.
/// Addition ignores an operand more than ten powers of ten smaller, which is how the economy
/// treats dust next to a large balance. Comparing two `InfNumber`s works in single precision
/// (about seven digits); comparing with a plain number works in double precision. A copy is a
/// plain copy of the two fields, and only long text ever allocates.
class InfNumber {
public:
    /// The process-wide text form used by `ToString()`; LETTER unless something sets it.
    static inline NumberRepresentation numberRepresentation = NumberRepresentation::LETTER;

    /// Zero.
    InfNumber() = default;
    /// `val` with exponent 0, then normalised.
    explicit InfNumber(double val);
    /// precision × 10^exponent, normalised.
    InfNumber(double exponent, double precision);

    /// A new zero.
    static InfNumber Zero() { return {}; }
    /// The two persisted fields exactly as stored, for the save store; no normalisation.
    static InfNumber FromRaw(double exponent, double precision);

    /// Brings the fields to normal form in place (the +infinity mantissa is logged and clamped).
    void Restore();
    /// After arithmetic: an exponent below -5 becomes zero; a small negative one is folded back
    /// into the mantissa.
    void SmallNumberTest();

    /// -1, 0 or 1 in single precision: amounts within about one part in ten million are equal.
    static int Comparison(const InfNumber& a, const InfNumber& b);
    /// `Comparison(*this, other)`.
    int CompareTo(const InfNumber& other) const { return Comparison(*this, other); }
    /// 1 for an absent value, otherwise `Comparison`.
    int CompareTo(const std::optional<InfNumber>& other) const;
    /// 1 for nullptr, otherwise `Comparison`.
    int CompareTo(const InfNumber* other) const;
    /// Compares with a plain number at full double precision.
    int CompareTo(int32_t other) const;
    int CompareTo(float other) const;
    int CompareTo(int64_t other) const;
    /// `CompareTo(other) == 0`.
    bool Equals(const InfNumber& other) const { return CompareTo(other) == 0; }

    /// The larger of the two by `Comparison`; b when they compare equal.
    static InfNumber Max(const InfNumber& a, const InfNumber& b);
    /// The smaller of the two by `Comparison`; b when they compare equal.
    static InfNumber Min(const InfNumber& a, const InfNumber& b);
    /// Zero plus every value in order.
    static InfNumber Sum(std::span<const InfNumber> values);
    /// a / b as a float, with the exponents aligned in single precision.
    static float GetRatio(const InfNumber& a, const InfNumber& b);

    /// Exponent × f, mantissa^f in double precision; normalised, never zeroed.
    static InfNumber Pow(const InfNumber& a, float f);
    /// Exponent × n, mantissa^n in single precision; normalised, never zeroed.
    static InfNumber Pow(const InfNumber& a, int32_t n);
    /// `Pow(InfNumber(x), f)`.
    static InfNumber Pow(float x, float f);
    /// The logarithm to `base`; throws for a zero mantissa or a base of 0 or 1.
    static InfNumber Log(const InfNumber& a, float base);

    /// The plain value truncated toward zero; throws above 2147483647.
    static int32_t ToInt(const InfNumber& a);
    /// The plain value as a float; throws above the largest float.
    static float ToFloat(const InfNumber& a);
    /// Rounds a's mantissa in place (half to even) so that the plain value is whole; returns a.
    static InfNumber& SetPrecInt(InfNumber& a);

    /// Exponent and mantissa each drawn uniformly between a's and b's (exponent first).
    static InfNumber Random(const InfNumber& a, const InfNumber& b, Tesk::Random& rng);
    /// As `Random`, with the mantissa rounded so that the drawn value is whole.
    static InfNumber RandomInt(const InfNumber& a, const InfNumber& b, Tesk::Random& rng);

    /// Mantissa ≥ 0, so zero counts as positive.
    bool IsPositive() const { return _precision >= 0; }
    /// Mantissa < 0.
    bool IsNegative() const { return _precision < 0; }
    /// Both fields within ±0.1, so dust such as 0.05 counts as zero.
    bool EqualZero() const;

    /// The power of ten, in single precision.
    float GetExponent() const { return static_cast<float>(_exponent); }
    /// The mantissa, in single precision.
    float GetPrecision() const { return static_cast<float>(_precision); }
    /// The exact stored fields, for persistence and tests.
    double RawExponent() const { return _exponent; }
    double RawPrecision() const { return _precision; }

    /// Hash of mantissa + exponent. Note that `Comparison` equality is coarser than this.
    std::size_t GetHashCode() const;

    /// Text in the process-wide `numberRepresentation`.
    std::string ToString() const { return ToString(numberRepresentation); }
    /// Text in the given representation: "1.5K", "1.23E7" or "123.5E5"; "Error" for an unknown
    /// one. The decimal point is always '.', whatever the locale. Short results fit the string's
    /// inline buffer, so a label can be refreshed every frame without allocating.
    std::string ToString(NumberRepresentation representation) const;

    friend InfNumber operator+(const InfNumber& a, const InfNumber& b);
    friend InfNumber operator-(const InfNumber& a, const InfNumber& b);
    friend InfNumber operator+(const InfNumber& a, double d);
    friend InfNumber operator-(const InfNumber& a, int32_t n);
    friend InfNumber operator-(const InfNumber& a);
    friend InfNumber operator*(const InfNumber& a, const InfNumber& b);
    friend InfNumber operator*(const InfNumber& a, double d);
    friend InfNumber operator/(const InfNumber& a, const InfNumber& b);
    friend InfNumber operator/(const InfNumber& a, double d);
    friend bool operator<=(int32_t num, const InfNumber& a);
    friend bool operator>=(int32_t num, const InfNumber& a);

    /// `a = a op b`, for any right-hand side the binary operator accepts.
    template <typename T>
    InfNumber& operator+=(const T& rhs) {
        return *this = *this + rhs;
    }
    template <typename T>
    InfNumber& operator-=(const T& rhs) {
        return *this = *this - rhs;
    }
    template <typename T>
    InfNumber& operator*=(const T& rhs) {
        return *this = *this * rhs;
    }
    template <typename T>
    InfNumber& operator/=(const T& rhs) {
        return *this = *this / rhs;
    }

private:
    static constexpr double _exponentSignificanceLimit = 10;
    static constexpr double _exponentMinLimit = -5;

    /// A fresh result of arithmetic: `Restore` (in the constructor), then `SmallNumberTest`.
    static InfNumber Result(double exponent, double precision);
    /// mantissa × 10^exponent as one double.
    double PlainValue() const;
    /// The full-precision comparison used against plain numbers.
    int ComparePlain(const InfNumber& other) const;

    double _exponent = 0;
    double _precision = 0;
};

/// If the exponents differ by more than 10, the operand with the larger one; else the exact sum.
InfNumber operator+(const InfNumber& a, const InfNumber& b);
/// If the exponents differ by more than 10, a or -b, whichever is larger in scale; else exact.
InfNumber operator-(const InfNumber& a, const InfNumber& b);
/// a unchanged above exponent 10, otherwise a's plain value plus d (floats promote here).
InfNumber operator+(const InfNumber& a, double d);
/// Integers add exactly, through the double overload.
inline InfNumber operator+(const InfNumber& a, int32_t n) {
    return a + static_cast<double>(n);
}
/// a unchanged above exponent 10, otherwise a's plain value minus n.
InfNumber operator-(const InfNumber& a, int32_t n);
/// Only whole numbers are subtracted from a plain value; fractions would truncate silently.
InfNumber operator-(const InfNumber& a, double d) = delete;
/// The mantissa negated.
InfNumber operator-(const InfNumber& a);
/// Exponents added, mantissas multiplied.
InfNumber operator*(const InfNumber& a, const InfNumber& b);
/// The mantissa scaled by d (floats promote here).
InfNumber operator*(const InfNumber& a, double d);
/// Integers scale exactly, through the double overload.
inline InfNumber operator*(const InfNumber& a, int32_t n) {
    return a * static_cast<double>(n);
}
/// Exponents subtracted, mantissas divided; a zero divisor logs and clamps to the largest value.
InfNumber operator/(const InfNumber& a, const InfNumber& b);
/// The mantissa divided by d (floats promote here).
InfNumber operator/(const InfNumber& a, double d);
/// Integers divide exactly, through the double overload.
inline InfNumber operator/(const InfNumber& a, int32_t n) {
    return a / static_cast<double>(n);
}

/// Two `InfNumber`s compare by `Comparison`, in single precision.
inline bool operator==(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) == 0;
}
inline bool operator!=(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) != 0;
}
inline bool operator<(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) < 0;
}
inline bool operator>(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) > 0;
}
inline bool operator<=(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) <= 0;
}
inline bool operator>=(const InfNumber& a, const InfNumber& b) {
    return a.CompareTo(b) >= 0;
}

/// A plain number on either side compares through `CompareTo`, at double precision.
template <InfComparable T>
bool operator==(const InfNumber& a, T n) {
    return a.CompareTo(n) == 0;
}
template <InfComparable T>
bool operator!=(const InfNumber& a, T n) {
    return a.CompareTo(n) != 0;
}
template <InfComparable T>
bool operator<(const InfNumber& a, T n) {
    return a.CompareTo(n) < 0;
}
template <InfComparable T>
bool operator>(const InfNumber& a, T n) {
    return a.CompareTo(n) > 0;
}
template <InfComparable T>
bool operator<=(const InfNumber& a, T n) {
    return a.CompareTo(n) <= 0;
}
template <InfComparable T>
bool operator>=(const InfNumber& a, T n) {
    return a.CompareTo(n) >= 0;
}
template <InfComparable T>
bool operator==(T n, const InfNumber& a) {
    return a.CompareTo(n) == 0;
}
template <InfComparable T>
bool operator!=(T n, const InfNumber& a) {
    return a.CompareTo(n) != 0;
}
template <InfComparable T>
bool operator<(T n, const InfNumber& a) {
    return a.CompareTo(n) > 0;
}
template <InfComparable T>
bool operator>(T n, const InfNumber& a) {
    return a.CompareTo(n) < 0;
}
template <InfComparable T>
requires(!std::same_as<T, int32_t>) bool operator<=(T n, const InfNumber& a) {
    return a.CompareTo(n) >= 0;
}
template <InfComparable T>
requires(!std::same_as<T, int32_t>) bool operator>=(T n, const InfNumber& a) {
    return a.CompareTo(n) <= 0;
}
/// An int on the left of <= or >= is compared with the plain double value directly, so these
/// two are not the mirror of `CompareTo` for unnormalised values.
bool operator<=(int32_t num, const InfNumber& a);
bool operator>=(int32_t num, const InfNumber& a);

}  // namespace Tesk

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

/// Digit counting for `InfNumber`'s normalisation, and the fixed-point text that the counting
/// and the gold labels are both defined by. Plain free functions in a namespace (no state), so
/// callers write `Morl::MathExtensions::GetDigits(x)`. Nothing here allocates.
namespace Morl::MathExtensions {

/// A number's text held on the stack, long enough for any finite double with 15 decimals.
struct DecimalText {
    std::array<char, 352> chars{};
    std::size_t size = 0;

    /// The written characters.
    std::string_view View() const { return {chars.data(), size}; }
};

/// Writes `value` with at most `maxDecimals` decimals, in the "#.##" / "0.##" style: the value is
/// first rounded to `significantDigits` significant digits (15 for doubles, 7 for floats), then
/// half away from zero at `maxDecimals`; trailing zeros and a bare decimal point are dropped; a
/// magnitude below 1 gets a leading "0" only when `leadingZero` is set; a value that rounds to
/// zero loses its sign. The decimal point is always '.'. NaN and the infinities are written
/// "NaN", "Infinity" and "-Infinity".
DecimalText FormatDecimal(double value, int maxDecimals, bool leadingZero,
                          int significantDigits = 15);

/// Characters before the decimal point of `val` written with up to nine decimals (see
/// `FormatDecimal`): a minus sign counts, and magnitudes below 1 give 0 unless they round up to
/// 1, so 123.45 → 3, -7.5 → 2, 0.25 → 0, -0.5 → 1 ("-.5").
int32_t GetDigits(double val);

/// The same count on the single-precision text (7 significant digits).
int32_t GetDigits(float val);

/// The number of decimal digits of |val|: 1 for 0, floor(log10(|val|)) + 1 otherwise.
int32_t GetDigits(int32_t val);

}  // namespace Morl::MathExtensions

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Localization {

/// The letter-case and number rules of one culture, through ICU: what turns "istanbul" into
/// "ISTANBUL" under en-US and "İSTANBUL" under tr-TR. A plain value; ICU stays in the .cpp.
///
/// Case changes leave rich-text tags alone ("<sprite=0>", "<color=yellow>"): the text
/// renderer reads tags case-sensitively, so an upper-cased tag would show as text.
class TextInfo {
public:
    /// The root rules (no culture), in force before any table is loaded.
    TextInfo() = default;

    /// The rules of a culture named by its tag ("en-US", "tr-TR"), or nothing with `error`
    /// set when the name is malformed or names a language or region ICU does not know.
    static std::optional<TextInfo> ForCulture(std::string_view name, std::string& error);

    /// The culture's tag as given ("" for the root rules).
    const std::string& CultureName() const { return _name; }

    std::string ToUpper(std::string_view text) const;
    std::string ToLower(std::string_view text) const;
    /// Each word's first letter in upper case and the rest in lower case; words written
    /// wholly in capitals ("UFO") stay as they are.
    std::string ToTitleCase(std::string_view text) const;

    /// Whole number with the culture's group separator and at least two digits (the "0,0"
    /// pattern): 0 -> "00", 25000 -> "25,000" under en-US and "25.000" under tr-TR.
    std::string FormatNumber(int64_t value) const;

private:
    std::string _name;
    /// ICU's own locale id ("en_US"); empty for the root rules.
    std::string _icuId;
};

}  // namespace Tesk::Localization

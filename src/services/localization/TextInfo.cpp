#include "services/localization/TextInfo.h"

#include <cctype>
#include <memory>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace Tesk::Localization {
namespace {

icu::Locale LocaleOf(const std::string& icuId) {
    return icuId.empty() ? icu::Locale::getRoot() : icu::Locale(icuId.c_str());
}

/// Calls `plain(segment)` for the text between tags and `tag(segment)` for each tag: a '<'
/// followed by a letter or '/', up to a '>' before any other '<' or line break ("a < b"
/// stays text).
template <typename Plain, typename Tag>
void SplitTags(std::string_view text, Plain&& plain, Tag&& tag) {
    size_t start = 0;
    size_t at = 0;
    while (at < text.size()) {
        const bool opens =
            text[at] == '<' && at + 1 < text.size() &&
            (std::isalpha(static_cast<unsigned char>(text[at + 1])) != 0 || text[at + 1] == '/');
        if (!opens) {
            ++at;
            continue;
        }
        const size_t close = text.find_first_of("<>\n", at + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++at;
            continue;
        }
        if (at > start) {
            plain(text.substr(start, at - start));
        }
        tag(text.substr(at, close + 1 - at));
        at = close + 1;
        start = at;
    }
    if (start < text.size()) {
        plain(text.substr(start));
    }
}

/// Applies `change` to the text between tags and keeps the tags as written.
template <typename Change>
std::string OutsideTags(std::string_view text, Change&& change) {
    std::string out;
    out.reserve(text.size());
    SplitTags(
        text,
        [&](std::string_view plain) {
            icu::UnicodeString s = icu::UnicodeString::fromUTF8(
                icu::StringPiece(plain.data(), static_cast<int32_t>(plain.size())));
            change(s);
            s.toUTF8String(out);
        },
        [&](std::string_view tag) { out += tag; });
    return out;
}

bool IsWordPart(UChar32 c) {
    return u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

bool IsApostrophe(UChar32 c) {
    return c == u'\'' || c == u'\u2019';
}

/// A word wholly in capitals: cased letters only in upper case.
bool IsAllCapitals(const icu::UnicodeString& word) {
    bool upper = false;
    for (int32_t i = 0; i < word.length(); i = word.moveIndex32(i, 1)) {
        const UChar32 c = word.char32At(i);
        if (u_isULowercase(c) || u_istitle(c)) {
            return false;
        }
        upper = upper || u_isUUppercase(c);
    }
    return upper;
}

void TitleCase(icu::UnicodeString& text, const icu::Locale& locale) {
    icu::UnicodeString out;
    int32_t i = 0;
    while (i < text.length()) {
        const UChar32 c = text.char32At(i);
        if (!IsWordPart(c)) {
            out.append(c);
            i = text.moveIndex32(i, 1);
            continue;
        }
        // A word runs over letters, digits and marks, and over an apostrophe inside it
        // ("don't" is one word).
        int32_t end = i;
        while (end < text.length()) {
            const UChar32 d = text.char32At(end);
            const int32_t next = text.moveIndex32(end, 1);
            if (IsWordPart(d) ||
                (IsApostrophe(d) && next < text.length() && IsWordPart(text.char32At(next)))) {
                end = next;
            } else {
                break;
            }
        }
        icu::UnicodeString word(text, i, end - i);
        if (!IsAllCapitals(word)) {
            word.toTitle(nullptr, locale, U_TITLECASE_WHOLE_STRING);
        }
        out.append(word);
        i = end;
    }
    text = out;
}

}  // namespace

std::optional<TextInfo> TextInfo::ForCulture(std::string_view name, std::string& error) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (name.empty()) {
        error = "the culture name is empty";
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(
        icu::StringPiece(name.data(), static_cast<int32_t>(name.size())), status);
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') {
        error = quoted + " is not a culture name";
        return std::nullopt;
    }
    // ICU makes a locale of any well-formed tag; a culture is one whose language (and
    // region, when given) it actually knows.
    if (*locale.getISO3Language() == '\0') {
        error = quoted + " names no known language";
        return std::nullopt;
    }
    if (*locale.getCountry() != '\0' && *locale.getISO3Country() == '\0') {
        error = quoted + " names no known region";
        return std::nullopt;
    }
    TextInfo info;
    info._name = std::string(name);
    info._icuId = locale.getName();
    return info;
}

std::string TextInfo::ToUpper(std::string_view text) const {
    const icu::Locale locale = LocaleOf(_icuId);
    return OutsideTags(text, [&](icu::UnicodeString& s) { s.toUpper(locale); });
}

std::string TextInfo::ToLower(std::string_view text) const {
    const icu::Locale locale = LocaleOf(_icuId);
    return OutsideTags(text, [&](icu::UnicodeString& s) { s.toLower(locale); });
}

std::string TextInfo::ToTitleCase(std::string_view text) const {
    const icu::Locale locale = LocaleOf(_icuId);
    return OutsideTags(text, [&](icu::UnicodeString& s) { TitleCase(s, locale); });
}

std::string TextInfo::FormatNumber(int64_t value) const {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(LocaleOf(_icuId), status));
    if (U_FAILURE(status) || !format) {
        return std::to_string(value);
    }
    format->setGroupingUsed(true);
    format->setMinimumIntegerDigits(2);
    format->setMaximumFractionDigits(0);
    icu::UnicodeString formatted;
    format->format(static_cast<int64_t>(value), formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

}  // namespace Tesk::Localization

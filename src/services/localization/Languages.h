#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Tesk {
class IPreferences;
}

namespace Tesk::Localization {

class LocalizationManager;

/// A language the game ships a table for: its culture (the table's name) and its name as its
/// own speakers write it, which is how the settings offer it.
struct Language {
    std::string_view Culture;
    std::string_view Name;
};

/// The shipped tables, in the order the settings row steps through them. en-US is the default
/// table every other one falls back to.
inline constexpr std::array<Language, 9> kLanguages{{
    {"en-US", "English"},
    {"sv-SE", "Svenska"},
    {"da-DK", "Dansk"},
    {"nb-NO", "Norsk bokmål"},
    {"fi-FI", "Suomi"},
    {"de-DE", "Deutsch"},
    {"fr-FR", "Français"},
    {"es-ES", "Español"},
    {"tr-TR", "Türkçe"},
}};

/// The preference that holds the player's own choice of culture. prefs.json is the game's own
/// store; the records keep exactly the members their format's runtime reads.
inline constexpr std::string_view kLanguagePref = "Language";

/// The shipped language of `culture` ("sv-SE"), or none.
const Language* FindLanguage(std::string_view culture);

/// The shipped culture a POSIX locale name speaks ("sv_SE.UTF-8", "de_AT@euro", "nn_NO"), by
/// its language alone: a region we have no table for reads its language's table. Empty for
/// "C", "POSIX" and languages we do not ship.
std::string_view CultureOfLocale(std::string_view locale);

/// Reads an environment variable: null when unset.
using Environment = std::function<const char*(const char*)>;

/// The culture the desktop asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set and
/// not empty decides, as it does for every program's messages; en-US when it names no
/// language we ship.
std::string_view SystemCulture(const Environment& environment);

/// The player's choice when it names a shipped language, otherwise the system's.
std::string_view ChosenCulture(const IPreferences& preferences, const Environment& environment);

/// Keeps `culture` as the player's choice.
void ChooseCulture(IPreferences& preferences, std::string_view culture);

/// Loads `culture` as the current table over en-US as the default, so its case and number
/// rules are the ones in force. False when ICU does not know the culture (logged); a table that
/// cannot be read is logged and leaves the default table to answer.
bool UseCulture(LocalizationManager& manager, std::string_view culture);

/// The process's own environment.
const char* ProcessEnvironment(const char* name);

}  // namespace Tesk::Localization

#include "services/localization/Languages.h"

#include <cstdlib>

#include "core/prefs/Preferences.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Localization {

const Language* FindLanguage(std::string_view culture) {
    for (const Language& language : kLanguages) {
        if (language.Culture == culture) {
            return &language;
        }
    }
    return nullptr;
}

std::string_view CultureOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "nn" || code == "no") {
        // Nynorsk readers read Bokmål, and "no" is the old name of both.
        return "nb-NO";
    }
    for (const Language& language : kLanguages) {
        if (language.Culture.substr(0, language.Culture.find('-')) == code) {
            return language.Culture;
        }
    }
    return {};
}

std::string_view SystemCulture(const Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment ? environment(name) : nullptr;
        if (value != nullptr && *value != '\0') {
            const std::string_view culture = CultureOfLocale(value);
            return culture.empty() ? LocalizationManager::kCulture : culture;
        }
    }
    return LocalizationManager::kCulture;
}

std::string_view ChosenCulture(const IPreferences& preferences, const Environment& environment) {
    const std::string chosen = preferences.GetString(kLanguagePref);
    if (const Language* language = FindLanguage(chosen)) {
        return language->Culture;
    }
    return SystemCulture(environment);
}

void ChooseCulture(IPreferences& preferences, std::string_view culture) {
    preferences.SetString(kLanguagePref, culture);
    preferences.Save();
}

bool UseCulture(LocalizationManager& manager, std::string_view culture) {
    // The default table first: case rules follow the culture loaded last.
    manager.LoadDefaultLocalizedText(LocalizationManager::kCulture);
    return manager.LoadLocalizedText(culture);
}

const char* ProcessEnvironment(const char* name) {
    return std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read on the main thread at start
}

}  // namespace Tesk::Localization

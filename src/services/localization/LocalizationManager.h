#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "services/localization/TextInfo.h"

namespace Tesk::Engine {
class ITextResources;
}

namespace Tesk::Localization {

/// Every text the player reads, looked up by key in the localization tables.
///
/// Two tables are held: the current language's and a default one, consulted when the
/// current one holds an empty text for a key. A table is the text resource
/// "Localization/<culture>" (`{"items": {"key": "text", ...}}`), and every table has the key
/// "missingTextString", whose text a key absent from it gets. Unless a table was loaded before,
/// en-US is loaded as both tables the first time any text is asked for; the game loads the
/// player's language over en-US at start (`UseCulture`, Languages.h). Case changes follow the
/// letter-case rules of the culture loaded last.
///
/// The app creates one at start and registers it (`LocalizationHolder`); a test registers its
/// own and clears it. A registered instance clears itself when destroyed. Main thread only.
class LocalizationManager {
public:
    enum class TextType : int32_t {
        NORMAL = 0,  ///< as stored
        UPPER = 1,
        LOWER = 2,
        TITLE = 3,  ///< each word capitalised; words wholly in capitals unchanged
    };

    /// One table: key to text.
    struct LocalizationData {
        std::map<std::string, std::string, std::less<>> items;

        /// The key's text, or the text stored under "missingTextString" when the key is
        /// absent ("" when that is absent too).
        std::string GetText(std::string_view key) const;
    };

    /// The default culture: the default table, and the current one until another is loaded.
    static constexpr std::string_view kCulture = "en-US";
    /// The key every table must hold.
    static constexpr std::string_view kMissingTextKey = "missingTextString";

    /// Reads tables from `resources`, which must outlive it.
    explicit LocalizationManager(const Engine::ITextResources& resources);
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    static void Register(LocalizationManager& instance);
    static void Clear();
    /// The registered instance, or none.
    static LocalizationManager* Instance();

    /// The single look-up every screen uses: the key's text from the registered instance in
    /// the given case. Without a registered instance, or when no table could be loaded, the
    /// key itself (so a screen shows what is missing instead of nothing).
    static std::string GetLocalizedText(std::string_view key, TextType textType);
    /// `value` with the registered culture's group separator and at least two digits.
    static std::string FormatNumber(int64_t value);

    /// This instance's look-up; loads en-US as both tables on first use, unless a table was
    /// loaded before.
    std::string Lookup(std::string_view key, TextType textType);

    /// Loads the current table and case rules of a culture. False (with the error logged,
    /// then "Culture info fault") when the culture is unknown; the table is set before that
    /// check, as it was read.
    bool LoadLocalizedText(std::string_view lang);
    /// The same for the default table.
    bool LoadDefaultLocalizedText(std::string_view lang);
    /// The table of a culture, or nothing after logging why it could not be read.
    std::optional<LocalizationData> LoadDict(std::string_view lang) const;

    /// The case and number rules in force.
    const TextInfo& CurrentTextInfo() const { return _currentTextInfo; }
    bool HasTables() const { return _localizationData || _defaultLocalizationData; }

private:
    bool LoadInto(std::optional<LocalizationData>& table, std::string_view lang);
    void EnsureLoaded();

    const Engine::ITextResources& _resources;
    std::optional<LocalizationData> _localizationData;
    std::optional<LocalizationData> _defaultLocalizationData;
    TextInfo _currentTextInfo;
    bool _loaded = false;
    /// Keys already reported as absent, so a text drawn every frame logs once.
    std::set<std::string, std::less<>> _reportedMissing;

    static inline LocalizationManager* s_instance = nullptr;
};

/// The table format, for `SerializationHandler`: exactly the member `items`, an object of
/// strings holding "missingTextString".
void from_json(const nlohmann::json& json, LocalizationManager::LocalizationData& data);
void to_json(nlohmann::json& json, const LocalizationManager::LocalizationData& data);

}  // namespace Tesk::Localization

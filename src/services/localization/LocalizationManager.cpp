#include "services/localization/LocalizationManager.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/log/Log.h"
#include "engine/services/TextResources.h"
#include "services/localization/SerializationHandler.h"

namespace Tesk::Localization {

std::string LocalizationManager::LocalizationData::GetText(std::string_view key) const {
    auto found = items.find(key);
    if (found == items.end()) {
        found = items.find(kMissingTextKey);
    }
    return found != items.end() ? found->second : std::string();
}

void from_json(const nlohmann::json& json, LocalizationManager::LocalizationData& data) {
    if (!json.is_object()) {
        throw std::runtime_error(std::string("the top level must be an object, not ") +
                                 json.type_name());
    }
    for (const auto& [member, value] : json.items()) {
        if (member != "items") {
            throw std::runtime_error("unknown member \"" + member + "\"");
        }
    }
    const auto items = json.find("items");
    if (items == json.end()) {
        throw std::runtime_error("missing member \"items\"");
    }
    if (!items->is_object()) {
        throw std::runtime_error(std::string("\"items\" must be an object, not ") +
                                 items->type_name());
    }
    data.items.clear();
    for (const auto& [key, text] : items->items()) {
        if (!text.is_string()) {
            throw std::runtime_error("the text of \"" + key + "\" must be a string, not " +
                                     text.type_name());
        }
        data.items.emplace(key, text.get<std::string>());
    }
    if (!data.items.contains(LocalizationManager::kMissingTextKey)) {
        throw std::runtime_error("the key \"" + std::string(LocalizationManager::kMissingTextKey) +
                                 "\" is missing");
    }
}

void to_json(nlohmann::json& json, const LocalizationManager::LocalizationData& data) {
    json = nlohmann::json{{"items", data.items}};
}

LocalizationManager::LocalizationManager(const Engine::ITextResources& resources)
    : _resources(resources) {}

LocalizationManager::~LocalizationManager() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void LocalizationManager::Register(LocalizationManager& instance) {
    s_instance = &instance;
}

void LocalizationManager::Clear() {
    s_instance = nullptr;
}

LocalizationManager* LocalizationManager::Instance() {
    return s_instance;
}

std::string LocalizationManager::GetLocalizedText(std::string_view key, TextType textType) {
    if (s_instance == nullptr) {
        return std::string(key);
    }
    return s_instance->Lookup(key, textType);
}

std::string LocalizationManager::FormatNumber(int64_t value) {
    return s_instance != nullptr ? s_instance->_currentTextInfo.FormatNumber(value)
                                 : TextInfo().FormatNumber(value);
}

void LocalizationManager::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    LoadLocalizedText(kCulture);
    LoadDefaultLocalizedText(kCulture);
}

std::string LocalizationManager::Lookup(std::string_view key, TextType textType) {
    EnsureLoaded();
    if (!HasTables()) {
        return std::string(key);
    }
    std::string text;
    if (_localizationData) {
        if (!_localizationData->items.contains(key) && !_reportedMissing.contains(key)) {
            _reportedMissing.emplace(key);
            Log::Warning("Localization: the key \"" + std::string(key) +
                         "\" is missing from the table of " + _currentTextInfo.CultureName());
        }
        text = _localizationData->GetText(key);
    }
    if (text.empty() && _defaultLocalizationData) {
        text = _defaultLocalizationData->GetText(key);
    }
    switch (textType) {
        case TextType::UPPER:
            return _currentTextInfo.ToUpper(text);
        case TextType::LOWER:
            return _currentTextInfo.ToLower(text);
        case TextType::TITLE:
            return _currentTextInfo.ToTitleCase(text);
        case TextType::NORMAL:
            break;
    }
    return text;
}

bool LocalizationManager::LoadLocalizedText(std::string_view lang) {
    _reportedMissing.clear();  // another table may lack other keys
    return LoadInto(_localizationData, lang);
}

bool LocalizationManager::LoadDefaultLocalizedText(std::string_view lang) {
    return LoadInto(_defaultLocalizationData, lang);
}

bool LocalizationManager::LoadInto(std::optional<LocalizationData>& table, std::string_view lang) {
    // A table loaded on purpose (another language, a test's) is not replaced by the first
    // look-up's en-US.
    _loaded = true;
    table = LoadDict(lang);
    std::string error;
    std::optional<TextInfo> info = TextInfo::ForCulture(lang, error);
    if (!info) {
        Log::Error("Localization: " + error);
        Log::Error("Culture info fault");
        return false;
    }
    _currentTextInfo = std::move(*info);
    return true;
}

std::optional<LocalizationManager::LocalizationData> LocalizationManager::LoadDict(
    std::string_view lang) const {
    const std::string name = "Localization/" + std::string(lang);
    const std::optional<std::string> text = _resources.Load(name);
    if (!text) {
        Log::Error("Localization: the table \"" + name + "\" could not be read");
        return std::nullopt;
    }
    std::string error;
    std::optional<LocalizationData> data =
        SerializationHandler::TryDeserialize<LocalizationData>(*text, {}, error);
    if (!data) {
        Log::Error("Localization: the table \"" + name + "\" is broken: " + error);
    }
    return data;
}

}  // namespace Tesk::Localization

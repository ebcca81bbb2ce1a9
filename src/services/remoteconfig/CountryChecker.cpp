#include "services/remoteconfig/CountryChecker.h"

#include <charconv>
#include <cmath>

#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "core/util/Json.h"
#include "services/remoteconfig/CountryLookup.h"

namespace Tesk::RemoteConfig {

const Values& DefaultCountryCodes() {
    static const Values table = {{"US", "1"},   {"DE", "0.6"}, {"CA", "0.6"}, {"GB", "0.8"},
                                 {"AU", "0.8"}, {"NL", "0.8"}, {"BE", "0.8"}, {"NZ", "1"}};
    return table;
}

std::optional<double> ReadChance(std::string_view text) {
    double chance = 0.0;
    // from_chars reads the C locale's "." whatever the process's locale says.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), chance);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(chance) || chance < 0.0 || chance > 1.0) {
        return std::nullopt;
    }
    return chance;
}

std::string TerritoryOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) {
        return {};
    }
    std::string_view territory = locale.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    if (territory.size() != 2) {
        return {};
    }
    std::string code;
    for (const char c : territory) {
        if (c >= 'a' && c <= 'z') {
            code += static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            code += c;
        } else {
            return {};
        }
    }
    return code;
}

std::string SystemRegion(const std::function<const char*(const char*)>& environment) {
    for (const char* name : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
        const char* value = environment ? environment(name) : nullptr;
        if (value != nullptr && *value != '\0') {
            return TerritoryOfLocale(value);
        }
    }
    return {};
}

Expected<Values> ReadCountryTable(std::string_view json) {
    const auto document = ParseJsonObject(json);
    if (!document) {
        return Expected<Values>::Fail(document.Error());
    }
    Values table;
    for (const auto& [code, chance] : document.Value().items()) {
        if (!chance.is_string()) {
            return Expected<Values>::Fail("the chance of \"" + code + "\" is not a text");
        }
        table[code] = chance.get<std::string>();
    }
    return table;
}

Expected<CountryResult> ReadCountryResult(std::string_view json) {
    const auto document = ParseJsonObject(json);
    if (!document) {
        return Expected<CountryResult>::Fail(document.Error());
    }
    const nlohmann::json& answer = document.Value();
    CountryResult result;
    if (!answer.contains("country") || !answer["country"].is_string()) {
        return Expected<CountryResult>::Fail("it has no \"country\" text");
    }
    result.Country = answer["country"].get<std::string>();
    if (answer.contains("state") && answer["state"].is_string()) {
        result.State = answer["state"].get<std::string>();
    }
    return result;
}

CountryChecker::CountryChecker(Parts parts) : _parts(std::move(parts)) {}

void CountryChecker::Start() {
    CheckDefaultCountry();
    FetchRemoteConfig();
}

void CountryChecker::CheckDefaultCountry() {
    if (_parts.Store == nullptr || _parts.Store->PlayerData().CheckedCountry) {
        return;
    }
    _countryName = _parts.Region;
    if (const auto found = DefaultCountryCodes().find(_countryName);
        found != DefaultCountryCodes().end()) {
        _chance = ReadChance(found->second).value_or(-1.0);
    }
    const float draw = _parts.Draw ? _parts.Draw() : 1.0f;
    Save::PlayerData& player = _parts.Store->PlayerData();
    if (!player.PreferredCountry && _chance > draw) {
        Prefer();
    }
    player.CheckedCountry = true;
    player.Dirty = true;
}

void CountryChecker::FetchRemoteConfig() {
    if (_parts.Config == nullptr) {
        return;
    }
    Log::Info("Fetching data...");
    std::weak_ptr<bool> alive = _alive;
    _parts.Config->Fetch(0.0, [this, alive](bool fetched) {
        if (alive.expired()) {
            return;
        }
        if (!fetched) {
            Log::Error("Failed to fetch Remote Config.");
            return;
        }
        _parts.Config->Activate([this, alive](bool) {
            if (alive.expired()) {
                return;
            }
            const std::optional<std::string> remote = _parts.Config->Value("preferred_countries");
            if (!remote) {
                return;
            }
            auto table = ReadCountryTable(*remote);
            if (!table) {
                Log::Warning("The remote table of countries could not be read: " + table.Error());
                return;
            }
            _countryCodes = std::move(table.Value());
            if (_parts.Lookup == nullptr) {
                return;
            }
            _parts.Lookup->Lookup([this, alive](Expected<std::string> body) {
                if (alive.expired()) {
                    return;
                }
                if (!body) {
                    Log::Error("Failed to fetch country data: " + body.Error());
                    return;
                }
                ProcessCountryResponse(body.Value());
            });
        });
    });
}

void CountryChecker::ProcessCountryResponse(std::string_view json) {
    const auto answer = ReadCountryResult(json);
    if (!answer) {
        Log::Warning("The country answer could not be read: " + answer.Error());
        return;
    }
    if (_parts.Store == nullptr) {
        return;
    }
    _countryName = answer.Value().Country;
    double chance = 0.0;
    if (_countryCodes) {
        if (const auto found = _countryCodes->find(_countryName); found != _countryCodes->end()) {
            const std::optional<double> read = ReadChance(found->second);
            if (!read) {
                Log::Warning("The chance of " + _countryName + " could not be read: \"" +
                             found->second + "\"");
                return;
            }
            chance = *read;
        }
    }
    _chance = chance;
    Save::PlayerData& player = _parts.Store->PlayerData();
    if (_chance > 0.0 && !player.PreferredCountry) {
        const float draw = _parts.Draw ? _parts.Draw() : 1.0f;
        if (_chance > draw) {
            Prefer();
        }
    }
    player.Dirty = true;
}

void CountryChecker::Prefer() {
    _parts.Store->PlayerData().PreferredCountry = true;
    Events::Raise(_parts.Events, Events::CountryPreferred{});
}

}  // namespace Tesk::RemoteConfig

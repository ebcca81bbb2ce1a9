#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/Expected.h"
#include "services/remoteconfig/RemoteConfig.h"

namespace Tesk::Events {
class EventBus;
}
namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::RemoteConfig {

class ICountryLookup;

/// The built-in table of the first start: country code to chance text.
const Values& DefaultCountryCodes();

/// A chance text ("0.6") read with "." as the decimal separator whatever the locale: a number
/// from 0 to 1, or none.
std::optional<double> ReadChance(std::string_view text);

/// The territory of a POSIX locale name as a two-letter code ("en_US.UTF-8" reads "US"); empty
/// when it names none ("C", "de", "POSIX").
std::string TerritoryOfLocale(std::string_view locale);

/// The desktop's region: the territory of the first of LC_ALL, LC_ADDRESS and LANG that is set
/// and not empty, as the locale categories take precedence.
std::string SystemRegion(const std::function<const char*(const char*)>& environment);

/// A table of country code to chance text, as the remote configuration holds it.
Expected<Values> ReadCountryTable(std::string_view json);

/// The country look-up's answer.
struct CountryResult {
    std::string Country;
    std::string State;
};
Expected<CountryResult> ReadCountryResult(std::string_view json);

/// Decides whether the player is a reporting player (the analytics are sent only for one): a
/// draw against the chance of the player's country. On the first start the desktop's region is
/// drawn against the built-in table; on every start the remote table ("preferred_countries")
/// is fetched and the looked-up country drawn against it, until the player is preferred. The
/// flag (`PlayerData::PreferredCountry`) is never cleared here. Everything runs on the main
/// thread; the slow steps answer through the queue.
class CountryChecker {
public:
    struct Parts {
        /// The records are read again at every step: a cloud copy may replace them meanwhile.
        Save::SaveGame* Store = nullptr;
        /// None: only the first-start check runs.
        IRemoteConfig* Config = nullptr;
        ICountryLookup* Lookup = nullptr;
        Events::EventBus* Events = nullptr;
        /// A uniform draw from 0 to 1, both included.
        std::function<float()> Draw;
        /// The desktop's two-letter region (`SystemRegion`).
        std::string Region;
    };

    explicit CountryChecker(Parts parts);

    /// The first-start check, then the remote one.
    void Start();
    void CheckDefaultCountry();
    void FetchRemoteConfig();
    void ProcessCountryResponse(std::string_view json);

    /// The last country found ("" until one is).
    const std::string& CountryName() const { return _countryName; }
    /// The chance of that country; -1 until one has been found.
    double Chance() const { return _chance; }

private:
    void Prefer();

    Parts _parts;
    std::optional<Values> _countryCodes;
    std::string _countryName;
    double _chance = -1.0;
    // Answers that arrive after the checker is gone find it expired.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tesk::RemoteConfig

#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/util/Expected.h"

namespace Tesk::Engine {
class MainThreadQueue;
}
namespace Tesk::Net {
class HttpWorker;
}

namespace Tesk::RemoteConfig {

/// The preference that sets the country look-up's host ("geo.example.net" or a URL's start).
inline constexpr std::string_view kCountryHostPref = "CountryLookupHost";

/// Where the player is, asked of a web service: one asynchronous GET whose answer is the
/// service's body text (a JSON object with the country's ISO 3166-1 alpha-2 code) or the reason
/// there is none. The answer comes on the main thread.
class ICountryLookup {
public:
    virtual ~ICountryLookup() = default;

    virtual void Lookup(std::function<void(Expected<std::string> body)> done) = 0;
};

/// The look-up as an HTTPS GET of `<host>/v4/country` on the run's HTTP worker. A host without a
/// scheme is reached over https; an answer other than 2xx is a failure naming its status.
class HttpCountryLookup final : public ICountryLookup {
public:
    struct Setup {
        /// Empty: every look-up fails.
        std::string Host;
        /// An extra authority to trust (tests' servers).
        std::string CaFile;
        /// Without a bound, a service that never answers would hold the check for the run.
        std::chrono::milliseconds ConnectTimeout{5000};
        std::chrono::milliseconds TotalTimeout{10000};
    };

    HttpCountryLookup(Engine::MainThreadQueue& mainThread, Net::HttpWorker& http, Setup setup);

    void Lookup(std::function<void(Expected<std::string> body)> done) override;

    /// The address asked: `host` + "/v4/country".
    const std::string& Url() const { return _url; }

private:
    Engine::MainThreadQueue& _mainThread;
    Net::HttpWorker& _http;
    Setup _setup;
    std::string _url;
};

}  // namespace Tesk::RemoteConfig

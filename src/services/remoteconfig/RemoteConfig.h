#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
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

/// Values the game reads by key from a remote configuration service, fetched now and then and
/// made active when the game chooses, so a value never changes under a screen. A key without
/// an active remote value reads none, and the caller keeps its own default. Completions run on
/// the main thread.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    /// Fetches the remote values unless the last fetch is younger than `cacheSeconds`; `done`
    /// says whether fresh values are waiting to be activated.
    virtual void Fetch(double cacheSeconds, std::function<void(bool fetched)> done) = 0;
    /// Makes the values fetched last the active ones; `done` says whether any changed.
    virtual void Activate(std::function<void(bool changed)> done) = 0;
    /// The active remote value of `key`, or none.
    virtual std::optional<std::string> Value(std::string_view key) const = 0;
};

/// The preference that sets where the remote configuration comes from: a URL or a file.
inline constexpr std::string_view kRemoteConfigPref = "RemoteConfigSource";

using Values = std::map<std::string, std::string, std::less<>>;

/// The values of a remote configuration document: a JSON object whose members are the keys.
/// A string member is its value; any other member is kept as its JSON text, so a table may be
/// written either as {"t": "{\"US\":\"1\"}"} or as {"t": {"US": "1"}}.
Expected<Values> ReadDocument(std::string_view text);

/// The remote configuration read from one JSON document at a URL (http or https, fetched on a
/// worker thread) or in a file. Every successful fetch is kept in a cache file with its time
/// and source, so a start without network (or before the fetch answers) works with the last
/// document: a failed fetch hands over the cached values when there are any, and a fetch
/// within `cacheSeconds` of the cached one is answered from it without asking.
class DocumentRemoteConfig final : public IRemoteConfig {
public:
    struct Setup {
        /// "https://..." / "http://..." or a file's path; empty: nothing is ever fetched.
        std::string Source;
        /// Where fetched documents are kept; empty: nowhere.
        std::filesystem::path CacheFile;
        /// Seconds since 1970 UTC, for the cache's age.
        std::function<double()> Now;
        /// An extra authority to trust for the URL (tests' servers).
        std::string CaFile;
        std::chrono::milliseconds ConnectTimeout{5000};
        std::chrono::milliseconds TotalTimeout{15000};
    };

    DocumentRemoteConfig(Engine::MainThreadQueue& mainThread, Net::HttpWorker& http, Setup setup);
    ~DocumentRemoteConfig() override;

    void Fetch(double cacheSeconds, std::function<void(bool fetched)> done) override;
    void Activate(std::function<void(bool changed)> done) override;
    std::optional<std::string> Value(std::string_view key) const override;

private:
    struct Cached {
        double FetchedAt = 0.0;
        Values Document;
    };
    void Fetched(Expected<std::string> text, const std::function<void(bool)>& done);
    void Keep(const Values& document);
    void FinishCacheWrite();

    Engine::MainThreadQueue& _mainThread;
    Net::HttpWorker& _http;
    Setup _setup;
    std::optional<Cached> _cache;
    std::optional<Values> _fetched;
    Values _active;
    // The write in progress, answering its failure ("" when written).
    std::future<std::string> _cacheWrite;
    // Answers of the HTTP worker that arrive after this is gone find it expired.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tesk::RemoteConfig

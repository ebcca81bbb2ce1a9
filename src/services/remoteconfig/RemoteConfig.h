#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Engine {
class MainThreadQueue;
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

/// The game without a remote configuration: nothing is fetched and every key reads its
/// default.
class NoRemoteConfig final : public IRemoteConfig {
public:
    explicit NoRemoteConfig(Engine::MainThreadQueue& mainThread) : _mainThread(mainThread) {}

    void Fetch(double cacheSeconds, std::function<void(bool fetched)> done) override;
    void Activate(std::function<void(bool changed)> done) override;
    std::optional<std::string> Value(std::string_view key) const override;

private:
    Engine::MainThreadQueue& _mainThread;
};

}  // namespace Tesk::RemoteConfig

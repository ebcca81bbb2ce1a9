#pragma once

#include <functional>
#include <string>

#include "core/util/Expected.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::RemoteConfig {

/// Where the player is, asked of a web service: one asynchronous GET whose answer is the
/// country's ISO 3166-1 alpha-2 code ("TR") or the reason there is none. The answer comes on
/// the main thread.
class ICountryLookup {
public:
    virtual ~ICountryLookup() = default;

    virtual void Lookup(std::function<void(Expected<std::string> country)> done) = 0;
};

/// The game offline: every look-up fails.
class OfflineCountryLookup final : public ICountryLookup {
public:
    explicit OfflineCountryLookup(Engine::MainThreadQueue& mainThread) : _mainThread(mainThread) {}

    void Lookup(std::function<void(Expected<std::string> country)> done) override;

private:
    Engine::MainThreadQueue& _mainThread;
};

}  // namespace Tesk::RemoteConfig

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::Cloud {

/// A saved game of the games service, opened by its name: what reads and commits refer to.
struct SavedGame {
    std::string Name;
};

/// The platform's games service as the cloud copy of the save uses it: the phone's local user
/// signs in and out, and saved games are opened by name, read and committed as bytes. Every
/// request is asynchronous; its completion runs on the main thread (through the engine's
/// main-thread queue), never inside the request.
class IGamesService {
public:
    virtual ~IGamesService() = default;

    /// Signs the phone's local user in; `done` says whether they are signed in.
    virtual void SignIn(std::function<void(bool signedIn)> done) = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in user's id and name; empty when none is signed in.
    virtual std::string UserId() const = 0;
    virtual std::string UserName() const = 0;

    /// Opens the saved game `name`, made empty when there is none yet.
    virtual void OpenSavedGame(const std::string& name,
                               std::function<void(Expected<SavedGame>)> done) = 0;
    /// Reads an opened saved game's bytes.
    virtual void ReadSavedGame(const SavedGame& game,
                               std::function<void(Expected<std::vector<uint8_t>>)> done) = 0;
    /// Replaces an opened saved game's bytes with `bytes`.
    virtual void CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes,
                                 std::function<void(Expected<void>)> done) = 0;
};

/// The game without a games service: no one is ever signed in, so every saved-game request
/// fails.
class OfflineGamesService final : public IGamesService {
public:
    explicit OfflineGamesService(Engine::MainThreadQueue& mainThread) : _mainThread(mainThread) {}

    void SignIn(std::function<void(bool signedIn)> done) override;
    void SignOut() override {}
    bool IsSignedIn() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string UserName() const override { return {}; }

    void OpenSavedGame(const std::string& name,
                       std::function<void(Expected<SavedGame>)> done) override;
    void ReadSavedGame(const SavedGame& game,
                       std::function<void(Expected<std::vector<uint8_t>>)> done) override;
    void CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes,
                         std::function<void(Expected<void>)> done) override;

private:
    Engine::MainThreadQueue& _mainThread;
};

}  // namespace Tesk::Cloud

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
    /// How long the progress it holds was played, in seconds (0 for one not written yet): what
    /// two devices' versions are judged by, the longest played kept.
    double PlayedSeconds = 0;
};

/// An account the player types in to sign in with: a server, a name and a password (or an app
/// token). The password is the service's to keep, never the game's.
struct Account {
    std::string Server;
    std::string UserName;
    std::string Password;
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
    /// Replaces an opened saved game's bytes with `bytes`, the progress of `playedSeconds`.
    /// When another device has written since the game was opened, the version played longer
    /// is kept: a commit that loses fails.
    virtual void CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes,
                                 double playedSeconds,
                                 std::function<void(Expected<void>)> done) = 0;

    /// Whether signing in needs an account typed in first (`UseAccount`): none is known, or
    /// the last one was refused. Services of the platform's own user never do.
    virtual bool NeedsAccount() const { return false; }
    /// The account the next `SignIn` uses; a service that needs none ignores it.
    virtual void UseAccount(Account) {}
    /// The last account signed in with, without its password: what the form offers again.
    virtual Account LastAccount() const { return {}; }
    /// Why the last sign-in failed, in a few words for the player's form; empty after success.
    virtual std::string LastSignInError() const { return {}; }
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
    void CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes, double playedSeconds,
                         std::function<void(Expected<void>)> done) override;

private:
    Engine::MainThreadQueue& _mainThread;
};

}  // namespace Tesk::Cloud

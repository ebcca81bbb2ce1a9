#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/prefs/Preferences.h"
#include "services/cloud/GamesService.h"
#include "services/cloud/SecretStore.h"
#include "services/net/Http.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::Cloud {

/// The desktop's games service: an account on a WebDAV server (the self-hosted file-sync
/// servers, Apache's or lighttpd's WebDAV module), reached over HTTP or HTTPS with basic
/// authentication. A saved game is a file of the account's folder `Yatzy/`, with
/// `<name>.json` beside it holding how long its progress was played. Writes are conditional on
/// the version last seen (`If-Match`, or `If-None-Match: *` for the first), so two devices never
/// overwrite each other blindly: a write refused because another device wrote first reads that
/// device's play time, and the version played longer is kept.
///
/// The server and the user name are kept in the preferences, the password in the secret
/// store. Every request runs on the HTTP worker, every secret-store call on a thread of its
/// own; answers come through the main-thread queue.
class WebDavGamesService final : public IGamesService {
public:
    struct Options {
        std::chrono::milliseconds ConnectTimeout{5000};
        std::chrono::milliseconds TotalTimeout{15000};
        /// The longest saved game read; a real one is a few kilobytes.
        size_t MaxSavedGameBytes = 1u << 20;
        /// An extra CA bundle to trust (a server with its own certificate).
        std::string CaFile;
    };

    /// prefs.json keys of the account (never its password).
    static constexpr const char* kServerKey = "CloudServer";
    static constexpr const char* kUserKey = "CloudUser";
    /// The folder of the account the saved games go into.
    static constexpr const char* kFolder = "Yatzy";

    WebDavGamesService(Engine::MainThreadQueue& mainThread, IPreferences& preferences,
                       std::unique_ptr<ISecretStore> secrets, Options options);
    ~WebDavGamesService() override;

    void SignIn(std::function<void(bool signedIn)> done) override;
    void SignOut() override;
    bool IsSignedIn() const override { return _signedIn; }
    std::string UserId() const override;
    std::string UserName() const override;

    void OpenSavedGame(const std::string& name,
                       std::function<void(Expected<SavedGame>)> done) override;
    void ReadSavedGame(const SavedGame& game,
                       std::function<void(Expected<std::vector<uint8_t>>)> done) override;
    void CommitSavedGame(const SavedGame& game, std::vector<uint8_t> bytes, double playedSeconds,
                         std::function<void(Expected<void>)> done) override;

    bool NeedsAccount() const override;
    void UseAccount(Account account) override;
    Account LastAccount() const override;
    std::string LastSignInError() const override { return _signInError; }

    /// The server address as requests use it: a scheme (https:// when none is typed), no
    /// trailing slash; empty for one that cannot be an address, and for plain http:// to
    /// another machine (the password would travel in the clear).
    static std::string NormalizeServer(const std::string& typed);

private:
    struct Version {
        /// The data file's ETag as last seen; empty when there was no file.
        std::string ETag;
        bool Exists = false;
    };
    class SecretThread;

    Net::HttpRequest Request(std::string method, const std::string& path) const;
    std::string FolderUrl() const;
    void Submit(Net::HttpRequest request, std::function<void(Expected<Net::HttpResponse>)> done);
    void CheckAccount(std::function<void(bool)> done, bool madeFolder);
    void SignInAnswered(bool ok, const std::string& error, std::function<void(bool)> done);
    /// Reads the folder's listing and the metadata of `name`: its version and play time.
    void Look(const std::string& name,
              std::function<void(Expected<std::pair<Version, double>>)> done);
    void Put(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes,
             double playedSeconds, bool retried, std::function<void(Expected<void>)> done);
    void PutMetadata(const std::string& name, double playedSeconds,
                     std::function<void(Expected<void>)> done);

    Engine::MainThreadQueue& _mainThread;
    IPreferences& _preferences;
    Options _options;
    Account _account;
    bool _accountTyped = false;
    bool _signedIn = false;
    /// The last sign-in was refused for the account itself (or no password is kept): the
    /// player must type it again.
    bool _needsAccount = false;
    std::string _signInError;
    std::map<std::string, Version> _versions;
    /// Answers that arrive after the service's end find this expired.
    std::shared_ptr<uint64_t> _session;
    std::unique_ptr<ISecretStore> _secretStore;
    std::unique_ptr<SecretThread> _secrets;
    std::unique_ptr<Net::HttpWorker> _http;
};

}  // namespace Tesk::Cloud

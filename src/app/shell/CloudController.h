#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/shell/SceneSingleton.h"
#include "core/signal/Signal.h"

namespace Tesk::Cloud {
class IGamesService;
}

namespace Tesk::Save {
struct CloudData;
}

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::App {

/// The games service as the cloud copy uses it: one saved game, "user_cloud", read and
/// written whole. Every answer comes on the main thread, a frame or more after the request.
class GameServiceHelper {
public:
    static constexpr const char* SAVED_FILE_NAME = "user_cloud";

    /// The cloud copy's bytes as read, and how long the progress they hold was played.
    struct Loaded {
        std::optional<std::vector<uint8_t>> Bytes;
        double PlayedSeconds = 0;
    };

    /// Without a service no one is signed in and every request fails.
    explicit GameServiceHelper(Cloud::IGamesService* games) : _games(games) {}

    bool IsAlreadySignIn() const;
    /// Answers true at once when signed in already; otherwise the service's answer.
    void SignIn(std::function<void(bool)> listener);
    void SignOut();
    /// Opens and reads the saved game; false (and no bytes) when not signed in or when the
    /// open or the read fails.
    void LoadGameData(std::function<void(bool, Loaded)> listener);
    /// Opens the saved game and commits `bytes` to it as progress of `playedSeconds`.
    void SaveGameData(std::vector<uint8_t> bytes, double playedSeconds,
                      std::function<void(bool)> listener);

private:
    Cloud::IGamesService* _games;
};

/// The cloud copy of the progress: the sign-in and sign-out buttons of the menu and the
/// profile, the automatic sign-in at start of a player who was signed in, the load after
/// every sign-in (four records replaced by the account's copy) and the save the scene loader
/// asks for on every pass after the start-up one and at quit. Run-long.
///
/// It also counts the play time of the progress (real seconds the game runs, kept in
/// prefs.json), which travels with each save: when two devices' versions meet, the one
/// played longer is kept.
class CloudController : public SceneSingleton<CloudController> {
public:
    /// prefs.json keys: the progress's play time, and the account this device's progress was
    /// last loaded from or saved to.
    static constexpr const char* kPlayedSecondsKey = "CloudPlayedSeconds";
    static constexpr const char* kSyncedAccountKey = "CloudSyncedAccount";

    explicit CloudController(AppContext& context)
        : _context(context), _helper(context.Games), _alive(std::make_shared<bool>(true)) {}

    static CloudController* Instance() { return Registered(); }

    /// The sign-in and sign-out buttons a scene shows (any may be absent); they are the
    /// scene's: `ForgetButtons` before they go.
    struct Buttons {
        Engine::GameObject* SignIn = nullptr;
        Engine::GameObject* SignOut = nullptr;
    };
    void SetMenuButtons(Buttons buttons);
    void SetProfileButtons(Buttons buttons);
    void ForgetButtons();

    /// The sign-in buttons: asks the service to sign in, then loads the account's copy.
    void OnSignIn();
    void OnSignOut();
    /// Writes the cloud copy when signed in.
    void OnCloudSave();
    /// The game is closing: sends the cloud copy up and waits for its answer, at most `limit`
    /// (the answers still come through the main-thread queue, which this drains meanwhile).
    void SaveBeforeQuit(std::chrono::milliseconds limit);
    /// Cloud saves sent and not yet answered.
    int32_t SavesInFlight() const { return _savesInFlight; }
    /// Reads the account's copy when signed in and takes it in.
    void OnCloudLoad();
    /// Takes in `bytes` read from the cloud, the progress of `playedSeconds`; bytes that are
    /// no cloud copy leave the records as they are.
    void LoadUser(const std::optional<std::vector<uint8_t>>& bytes, double playedSeconds);
    void LoadCloudData(Save::CloudData cloudData);
    /// Shows both sign-in buttons only when not signed in, both sign-out buttons only when
    /// signed in.
    void EnableSignButtons();

    /// Raised after a cloud load took the account's copy in, for screens to redraw: the
    /// statistics and the dice store.
    Signal<> UpdateStats;
    Signal<> UpdateShop;
    /// Raised with every sign-in's answer, after the controller acted on it.
    Signal<bool> SignInAnswered;

    /// Seconds the progress has been played.
    double PlayedSeconds() const { return _playedSeconds; }
    GameServiceHelper& Helper() { return _helper; }
    Cloud::IGamesService* Games() const { return _context.Games; }

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadFromCloud();
    void KeepPlayedSeconds();
    std::string SyncedAccount() const;
    void SetSyncedAccount(const std::string& account);

    AppContext& _context;
    GameServiceHelper _helper;
    Buttons _menu;
    Buttons _profile;
    double _playedSeconds = 0;
    int32_t _savesInFlight = 0;
    /// Answers that arrive after the controller is gone find this expired.
    std::shared_ptr<bool> _alive;
};

}  // namespace Tesk::App

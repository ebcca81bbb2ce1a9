#include "app/shell/CloudController.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <thread>
#include <utility>

#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/CloudData.h"
#include "core/save/DataConverter.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/services/MainThreadQueue.h"
#include "services/cloud/GamesService.h"

namespace Tesk::App {
namespace {

/// A frame longer than this was a suspended machine or a debugger, not play.
constexpr double kLongestCountedFrame = 1.0;

std::string SecondsText(double seconds) {
    return std::to_string(static_cast<int64_t>(seconds));
}

}  // namespace

// --- GameServiceHelper ---

bool GameServiceHelper::IsAlreadySignIn() const {
    return _games != nullptr && _games->IsSignedIn();
}

void GameServiceHelper::SignIn(std::function<void(bool)> listener) {
    if (IsAlreadySignIn()) {
        listener(true);
        return;
    }
    if (_games == nullptr) {
        listener(false);
        return;
    }
    _games->SignIn(std::move(listener));
}

void GameServiceHelper::SignOut() {
    if (_games != nullptr) {
        _games->SignOut();
    }
    Log::Info("SignOut");
}

void GameServiceHelper::LoadGameData(std::function<void(bool, Loaded)> listener) {
    if (!IsAlreadySignIn()) {
        Log::Info("Couldn't LOAD game data from cloud because not signed in");
        listener(false, {});
        return;
    }
    Cloud::IGamesService* games = _games;
    games->OpenSavedGame(
        SAVED_FILE_NAME, [games, listener = std::move(listener)](Expected<Cloud::SavedGame> game) {
            if (!game) {
                Log::Warning("The cloud copy could not be opened: " + game.Error());
                listener(false, {});
                return;
            }
            const double played = game.Value().PlayedSeconds;
            games->ReadSavedGame(
                game.Value(), [listener, played](Expected<std::vector<uint8_t>> bytes) {
                    if (!bytes) {
                        Log::Warning("The cloud copy could not be read: " + bytes.Error());
                        listener(false, {});
                        return;
                    }
                    listener(true, Loaded{std::move(bytes).Value(), played});
                });
        });
}

void GameServiceHelper::SaveGameData(std::vector<uint8_t> bytes, double playedSeconds,
                                     std::function<void(bool)> listener) {
    if (!IsAlreadySignIn()) {
        listener(false);
        return;
    }
    Cloud::IGamesService* games = _games;
    games->OpenSavedGame(
        SAVED_FILE_NAME, [games, bytes = std::move(bytes), playedSeconds,
                          listener = std::move(listener)](Expected<Cloud::SavedGame> game) mutable {
            if (!game) {
                Log::Warning("The cloud copy could not be opened: " + game.Error());
                listener(false);
                return;
            }
            games->CommitSavedGame(
                game.Value(), std::move(bytes), playedSeconds, [listener](Expected<void> done) {
                    if (!done) {
                        Log::Warning("The cloud copy could not be written: " + done.Error());
                    }
                    listener(static_cast<bool>(done));
                });
        });
}

// --- CloudController ---

void CloudController::Init() {
    if (_context.Store != nullptr) {
        const std::string kept = _context.Store->Preferences().GetString(kPlayedSecondsKey, "0");
        double seconds = 0;
        const auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), seconds);
        _playedSeconds = error == std::errc() && seconds >= 0 ? seconds : 0;
        if (_context.Store->PlayerData().SignedIn) {
            OnSignIn();
        }
    }
}

void CloudController::Update() {
    _playedSeconds += std::min(static_cast<double>(GetEngine().GetTime().UnscaledDeltaTime()),
                               kLongestCountedFrame);
}

void CloudController::OnDestroy() {
    KeepPlayedSeconds();
    _alive.reset();
    SceneSingleton::OnDestroy();
}

void CloudController::SetMenuButtons(Buttons buttons) {
    _menu = buttons;
    EnableSignButtons();
}

void CloudController::SetProfileButtons(Buttons buttons) {
    _profile = buttons;
    EnableSignButtons();
}

void CloudController::ForgetButtons() {
    _menu = {};
    _profile = {};
}

void CloudController::EnableSignButtons() {
    const bool signedIn = _helper.IsAlreadySignIn() ||
                          (_context.Store != nullptr && _context.Store->PlayerData().SignedIn);
    for (Buttons* buttons : {&_menu, &_profile}) {
        if (buttons->SignIn != nullptr) {
            buttons->SignIn->SetActive(!signedIn);
        }
        if (buttons->SignOut != nullptr) {
            buttons->SignOut->SetActive(signedIn);
        }
    }
}

void CloudController::OnSignIn() {
    if (_menu.SignIn != nullptr) {
        _menu.SignIn->SetActive(false);
    }
    _helper.SignIn([this, alive = std::weak_ptr<bool>(_alive)](bool success) {
        if (alive.expired()) {
            return;
        }
        Events::Raise(_context.Events, Events::CloudSynced{Events::CloudStep::SignIn});
        if (success) {
            EnableSignButtons();
            OnCloudLoad();
            if (_context.Store != nullptr) {
                _context.Store->PlayerData().SignedIn = true;
            }
        }
        SignInAnswered.Emit(success);
    });
}

void CloudController::OnSignOut() {
    _helper.SignOut();
    if (_context.Store != nullptr) {
        // Not marked to be saved: the next write of the player record takes it along.
        _context.Store->PlayerData().SignedIn = false;
    }
    EnableSignButtons();
}

void CloudController::OnCloudSave() {
    if (!_helper.IsAlreadySignIn() || _context.Store == nullptr) {
        return;
    }
    KeepPlayedSeconds();
    Save::SaveGame& store = *_context.Store;
    // The copy is made of the records as they are now; a later change waits for the next save.
    const Save::CloudData copy{store.PlayerData(), store.MiniGameData(), store.DiceData(),
                               store.StatsData()};
    Expected<std::optional<std::vector<uint8_t>>> bytes =
        Save::DataConverter::ObjectToByteArray(&copy);
    if (!bytes || !bytes.Value()) {
        Log::Warning("The cloud copy could not be made: " +
                     (bytes ? std::string("no bytes") : bytes.Error()));
        return;
    }
    const std::string account = Games() != nullptr ? Games()->UserId() : std::string();
    ++_savesInFlight;
    _helper.SaveGameData(std::move(*bytes.Value()), _playedSeconds,
                         [this, alive = std::weak_ptr<bool>(_alive), account](bool success) {
                             if (alive.expired()) {
                                 return;
                             }
                             --_savesInFlight;
                             if (!success) {
                                 return;
                             }
                             SetSyncedAccount(account);
                             Events::Raise(_context.Events,
                                           Events::CloudSynced{Events::CloudStep::Save});
                         });
}

void CloudController::SaveBeforeQuit(std::chrono::milliseconds limit) {
    KeepPlayedSeconds();
    if (_context.Store != nullptr) {
        _context.Store->Preferences().Save();
    }
    OnCloudSave();
    Engine::MainThreadQueue* queue = _context.MainThread;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (_savesInFlight > 0 && queue != nullptr && std::chrono::steady_clock::now() < deadline) {
        if (queue->Drain() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

void CloudController::OnCloudLoad() {
    if (!_helper.IsAlreadySignIn()) {
        return;
    }
    LoadFromCloud();
    Events::Raise(_context.Events, Events::CloudSynced{Events::CloudStep::Load});
}

void CloudController::LoadFromCloud() {
    _helper.LoadGameData(
        [this, alive = std::weak_ptr<bool>(_alive)](bool read, GameServiceHelper::Loaded loaded) {
            if (alive.expired() || _context.Store == nullptr) {
                return;
            }
            Save::SaveGame& store = *_context.Store;
            if (read) {
                LoadUser(loaded.Bytes, loaded.PlayedSeconds);
            } else if (_helper.IsAlreadySignIn()) {
                store.PlayerData().UserID = Games()->UserId();
            }
            store.SavePlayer();
            if (!read) {
                return;
            }
            store.PlayerData().InvokeAll();
            store.MiniGameData().InvokeAll();
            UpdateStats.Emit();
            UpdateShop.Emit();
        });
}

void CloudController::LoadUser(const std::optional<std::vector<uint8_t>>& bytes,
                               double playedSeconds) {
    std::optional<std::span<const uint8_t>> span;
    if (bytes) {
        span = std::span<const uint8_t>(*bytes);
    }
    Expected<std::optional<Save::CloudData>> copy =
        Save::DataConverter::ByteArrayToObject<Save::CloudData>(span);
    if (!copy || !copy.Value()) {
        // A new account has an empty saved game: the local progress stays, and goes up next.
        Log::Info("The cloud copy was not taken: " +
                  (copy ? std::string("there is none yet") : copy.Error()));
        return;
    }
    const std::string account = Games() != nullptr ? Games()->UserId() : std::string();
    // This device saved to this account last and has played on since (a save that did not get
    // through, the game closed offline): its progress is the newer one, and goes up next.
    if (playedSeconds < _playedSeconds && !account.empty() && SyncedAccount() == account) {
        Log::Info("The cloud copy (played " + SecondsText(playedSeconds) +
                  " s) is older than this device's (" + SecondsText(_playedSeconds) +
                  " s): this device's is kept");
        return;
    }
    LoadCloudData(std::move(*copy.Value()));
    _playedSeconds = playedSeconds;
    KeepPlayedSeconds();
    SetSyncedAccount(account);
}

void CloudController::LoadCloudData(Save::CloudData cloudData) {
    if (_context.Store == nullptr) {
        return;
    }
    Cloud::IGamesService* games = Games();
    _context.Store->TakeCloudCopy(std::move(cloudData),
                                  games != nullptr ? games->UserId() : std::string(),
                                  games != nullptr ? games->UserName() : std::string());
    Events::Raise(_context.Events, Events::RecordsReplaced{});
}

void CloudController::KeepPlayedSeconds() {
    if (_context.Store != nullptr) {
        _context.Store->Preferences().SetString(kPlayedSecondsKey, SecondsText(_playedSeconds));
    }
}

std::string CloudController::SyncedAccount() const {
    return _context.Store != nullptr ? _context.Store->Preferences().GetString(kSyncedAccountKey)
                                     : std::string();
}

void CloudController::SetSyncedAccount(const std::string& account) {
    if (_context.Store != nullptr && !account.empty()) {
        KeepPlayedSeconds();
        _context.Store->Preferences().SetString(kSyncedAccountKey, account);
        _context.Store->Preferences().Save();
    }
}

}  // namespace Tesk::App

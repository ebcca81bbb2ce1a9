#include "app/minigames/MiniGameController.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/SoundManager.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/cooldown/ElapsedTrack.h"
#include "core/log/Log.h"
#include "core/minigames/MiniGames.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"
#include "services/notifications/Reminders.h"

namespace Tesk::App {

namespace {

namespace Colors = Theme::Colors;

constexpr const char* kGoldSprite = "<sprite=0> ";

int IndexOf(MiniGameType type) {
    for (size_t i = 0; i < MiniGames::kGames.size(); ++i) {
        if (MiniGames::kGames[i] == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Analytics::ItemTypes ItemTypeOf(MiniGameType type) {
    switch (type) {
        case MiniGameType::Spin:
            return Analytics::ItemTypes::Spin;
        case MiniGameType::Scratch:
            return Analytics::ItemTypes::Scratch;
        case MiniGameType::SevenUp:
            return Analytics::ItemTypes::SevenUp;
        case MiniGameType::None:
            break;
    }
    return Analytics::ItemTypes::None;
}

void SetShown(Engine::GameObject* element, bool shown) {
    if (element != nullptr) {
        element->SetActive(shown);
    }
}

Engine::Vec2 CanvasCentre(const Engine::GameObject& element) {
    const auto* rect = element.GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->CanvasRect().Center() : Engine::Vec2(0.0f);
}

/// The amount in the "0,0" pattern, its sign dropped.
std::string PrizeAmount(int64_t prize) {
    const int64_t magnitude = prize == std::numeric_limits<int64_t>::min()
                                  ? std::numeric_limits<int64_t>::max()
                                  : std::llabs(prize);
    return kGoldSprite + Localization::LocalizationManager::FormatNumber(magnitude);
}

}  // namespace

std::string MiniGameController::ConvertToTimerFormat(double seconds) {
    return MiniGames::TimerText(seconds, SceneKit::Localized("hoursShort"),
                                SceneKit::Localized("minutesShort"),
                                SceneKit::Localized("secondsShort"));
}

void MiniGameController::Start() {
    SetGoldText();
    _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { SetGoldText(); });
    // A prize decided in a run that ended before its coins landed.
    CreditKeptPrize();
    for (const MiniGameType game : MiniGames::kGames) {
        StartCountdown(game);
    }
    OpenRemindedGame();
}

void MiniGameController::Update() {
    // A reminder opened while the game runs.
    if (_context.OpenOnMenu != MiniGameType::None) {
        OpenRemindedGame();
    }
}

void MiniGameController::OpenRemindedGame() {
    const MiniGameType game = _context.OpenOnMenu;
    _context.OpenOnMenu = MiniGameType::None;
    if (game != MiniGameType::None && OpenGame() == MiniGameType::None) {
        OpenMiniGame(game);
    }
}

void MiniGameController::OnDestroy() {
    _goldChanged = Connection();
    for (Flight& flight : _flights) {
        flight.Tween.Kill();
        if (!flight.CoinLife.expired()) {
            flight.Coin->Destroy();
        }
    }
    _flights.clear();
    // A kept prize waits on disk for the next menu; one the game did not keep is paid now.
    if (_pending && _state == State::Playing && _context.Store != nullptr &&
        !_context.Store->Preferences().HasKey(kKeptPrizeKey)) {
        _context.Store->PlayerData().ChangeGold(InfNumber(static_cast<double>(_pending->Prize)),
                                                _pending->Type);
    }
    _pending.reset();
}

void MiniGameController::OpenMiniGame(MiniGameType type) {
    const int index = IndexOf(type);
    if (index < 0) {
        return;
    }
    _openGameType = type;
    for (size_t i = 0; i < _view.Games.size(); ++i) {
        SetShown(_view.Games[i], static_cast<int>(i) == index);
    }
    for (Engine::GameObject* screen : _view.Canvases) {
        SetShown(screen, false);
    }
    SetShown(_view.GeneralUI, true);
    SetShown(_view.Backdrop, true);
    SetResultShown(false);
    SetGoldText();
    _open = true;
    if (_overlays != nullptr && _view.Root != nullptr) {
        _overlays->Push(
            *_view.Root, [this] { Back(); }, [this] { return _open; });
    }
}

void MiniGameController::CloseMiniGame() {
    if (!_open) {
        return;
    }
    for (Engine::GameObject* screen : _view.Canvases) {
        SetShown(screen, true);
    }
    SoundManager::PlayAudio(SoundManager::Audio::ExitButton);
    SetShown(_view.GeneralUI, false);
    SetShown(_view.Backdrop, false);
    const int index = IndexOf(_openGameType);
    if (index >= 0) {
        SetShown(_view.Games[static_cast<size_t>(index)], false);
    }
    _open = false;
    if (_overlays != nullptr && _view.Root != nullptr) {
        _overlays->Pop(*_view.Root);
    }
}

void MiniGameController::Back() {
    // While a play runs the back key does nothing, as the back button takes no presses.
    if (BackEnabled()) {
        CloseMiniGame();
    }
}

bool MiniGameController::BackEnabled() const {
    return _view.BackButton == nullptr || _view.BackButton->Interactable;
}

MiniGameType MiniGameController::OpenGame() const {
    return _open ? _openGameType : MiniGameType::None;
}

double MiniGameController::RemainingTime(MiniGameType type) const {
    const int index = IndexOf(type);
    return index >= 0 ? _remainingTime[static_cast<size_t>(index)] : 0.0;
}

void MiniGameController::OnStartedMiniGame() {
    if (_view.BackButton != nullptr) {
        _view.BackButton->Interactable = false;
    }
    SetResultShown(false);
    _state = State::Playing;
}

void MiniGameController::OnEndedMiniGame() {
    if (_view.BackButton != nullptr) {
        _view.BackButton->Interactable = true;
    }
}

void MiniGameController::SetGoldText() {
    if (_view.GoldText != nullptr && _context.Store != nullptr) {
        _view.GoldText->String = kGoldSprite + _context.Store->PlayerData().Gold.ToString();
    }
}

void MiniGameController::SetResultShown(bool shown) {
    if (_view.WinText != nullptr) {
        _view.WinText->GetGameObject().SetActive(shown);
    }
    if (_view.PrizeText != nullptr) {
        _view.PrizeText->GetGameObject().SetActive(shown);
    }
}

void MiniGameController::DisableWinText() {
    SetResultShown(false);
}

void MiniGameController::SetPrizeText(bool active, int64_t prize, std::vector<Engine::Vec2> from,
                                      Analytics::ItemTypes type) {
    if (_view.PrizeText != nullptr) {
        _view.PrizeText->String = PrizeAmount(prize);
    }
    if (prize <= 0) {
        OnEndedMiniGame();
        if (_view.WinText != nullptr) {
            _view.WinText->String = SceneKit::Localized("youLost");
        }
        SetResultShown(active);
        return;
    }
    if (_view.WinText != nullptr) {
        _view.WinText->String = SceneKit::Localized("youWon");
    }
    SetResultShown(active);
    if (_state == State::Playing) {
        _pending = Pending{prize, type};
    }
    // Without a place to fly from or to, the prize lands at once.
    if (from.empty() || _view.GoldParent == nullptr || _view.GoldText == nullptr) {
        Credit();
        return;
    }
    for (const Engine::Vec2 point : from) {
        StartCoroutine(CoinStream(point));
    }
}

Engine::Task MiniGameController::CoinStream(Engine::Vec2 from) {
    for (int coin = 0; coin < kCoinsPerStream; ++coin) {
        if (coin > 0) {
            co_await Engine::WaitForSeconds(kCoinInterval);
        }
        SpawnCoin(from);
    }
}

void MiniGameController::SpawnCoin(Engine::Vec2 from) {
    const Engine::Vec2 layer = CanvasCentre(*_view.GoldParent);
    const Engine::Vec2 start = from - layer;
    // The counter's text is centred, its coin beside the middle.
    const Engine::Vec2 target = CanvasCentre(_view.GoldText->GetGameObject());
    const Engine::Vec2 to = target - layer;
    Engine::GameObject& coin =
        SceneKit::MakeElement(GetWorld(), *_view.GoldParent, "Coin", start, {110, 110});
    UI::Image& picture = SceneKit::AddImage(coin, "Gold");
    picture.RaycastTarget = false;
    ++_coinsSpawned;
    Engine::GameObject* flying = &coin;
    Flight flight;
    flight.Coin = flying;
    flight.CoinLife = picture.Lifetime();
    flight.Tween = Tweens()
                       .LocalMove(coin.GetTransform(), Engine::Vec3(to - start, 0.0f), kCoinFlight)
                       .OnComplete([this, flying] { CoinArrived(*flying); });
    std::erase_if(_flights, [](const Flight& f) { return f.CoinLife.expired(); });
    _flights.push_back(std::move(flight));
}

void MiniGameController::CoinArrived(Engine::GameObject& coin) {
    SoundManager::PlayAudio(SoundManager::Audio::CoinUp);
    Credit();
    coin.Destroy();
}

void MiniGameController::Credit() {
    if (_state != State::Playing || !_pending) {
        return;
    }
    const Pending pending = *_pending;
    _pending.reset();
    _state = State::Idle;
    if (Save::SaveGame* store = _context.Store) {
        store->PlayerData().ChangeGold(InfNumber(static_cast<double>(pending.Prize)), pending.Type);
        // The gold is handed to the save before the kept prize goes, so no crash pays twice.
        store->Save();
        ClearKeptPrize();
    }
    OnEndedMiniGame();
}

void MiniGameController::KeepDecidedPrize(MiniGameType game, int64_t prize) {
    Save::SaveGame* store = _context.Store;
    if (store == nullptr) {
        return;
    }
    // The spent ticket goes to disk first: a crash in between can lose a prize, never pay one
    // twice.
    store->Save();
    if (prize > 0 && IndexOf(game) >= 0) {
        store->Preferences().SetString(kKeptPrizeKey, MiniGames::EncodePrize({game, prize}));
    } else {
        store->Preferences().DeleteKey(kKeptPrizeKey);
    }
    store->Preferences().Save();
}

void MiniGameController::ClearKeptPrize() {
    Save::SaveGame* store = _context.Store;
    if (store != nullptr && store->Preferences().HasKey(kKeptPrizeKey)) {
        store->Preferences().DeleteKey(kKeptPrizeKey);
        store->Preferences().Save();
    }
}

void MiniGameController::CreditKeptPrize() {
    Save::SaveGame* store = _context.Store;
    if (store == nullptr || !store->Preferences().HasKey(kKeptPrizeKey)) {
        return;
    }
    const MiniGames::KeptPrize kept =
        MiniGames::DecodePrize(store->Preferences().GetString(kKeptPrizeKey));
    if (kept.Prize > 0) {
        Log::Info("MiniGameController: paying a prize kept from a play that ended early");
        store->PlayerData().ChangeGold(InfNumber(static_cast<double>(kept.Prize)),
                                       ItemTypeOf(kept.Game));
        store->Save();
    }
    ClearKeptPrize();
}

void MiniGameController::SetLastPlayTime(MiniGameType game) {
    const int index = IndexOf(game);
    Save::SaveGame* store = _context.Store;
    if (index < 0 || store == nullptr || _context.Clock == nullptr) {
        return;
    }
    const Cooldown::Reading now = _context.Clock->Read();
    MiniGames::SetLastPlay(store->MiniGameData(), game, now.Wall);
    store->Preferences().SetString(kTrackKeys[static_cast<size_t>(index)],
                                   Cooldown::Encode(Cooldown::Begin(now.Wall, now)));
    store->Preferences().Save();
}

double MiniGameController::MeasureRemaining(MiniGameType game) {
    const int index = IndexOf(game);
    Save::SaveGame* store = _context.Store;
    if (index < 0 || store == nullptr || _context.Clock == nullptr) {
        return 0.0;
    }
    const MiniGames::Status status = MiniGames::StatusOf(store->MiniGameData(), game);
    // Counted on real time, not on the clock the player sets: a clock moved either way
    // neither refills early nor locks the tickets for longer than the cooldown.
    const char* key = kTrackKeys[static_cast<size_t>(index)];
    const std::optional<Cooldown::Track> stored =
        Cooldown::Decode(store->Preferences().GetString(key));
    const Cooldown::Track track = Cooldown::Resume(stored, status.LastPlay, _context.Clock->Read());
    if (!stored || stored->Start != track.Start || stored->Boot != track.Boot) {
        store->Preferences().SetString(key, Cooldown::Encode(track));
        store->Preferences().Save();
    }
    return MiniGames::RemainingSeconds(game, track.Elapsed);
}

void MiniGameController::StartCountdown(MiniGameType game) {
    const int index = IndexOf(game);
    if (index < 0 || !IsActiveAndEnabled()) {
        return;
    }
    Engine::CoroutineHandle& running = _countdowns[static_cast<size_t>(index)];
    StopCoroutine(running);
    running = StartCoroutine(CountDown(game));
}

Engine::Task MiniGameController::CountDown(MiniGameType game) {
    const auto index = static_cast<size_t>(IndexOf(game));
    double remaining = MeasureRemaining(game);
    while (true) {
        _remainingTime[index] = remaining;
        if (!(remaining > 0.0)) {
            _remainingTime[index] = 0.0;
            if (_context.Store != nullptr) {
                MiniGames::Refill(_context.Store->MiniGameData(), game);
            }
            co_return;
        }
        _countdownChanged.Emit(game, ConvertToTimerFormat(remaining));
        co_await Engine::WaitForSecondsRealtime(1.0f);
        remaining -= 1.0;
    }
}

std::string MiniGameController::TimeText(MiniGameType game) const {
    return ConvertToTimerFormat(RemainingTime(game));
}

void MiniGameController::ResetNotifications() {
    if (_context.Reminders != nullptr) {
        _context.Reminders->ResetNotifications();
    }
}

namespace {

/// An element of `size` whose centre hangs `fromTop` below the top edge of `parent`.
Engine::GameObject& FromTop(Engine::World& world, Engine::GameObject& parent, std::string name,
                            float x, float fromTop, Engine::Vec2 size) {
    Engine::GameObject& element =
        SceneKit::MakeElement(world, parent, std::move(name), {0, 0}, size);
    auto& rect = *element.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.AnchoredPosition = {x, -fromTop};
    return element;
}

}  // namespace

MiniGameController& BuildMiniGameHub(Engine::World& world, MenuLayout& layout) {
    using namespace SceneKit;
    // On the popups' object, beside the overlay stack it opens over: always shown, so its
    // countdowns and coins run on while the hub is closed.
    auto& hub = layout.Popups->AddComponent<MiniGameController>(*layout.Context, layout.Overlays);
    layout.MiniGames = &hub;

    MiniGameController::View view;
    Engine::GameObject& root = MakeStretched(world, *layout.Popups, "MiniGameHub");
    view.Root = &root;
    Engine::GameObject& backdrop = MakeStretched(world, root, "Backdrop");
    AddImage(backdrop, "").Color = Colors::Shade;
    view.Backdrop = &backdrop;
    view.Games = {&BuildPrizeWheel(world, root, hub), &BuildScratchCards(world, root, hub),
                  &BuildSevenUpDown(world, root, hub)};

    // The frame: a top bar (back, gold) and the result line under it; the games keep the rest.
    Engine::GameObject& frame = MakeStretched(world, root, "Frame");
    view.GeneralUI = &frame;
    UI::Button& back = MakeButton(world, frame, "BackButton", Localized("back"), {0, 0}, {280, 140},
                                  ButtonRole::Plain);
    {
        auto& rect = *back.GetGameObject().GetComponent<UI::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
        rect.AnchoredPosition = {-370, -110};
    }
    back.OnClick.AddListener(hub, [&hub] { hub.CloseMiniGame(); });
    view.BackButton = &back;
    Engine::GameObject& goldPanel = FromTop(world, frame, "GoldPanel", 200, 110, {580, 130});
    AddFrame(goldPanel, Theme::Art::Card, 40.0f, Colors::Ink).RaycastTarget = false;
    view.GoldText = &AddText(MakeStretched(world, goldPanel, "Gold"), "", Theme::TextSize::Title);
    view.GoldText->Color = Colors::OnFelt;
    view.GoldText->RaycastTarget = false;
    view.WinText =
        &AddText(FromTop(world, frame, "WinText", 0, 270, {1000, 100}), "", Theme::TextSize::Title);
    view.WinText->Color = Colors::OnFelt;
    view.WinText->RaycastTarget = false;
    view.PrizeText = &AddText(FromTop(world, frame, "PrizeText", 0, 370, {1000, 100}), "",
                              Theme::TextSize::Title);
    view.PrizeText->Color = Colors::Gold;
    view.PrizeText->RaycastTarget = false;

    // Last, so the coins fly over the frame; shown while the hub is closed, as a flight goes on.
    view.GoldParent = &MakeStretched(world, root, "Coins");
    view.Canvases = {layout.Screen};

    backdrop.SetActive(false);
    frame.SetActive(false);
    view.WinText->GetGameObject().SetActive(false);
    view.PrizeText->GetGameObject().SetActive(false);
    hub.SetView(std::move(view));
    return hub;
}

}  // namespace Tesk::App

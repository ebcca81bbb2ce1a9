#include "app/menu/HourlyGift.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/menu/MiniGameButtons.h"
#include "app/minigames/MiniGameController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/cooldown/ElapsedTrack.h"
#include "core/events/GameEvents.h"
#include "core/gift/HourlyGift.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {

namespace {

namespace Colors = Theme::Colors;

Save::PlayerData* Player(Save::SaveGame* store) {
    return store != nullptr ? &store->PlayerData() : nullptr;
}

/// The preference that keeps the real time since the last claim beside the record's claim time.
constexpr std::string_view kTrackKey = "HourlyGiftClock";

/// Keeps `track` in the store's preferences; written to disk at once when `persist`, as a claim
/// or a new boot must survive the game being killed.
void KeepTrack(Save::SaveGame* store, const Cooldown::Track& track, bool persist) {
    if (store == nullptr) {
        return;
    }
    store->Preferences().SetString(kTrackKey, Cooldown::Encode(track));
    if (persist) {
        store->Preferences().Save();
    }
}

std::optional<Cooldown::Track> StoredTrack(Save::SaveGame* store) {
    if (store == nullptr) {
        return std::nullopt;
    }
    return Cooldown::Decode(store->Preferences().GetString(kTrackKey));
}

Engine::Vec2 CanvasCentre(const Engine::GameObject& element) {
    const auto* rect = element.GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->CanvasRect().Center() : Engine::Vec2(0.0f);
}

/// Where the coins land: the gold counter's coin icon when it shows one, else its middle.
Engine::Vec2 CoinTarget(const Engine::GameObject& counter) {
    for (const UI::Image* image : counter.GetComponentsInChildren<UI::Image>()) {
        if (image->Sprite == HourlyGiftButton::kCoinSprite) {
            return CanvasCentre(image->GetGameObject());
        }
    }
    return CanvasCentre(counter);
}

}  // namespace

HourlyGiftButton::HourlyGiftButton(View view)
    : _store(view.Store),
      _button(view.Button),
      _face(view.Face),
      _text(view.Text),
      _cdImage(view.CdImage),
      _goldTarget(view.GoldTarget),
      _coinLayer(view.CoinLayer),
      _cdSprite(std::move(view.CdSprite)),
      _readySprite(std::move(view.ReadySprite)),
      _events(view.Events) {}

std::string HourlyGiftButton::ConvertToTimerFormat(double seconds) {
    return Gift::TimerText(seconds, SceneKit::Localized("minutesShort"),
                           SceneKit::Localized("secondsShort"));
}

void HourlyGiftButton::OnEnable() {
    RestartCountdown();
}

void HourlyGiftButton::OnDisable() {
    // A claim is paid even when the menu goes away before its first coin lands.
    PayGift();
    StopBreathing();
    StopCoroutine(_paidShown);
    _showingPaid = false;
}

void HourlyGiftButton::OnDestroy() {
    PayGift();
    StopBreathing();
    for (Flight& flight : _flights) {
        flight.Tween.Kill();
        if (!flight.CoinLife.expired()) {
            flight.Coin->Destroy();
        }
    }
    _flights.clear();
}

void HourlyGiftButton::RestartCountdown() {
    StopCoroutine(_countdown);
    _countdown = StartCoroutine(StartCD());
}

Engine::Task HourlyGiftButton::StartCD() {
    Save::PlayerData* player = Player(_store);
    if (player == nullptr) {
        Log::Warning("HourlyGiftButton: no save store, the gift stays closed");
        SetReady(false);
        co_return;
    }
    if (std::isnan(player->LastHourlyTime)) {
        Log::Warning("HourlyGiftButton: the last claim time is not a number; the gift is ready");
        player->SetLastHourlyTime(0.0);
    }
    // Counted on real time, not on the clock the player sets: a clock moved either way
    // neither pays the gift twice within an hour nor locks it for more than one.
    const std::optional<Cooldown::Track> stored = StoredTrack(_store);
    const Cooldown::Track track =
        Cooldown::Resume(stored, player->LastHourlyTime, GetEngine().GetWallClock().Read());
    // Within one boot the stored track already tells the time; a new one, or a new boot whose
    // calendar step it counted, must be kept.
    if (!stored || stored->Start != track.Start || stored->Boot != track.Boot) {
        KeepTrack(_store, track, true);
    }
    _remainingTime = Gift::RemainingSeconds(track.Elapsed);
    if (_remainingTime <= 0.0) {
        SetReady(true);
        co_return;
    }
    SetReady(false);
    while (true) {
        if (_remainingTime <= 0.0) {
            SetReady(true);
            co_return;
        }
        _remainingTime -= 1.0;
        if (!_showingPaid) {
            ShowCountdown();
        }
        co_await Engine::WaitForSecondsRealtime(1.0f);
    }
}

Engine::Task HourlyGiftButton::ShowPaid() {
    // On real time, as the countdown it holds back.
    co_await Engine::WaitForSecondsRealtime(kPaidSeconds);
    ShowCountdown();
}

void HourlyGiftButton::ShowCountdown() {
    _showingPaid = false;
    if (_text != nullptr && !_ready) {
        _text->String = ConvertToTimerFormat(std::max(_remainingTime, 0.0));
    }
}

void HourlyGiftButton::SetReady(bool ready) {
    _ready = ready;
    if (_button != nullptr) {
        _button->Interactable = ready;
    }
    if (_text != nullptr) {
        _text->String = ready ? SceneKit::Localized("ready") : std::string();
        _text->Color = Colors::Ink;
    }
    if (_cdImage != nullptr) {
        _cdImage->Sprite = ready ? _readySprite : _cdSprite;
    }
    if (_face != nullptr) {
        _face->Color = ready ? Colors::Gold : Colors::Plain;
    }
    if (ready) {
        if (!_breathing.IsActive()) {
            _breathStep = 0;
            Breathe();
        }
    } else {
        StopBreathing();
    }
}

void HourlyGiftButton::Breathe() {
    const float to = kBreatheScale[_breathStep];
    _breathing = Tweens().Scale(GetTransform(), to, kBreatheSeconds).OnComplete([this] {
        _breathStep = 1 - _breathStep;
        Breathe();
    });
}

void HourlyGiftButton::StopBreathing() {
    _breathing.Kill();
    GetTransform().LocalScale = Engine::Vec3(1.0f);
}

void HourlyGiftButton::Claim() {
    Save::PlayerData* player = Player(_store);
    if (!_ready || player == nullptr) {
        return;
    }
    const Cooldown::Reading now = GetEngine().GetWallClock().Read();
    player->SetLastHourlyTime(now.Wall);
    KeepTrack(_store, Cooldown::Begin(now.Wall, now), true);
    _unpaid = true;
    RestartCountdown();
    StartCoroutine(AnimateGold());
    SoundManager::PlayAudio(SoundManager::Audio::SevenUpWin);
    Events::Raise(_events, Events::ButtonPressed{Events::Button::HourlyGift});
}

Engine::Task HourlyGiftButton::AnimateGold() {
    for (int coin = 0; coin < kCoins; ++coin) {
        if (coin > 0) {
            co_await Engine::WaitForSeconds(kCoinInterval);
        }
        SpawnCoin();
    }
}

void HourlyGiftButton::SpawnCoin() {
    if (_coinLayer == nullptr || _goldTarget == nullptr) {
        PayGift();
        return;
    }
    const Engine::Vec2 layer = CanvasCentre(*_coinLayer);
    const Engine::Vec2 from = CanvasCentre(GetGameObject()) - layer;
    const Engine::Vec2 to = CoinTarget(*_goldTarget) - layer;
    Engine::GameObject& coin =
        SceneKit::MakeElement(GetWorld(), *_coinLayer, "Coin", from, {110, 110});
    UI::Image& picture = SceneKit::AddImage(coin, kCoinSprite);
    picture.RaycastTarget = false;
    Engine::GameObject* target = &coin;
    Flight flight;
    flight.Coin = target;
    flight.CoinLife = picture.Lifetime();
    flight.Tween = Tweens()
                       .LocalMove(coin.GetTransform(), Engine::Vec3(to - from, 0.0f), kCoinFlight)
                       .OnComplete([this, target] { CoinArrived(*target); });
    std::erase_if(_flights, [](const Flight& f) { return f.CoinLife.expired(); });
    _flights.push_back(std::move(flight));
}

void HourlyGiftButton::CoinArrived(Engine::GameObject& coin) {
    PayGift();
    coin.Destroy();
}

void HourlyGiftButton::PayGift() {
    if (!_unpaid) {
        return;
    }
    _unpaid = false;
    if (Save::PlayerData* player = Player(_store)) {
        player->ChangeGold(InfNumber(Gift::kGold), Analytics::ItemTypes::HourlyGift);
    }
    if (_store != nullptr) {
        _store->SaveOutcome();  // the claim and the gold together, before more coins land
    }
    if (_text != nullptr && IsActiveAndEnabled()) {
        _text->String =
            Localization::FormatText("+{0} <sprite=0>", {InfNumber(Gift::kGold).ToString()});
        _showingPaid = true;
        StopCoroutine(_paidShown);
        _paidShown = StartCoroutine(ShowPaid());
    }
}

void BuildHourlyGift(Engine::World& world, MenuLayout& layout) {
    using namespace SceneKit;
    Engine::GameObject& element =
        MakeElement(world, *layout.GiftSlot, "HourlyGift", {0, 0}, {480, 200});
    UI::Image& face =
        AddFrame(element, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
    auto& button = element.AddComponent<UI::Button>();
    UI::Image& icon =
        AddImage(MakeElement(world, element, "Icon", {-150, 8}, {160, 160}), "menu/gift_countdown");
    icon.RaycastTarget = false;
    UI::Text& title = AddText(MakeElement(world, element, "Title", {75, 42}, {290, 64}),
                              Localized("hourlyGift"), Theme::TextSize::Caption);
    title.Color = Colors::Ink;
    UI::Text& label = AddText(MakeElement(world, element, "Label", {75, -30}, {290, 70}), "",
                              Theme::TextSize::Body);

    // The screen's last child, so the coins fly over every slot (the later parts' too) and
    // under the popups.
    Engine::GameObject& coins = MakeStretched(world, *layout.Screen, "GiftCoins");

    HourlyGiftButton::View view;
    view.Store = layout.Context->Store;
    view.Button = &button;
    view.Face = &face;
    view.Text = &label;
    view.CdImage = &icon;
    view.GoldTarget = layout.GoldSlot;
    view.CoinLayer = &coins;
    view.CdSprite = "menu/gift_countdown";
    view.ReadySprite = "menu/gift_ready";
    view.Events = layout.Context->Events;
    auto& gift = element.AddComponent<HourlyGiftButton>(std::move(view));
    button.OnClick.AddListener(gift, [&gift] { gift.Claim(); });

    BuildMiniGameHub(world, layout);
    BuildMiniGameButtons(world, layout);
}

}  // namespace Tesk::App

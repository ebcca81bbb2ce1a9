#include "app/minigames/PrizeWheel.h"

#include <cmath>

#include "app/AppContext.h"
#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/AdsController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/events/GameEvents.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {

namespace {

namespace Colors = Theme::Colors;
namespace Wheel = MiniGames::Wheel;

Save::MinigameData* Tickets(IMiniGameHub& hub) {
    Save::SaveGame* store = hub.Context().Store;
    return store != nullptr ? &store->MiniGameData() : nullptr;
}

Engine::Vec2 CanvasCentre(const Engine::GameObject& element) {
    const auto* rect = element.GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->CanvasRect().Center() : Engine::Vec2(0.0f);
}

}  // namespace

PrizeWheel::PrizeWheel(IMiniGameHub& hub, View view) : _hub(hub), _view(std::move(view)) {}

void PrizeWheel::Awake() {
    for (size_t i = 0; i < _view.PrizeTexts.size(); ++i) {
        if (_view.PrizeTexts[i] != nullptr) {
            _view.PrizeTexts[i]->String =
                Localization::LocalizationManager::FormatNumber(Wheel::kPrizes[i]);
        }
    }
}

void PrizeWheel::OnEnable() {
    ShowTitle(true);
    StartChase(_view.OuterLights);
    Initialize();
    SetTimerText(_hub.TimeText(MiniGameType::Spin));
    _countdown =
        _hub.CountdownChanged().Connect([this](MiniGameType game, const std::string& text) {
            if (game == MiniGameType::Spin) {
                SetTimerText(text);
            }
        });
    _adsLoaded = AdsController::EnableButtons().Connect([this] { EnableAdButton(); });
    // The hub's countdown refills the spin while the wheel may be open.
    _spinsChanged = Save::MinigameData::SpinsChanged().Connect([this] {
        if (_state == SpinState::Idle && !IsInvoking(&PrizeWheel::ShowReward)) {
            Initialize();
        }
    });
}

void PrizeWheel::OnDisable() {
    CancelInvoke();
    StopAllCoroutines();
    StopChase(_view.OuterLights);
    StopChase(_view.InnerLights);
    _countdown.Disconnect();
    _adsLoaded.Disconnect();
    _spinsChanged.Disconnect();
    // A turn under way runs on while the view is hidden: the hub is handed its result when
    // it ends, as it would be on screen.
    if (!GetGameObject().IsDestroyed()) {
        // Its pictures are kept ready for the next opening, as they were for the first.
        UI::PrepareDrawing(GetGameObject(), GetEngine().GetRenderer());
    }
}

int32_t PrizeWheel::Spins() const {
    const Save::MinigameData* tickets = Tickets(_hub);
    return tickets != nullptr ? tickets->Spin : 0;
}

bool PrizeWheel::AdSpinAllowed() const {
    const Save::MinigameData* tickets = Tickets(_hub);
    return tickets != nullptr && tickets->Spin <= 0 && !tickets->SpinWatched;
}

void PrizeWheel::Initialize() {
    if (Spins() <= 0) {
        ShowTimer(true);
        SetSpinButton(false);
        // The inner ring chases only while a spin waits.
        StopChase(_view.InnerLights);
    } else {
        ShowTimer(false);
        SetSpinButton(true);
        StartChase(_view.InnerLights);
    }
    SetAdButton();
}

void PrizeWheel::SetAdButton() {
    if (_view.AdButton == nullptr) {
        return;
    }
    if (!AdSpinAllowed()) {
        _view.AdButton->SetActive(false);
        return;
    }
    const AdsController* ads = _hub.Context().Ads;
    if (ads != nullptr && ads->IsRewardedLoaded()) {
        EnableAdButton();
    }
}

void PrizeWheel::EnableAdButton() {
    if (_view.AdButton == nullptr || !AdSpinAllowed() || _state == SpinState::Spinning) {
        return;
    }
    _view.AdButton->SetActive(true);
    CloseTimer();
}

void PrizeWheel::ShowTitle(bool shown) {
    if (_view.Title != nullptr) {
        _view.Title->SetActive(shown);
    }
}

void PrizeWheel::CloseTimer() {
    ShowTimer(false);
}

void PrizeWheel::ShowTimer(bool shown) {
    if (_view.TimerHeader != nullptr) {
        _view.TimerHeader->SetActive(shown);
    }
}

void PrizeWheel::SetTimerText(const std::string& text) {
    if (_view.TimerText != nullptr) {
        _view.TimerText->String = text;
    }
}

void PrizeWheel::SetSpinButton(bool enabled) {
    if (_view.SpinButton != nullptr) {
        _view.SpinButton->Interactable = enabled;
    }
    if (_view.SpinFace != nullptr) {
        _view.SpinFace->Color = enabled ? Colors::Action : Colors::Plain;
    }
    if (_view.SpinText != nullptr) {
        _view.SpinText->Color = enabled ? Colors::OnAction : Colors::InkMuted;
    }
}

void PrizeWheel::Spin() {
    Save::MinigameData* tickets = Tickets(_hub);
    if (_state == SpinState::Spinning || tickets == nullptr || tickets->Spin <= 0) {
        return;
    }
    _hub.OnStartedMiniGame();
    SoundManager::PlayAudio(SoundManager::Audio::SpinButton);
    SoundManager::PlayAudio(SoundManager::Audio::Spin);
    Events::Raise(_hub.Context().Events, Events::ButtonPressed{Events::Button::WheelSpin});
    SetSpinButton(false);
    _state = SpinState::Spinning;
    _pointer.Settling = false;
    tickets->ChangeSpins(-1);
    _hub.SetLastPlayTime(MiniGameType::Spin);
    _spin = Wheel::Draw(GetEngine().GetRandom());
    // On disk with the spent spin before anything shows it: a game closed mid-turn is paid at
    // its next start.
    _hub.KeepDecidedPrize(MiniGameType::Spin, _spin->Prize);
    _hub.ResetNotifications();
    if (_view.Wheel == nullptr) {
        TurnEnded();
        return;
    }
    Engine::Transform& wheel = _view.Wheel->GetTransform();
    _turn =
        Tweens()
            .Rotate(wheel,
                    Engine::Vec3(0.0f, 0.0f, static_cast<float>(Wheel::TargetAngle(_spin->Slice))),
                    Wheel::kTurnSeconds, Engine::RotateMode::FastBeyond360)
            .OnComplete([this] { TurnEnded(); });
}

void PrizeWheel::TurnEnded() {
    _state = SpinState::Idle;
    _pointer.Settling = true;
    const Engine::Vec2 from =
        _view.WinningSlice != nullptr ? CanvasCentre(*_view.WinningSlice) : Engine::Vec2(0.0f);
    ShowTitle(false);
    _hub.SetPrizeText(true, _spin->Prize, {from}, Analytics::ItemTypes::Spin);
    _hub.StartCountdown(MiniGameType::Spin);
    if (!IsActiveAndEnabled()) {
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::SevenUpWin);
    Invoke(&PrizeWheel::ShowReward, Wheel::kResultSeconds);
}

void PrizeWheel::ShowReward() {
    _hub.DisableWinText();
    ShowTitle(true);
    if (Spins() <= 0) {
        ShowTimer(true);
        SetSpinButton(false);
        StopChase(_view.InnerLights);
    } else {
        SetSpinButton(true);
    }
    SetAdButton();
}

void PrizeWheel::OnAdClicked() {
    AdsController* ads = _hub.Context().Ads;
    if (ads == nullptr || !AdSpinAllowed() || !ads->IsRewardedLoaded()) {
        return;
    }
    ads->ShowRewarded([this, life = Lifetime()] {
        Save::MinigameData* tickets = Tickets(_hub);
        if (life.expired() || tickets == nullptr) {
            return;
        }
        tickets->ChangeSpins(1);
        tickets->SpinWatched = true;
        tickets->Dirty = true;
        Initialize();
        Events::Raise(_hub.Context().Events, Events::AdWatched{Events::AdPlacement::WheelSpin});
    });
}

void PrizeWheel::Update() {
    if (_view.Arrow == nullptr || _view.Wheel == nullptr ||
        (_state != SpinState::Spinning && !_pointer.Settling)) {
        return;
    }
    const double wheel = _view.Wheel->GetTransform().LocalEulerAngles().z;
    Wheel::StepPointer(_pointer, wheel, GetEngine().GetTime().DeltaTime());
    _view.Arrow->GetTransform().SetLocalEulerAngles(
        Engine::Vec3(0.0f, 0.0f, static_cast<float>(_pointer.Angle)));
}

void PrizeWheel::StartChase(const std::vector<UI::Image*>& lights) {
    if (&lights == &_view.InnerLights) {
        if (_innerChasing) {
            return;
        }
        _innerChasing = true;
    }
    // Each light blinks on and off over two blink times, the next one a share of that later,
    // so the ring's lights run round it.
    const float spread =
        lights.empty() ? 0.0f : 2.0f * kBlinkSeconds / static_cast<float>(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        UI::Image* light = lights[i];
        light->Color.a = 0.0f;
        Tweens()
            .Fade(*light, 1.0f, kBlinkSeconds)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetDelay(spread * static_cast<float>(i));
    }
}

void PrizeWheel::StopChase(const std::vector<UI::Image*>& lights) {
    if (&lights == &_view.InnerLights) {
        _innerChasing = false;
    }
    for (UI::Image* light : lights) {
        Tweens().Kill(light->GetGameObject());
        light->Color.a = 0.0f;
    }
}

namespace {

Engine::Color LabelInk(int32_t prize) {
    // The slices are gold (2000), blue (1000), orange (500) and cream (250) in the art.
    return prize == 1000 || prize == 500 ? Colors::OnSide : Colors::Ink;
}

/// A ring of `count` lights of `side` at `radius` about the middle of `parent`, each over its
/// unlit socket, the first at the top and on round clockwise.
std::vector<UI::Image*> MakeLights(Engine::World& world, Engine::GameObject& parent,
                                   const std::string& name, int count, float radius, float side) {
    using namespace SceneKit;
    std::vector<UI::Image*> lights;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
        const Engine::Vec2 at{radius * std::sin(a), radius * std::cos(a)};
        Engine::GameObject& socket =
            MakeElement(world, parent, name + std::to_string(i), at, {side, side});
        AddImage(socket, "minigames/wheel_socket").RaycastTarget = false;
        UI::Image& light =
            AddImage(MakeElement(world, socket, "Light", {0, 0}, {side * 1.6f, side * 1.6f}),
                     "minigames/wheel_light");
        light.RaycastTarget = false;
        light.Color.a = 0.0f;
        lights.push_back(&light);
    }
    return lights;
}

}  // namespace

Engine::GameObject& BuildPrizeWheel(Engine::World& world, Engine::GameObject& parent,
                                    IMiniGameHub& hub) {
    using namespace SceneKit;
    Engine::GameObject& view = MakeStretched(world, parent, "SpinMiniGame");
    PrizeWheel::View parts;

    // Where the hub shows a play's result line: the title makes way for it.
    Engine::GameObject& title = MakeElement(world, view, "Title", {0, 610}, {900, 100});
    AddText(title, Localized("prizeWheel"), Theme::TextSize::Title).Color = Colors::OnFelt;
    parts.Title = &title;

    // The stand holds what stays still round the turning face: the rim, its lights, the hub
    // cap with the inner lights, and the pointer.
    constexpr float kWheelY = 20.0f;
    Engine::GameObject& stand = MakeElement(world, view, "Stand", {0, kWheelY}, {1000, 1000});
    AddImage(stand, "minigames/wheel_rim").RaycastTarget = false;

    Engine::GameObject& face = MakeElement(world, stand, "Wheel", {0, 0}, {900, 900});
    UI::Image& facePicture = AddImage(face, "minigames/wheel");
    facePicture.RaycastTarget = false;
    // Only the round face is drawn: a turning square's clear corners would widen every
    // frame's redraw by up to two fifths.
    facePicture.Fill = Engine::FillMethod::Round;
    parts.Wheel = &face;
    for (int32_t i = 0; i < Wheel::kSlices; ++i) {
        // Slice i sits i × 22.5° anticlockwise from the top; its label reads outwards.
        const float degrees = static_cast<float>(i * Wheel::kSliceDegrees);
        const float a = degrees * 3.14159265f / 180.0f;
        constexpr float kLabelRadius = 262.0f;
        Engine::GameObject& label =
            MakeElement(world, face, "Prize" + std::to_string(i),
                        {-kLabelRadius * std::sin(a), kLabelRadius * std::cos(a)}, {250, 90});
        label.GetTransform().SetLocalEulerAngles(Engine::Vec3(0.0f, 0.0f, degrees + 90.0f));
        UI::Text& text = AddText(label, "", Theme::TextSize::Body);
        text.Color = LabelInk(Wheel::kPrizes[static_cast<size_t>(i)]);
        parts.PrizeTexts[static_cast<size_t>(i)] = &text;
    }

    parts.OuterLights = MakeLights(world, stand, "OuterLight", 24, 472.0f, 40.0f);
    AddImage(MakeElement(world, stand, "Cap", {0, 0}, {240, 240}), "minigames/wheel_cap")
        .RaycastTarget = false;
    parts.InnerLights = MakeLights(world, stand, "InnerLight", 10, 155.0f, 30.0f);

    // Hinged at its head on the rim, the tip down on the slice it reads.
    Engine::GameObject& arrow = MakeElement(world, stand, "Arrow", {0, 490}, {140, 180});
    arrow.GetComponent<UI::RectTransform>()->Pivot = {0.5f, 1.0f - 48.0f / 180.0f};
    AddImage(arrow, "minigames/wheel_pointer").RaycastTarget = false;
    parts.Arrow = &arrow;
    parts.WinningSlice = &MakeElement(world, stand, "WinningSlice", {0, 300}, {10, 10});

    // The countdown banner and the ad offer share the place above the spin button.
    Engine::GameObject& timer = MakeElement(world, view, "TimerHeader", {0, -580}, {860, 170});
    AddFrame(timer, Theme::Art::Card, Theme::Art::CardBorder, Colors::Card);
    AddText(MakeElement(world, timer, "Caption", {0, 36}, {800, 60}), Localized("nextSpin"),
            Theme::TextSize::Caption)
        .Color = Colors::InkMuted;
    UI::Text& timerText = AddText(MakeElement(world, timer, "TimerText", {0, -30}, {800, 70}), "",
                                  Theme::TextSize::Body);
    timerText.Color = Colors::Ink;
    parts.TimerHeader = &timer;
    parts.TimerText = &timerText;

    UI::Button& ad = MakeButton(world, view, "AdButton", Localized("adSpin"), {0, -580}, {860, 170},
                                ButtonRole::Plain);
    parts.AdButton = &ad.GetGameObject();
    // The offer is a sentence: at the caption size it keeps clear of the button's edges.
    if (Engine::GameObject* label = ad.GetGameObject().Find("Label")) {
        label->GetComponent<UI::Text>()->FontSize = Theme::TextSize::Caption;
    }

    UI::Button& spin =
        MakeButton(world, view, "SpinButton", Localized("spin"), {0, -790}, {560, 170});
    parts.SpinButton = &spin;
    parts.SpinFace = spin.GetGameObject().GetComponent<UI::Image>();
    if (Engine::GameObject* label = spin.GetGameObject().Find("Label")) {
        parts.SpinText = label->GetComponent<UI::Text>();
    }

    ad.GetGameObject().SetActive(false);
    // Hidden before the game's component comes: it starts when the hub first shows it.
    view.SetActive(false);
    auto& wheel = view.AddComponent<PrizeWheel>(hub, std::move(parts));
    spin.OnClick.AddListener(wheel, [&wheel] { wheel.Spin(); });
    ad.OnClick.AddListener(wheel, [&wheel] { wheel.OnAdClicked(); });
    // The face and the rim are large pictures, slow to rasterise: made while the menu is up,
    // not in the frame that first shows the wheel.
    UI::PrepareDrawing(view, world.GetEngine().GetRenderer());
    return view;
}

}  // namespace Tesk::App

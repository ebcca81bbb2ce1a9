#include "app/match/OpponentChat.h"

#include <algorithm>
#include <string>

#include "app/match/MatchHud.h"
#include "app/match/ScoreTable.h"
#include "app/shell/SoundManager.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/events/GameEvents.h"
#include "core/math/Random.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tesk::App {
namespace {

using App::SceneKit::Localized;
namespace Colors = App::Theme::Colors;

size_t Slot(int32_t side) {
    return static_cast<size_t>(side);
}

}  // namespace

void ChatPanel::Awake() {
    _responding = false;
    _opened = false;
    if (_parts.Rect != nullptr) {
        _initialPos = _parts.Rect->GetComponent<UI::RectTransform>()->AnchoredPosition;
        _parts.Rect->SetActive(false);
    }
    for (Balloon* b : {&_parts.Player, &_parts.Opponent}) {
        if (b->Group != nullptr) {
            b->Group->Alpha = 0.0f;
        }
    }
    if (_parts.Shade != nullptr) {
        _parts.Shade->Alpha = 0.0f;
        _parts.Shade->GetGameObject().SetActive(false);
    }
}

void ChatPanel::OnDisable() {
    _slide.Kill();
    _shadeFade.Kill();
    for (Engine::TweenHandle& fade : _fades) {
        fade.Kill();
    }
}

Random& ChatPanel::Rng() {
    return Chance != nullptr ? *Chance : GetEngine().GetRandom();
}

ChatPanel::Balloon& ChatPanel::BalloonOf(Side side) {
    return side == Side::Player ? _parts.Player : _parts.Opponent;
}

void ChatPanel::SlideTo(Engine::Vec2 position) {
    auto* rect = _parts.Rect != nullptr ? _parts.Rect->GetComponent<UI::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return;
    }
    _slide.Kill();
    _slide =
        Tweens()
            .To<Engine::Vec2>(
                *rect, [rect] { return rect->AnchoredPosition; },
                [rect](const Engine::Vec2& p) { rect->AnchoredPosition = p; }, position, kSlideTime)
            .SetEase(Engine::Ease::Linear);
}

void ChatPanel::FadeShade(bool shown) {
    UI::CanvasGroup* shade = _parts.Shade;
    if (shade == nullptr) {
        return;
    }
    _shadeFade.Kill();
    // Closing, the shade lets taps through at once: the match is live again.
    shade->BlocksRaycasts = shown;
    if (shown) {
        shade->GetGameObject().SetActive(true);
    }
    _shadeFade = Tweens().Fade(*shade, shown ? 1.0f : 0.0f, kSlideTime);
    if (!shown) {
        _shadeFade.OnComplete([shade] { shade->GetGameObject().SetActive(false); });
    }
}

void ChatPanel::PlaceBalloons() {
    const UI::RectTransform* sheet = nullptr;
    for (const ScoreTable* table : GetWorld().FindObjectsOfType<ScoreTable>(false)) {
        if (table->GetGameObject().ActiveInHierarchy()) {
            sheet = table->GetGameObject().GetComponent<UI::RectTransform>();
        }
    }
    if (sheet == nullptr) {
        return;
    }
    const float sheetTop = sheet->CanvasRect().Max().y;
    const float canvasTop = GetEngine().CanvasSize().y;
    for (Balloon* b : {&_parts.Player, &_parts.Opponent}) {
        auto* rect = b->Group != nullptr
                         ? b->Group->GetGameObject().GetComponent<UI::RectTransform>()
                         : nullptr;
        if (rect == nullptr) {
            continue;
        }
        const Engine::Rect now = rect->CanvasRect();
        // Its foot just over the sheet, over the score band beside the avatars; on a screen
        // whose sheet reaches the top it keeps on the screen.
        const float bottom = std::min(sheetTop + kBalloonGap, canvasTop - kBalloonGap - now.Size.y);
        rect->AnchoredPosition.y += bottom - now.Position.y;
    }
}

void ChatPanel::Show() {
    if (_parts.Rect == nullptr) {
        return;
    }
    _opened = true;
    _parts.Rect->SetActive(true);
    if (auto* overlays = GetGameObject().GetComponentInParent<App::OverlayStack>()) {
        overlays->Push(
            GetGameObject(), [this] { Close(); }, [this] { return _opened; });
    }
    _parts.Rect->GetComponent<UI::RectTransform>()->AnchoredPosition = _initialPos;
    SlideTo(_initialPos + Engine::Vec2(0.0f, _parts.SlideDistance));
    FadeShade(true);
}

void ChatPanel::Close() {
    _opened = false;
    SlideTo(_initialPos);
    FadeShade(false);
}

void ChatPanel::OnDialogPressed(int32_t index) {
    if (index < 0 || index >= kLineCount) {
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::ChatPlayer);
    Events::Raise(_parts.Events, Events::ChatLinePicked{index});
    _lastIndex = index;
    if (_parts.Player.Text != nullptr) {
        _parts.Player.Text->String = Localized(kDialogs[Slot(index)]);
    }
    StartCoroutine(BalloonSequence(Side::Player));
    Close();
}

Engine::Task ChatPanel::BalloonSequence(Side side) {
    Balloon& balloon = BalloonOf(side);
    const size_t slot = side == Side::Player ? 0 : 1;
    const uint32_t showing = ++_showings[slot];
    PlaceBalloons();
    if (balloon.Group != nullptr) {
        balloon.Group->GetGameObject().SetActive(true);
        _fades[slot].Kill();
        _fades[slot] = Tweens().Fade(*balloon.Group, 1.0f, kFadeTime);
    }
    co_await Engine::WaitForSeconds(kBalloonTime);
    // A line sent again meanwhile keeps the balloon up for its own full second.
    if (balloon.Group != nullptr && _showings[slot] == showing) {
        _fades[slot].Kill();
        _fades[slot] = Tweens().Fade(*balloon.Group, 0.0f, kFadeTime);
    }
    if (side == Side::Opponent) {
        _responding = false;
        if (!_opened && _parts.Rect != nullptr) {
            _parts.Rect->SetActive(false);
        }
        co_return;
    }
    co_await Engine::WaitForSeconds(Rng().Range(kRespondMin, kRespondMax));
    BotRespond();
}

void ChatPanel::BotRespond() {
    if (_responding) {
        return;
    }
    _responding = true;
    // The answer is of the same kind as the player's line, either of its two.
    const int32_t answer = (_lastIndex / 2) * 2 + Rng().Range(0, 2);
    SoundManager::PlayAudio(SoundManager::Audio::ChatOpponent);
    if (_parts.Opponent.Text != nullptr) {
        _parts.Opponent.Text->String = Localized(kDialogs[Slot(answer)]);
    }
    StartCoroutine(BalloonSequence(Side::Opponent));
}

namespace {

using namespace App::SceneKit;

/// A balloon by one side of the score panel, its tail pointing up at that side's avatar
/// (`tailX` from the balloon's centre). Where a sheet shows, it is moved to stand on it.
ChatPanel::Balloon MakeBalloon(Engine::World& world, Engine::GameObject& chat, const char* name,
                               float x, float tailX, Engine::Color tint) {
    constexpr float kTop = -560.0f;
    constexpr Engine::Vec2 kSize{480.0f, 140.0f};
    Engine::GameObject& root = MakeElement(world, chat, name, {x, kTop}, {kSize.x, kSize.y});
    auto* rect = root.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
    ChatPanel::Balloon balloon;
    balloon.Group = &root.AddComponent<UI::CanvasGroup>();
    balloon.Group->BlocksRaycasts = false;
    balloon.Group->Interactable = false;
    Engine::GameObject& tail =
        MakeElement(world, root, "Tail", {tailX, kSize.y / 2.0f - 6.0f}, {44.0f, 44.0f});
    tail.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    UI::Image& tailImage = AddImage(tail, "");
    tailImage.Color = tint;
    tailImage.RaycastTarget = false;
    Engine::GameObject& body = MakeStretched(world, root, "Body");
    AddFrame(body, App::Theme::Art::Card, 44.0f, tint).RaycastTarget = false;
    balloon.Text = &AddText(MakeStretched(world, root, "Text"), "", App::Theme::TextSize::Body);
    balloon.Text->Color = Colors::OnSide;
    return balloon;
}

}  // namespace

ChatPanel& BuildChatPanel(Engine::World& world, Engine::GameObject& canvas,
                          Events::EventBus* events) {
    Engine::GameObject& chat = MakeStretched(world, canvas, "Chat");
    // Over the table, the dice and the celebration; under the questions and end panels.
    auto& layer = chat.AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = MatchHud::kPanelLayer - 2;

    ChatPanel::Parts parts;
    parts.Events = events;
    // Drawn first: it dims the match, and the panel and balloons stand on it.
    Engine::GameObject& shade = MakeStretched(world, chat, "Shade");
    AddImage(shade, "").Color = Colors::Shade;
    parts.Shade = &shade.AddComponent<UI::CanvasGroup>();
    auto& shadeButton = shade.AddComponent<UI::Button>();
    shadeButton.PressedScale = 1.0f;
    // The balloons sit by the two sides of the versus score panel, by their avatars.
    parts.Player = MakeBalloon(world, chat, "PlayerBalloon", -255.0f, -150.0f, Colors::Player);
    parts.Opponent = MakeBalloon(world, chat, "OpponentBalloon", 255.0f, 150.0f, Colors::Opponent);

    // Closed, the panel waits just below the canvas; open, it stands on the bottom edge, over
    // the roll button and the dice, where the thumb is.
    constexpr Engine::Vec2 kPanelSize{1040.0f, 780.0f};
    constexpr float kHidden = 40.0f;
    constexpr float kMargin = 20.0f;
    Engine::GameObject& panel =
        MakeElement(world, chat, "Panel", {0.0f, -kPanelSize.y / 2.0f - kHidden}, kPanelSize);
    auto* rect = panel.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 0.0f};
    AddFrame(panel, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1});
    parts.Rect = &panel;
    parts.SlideDistance = kPanelSize.y + kHidden + kMargin;

    AddText(MakeElement(world, panel, "Title", {0, 305}, {900, 100}), Localized("chat"),
            App::Theme::TextSize::Title)
        .Color = Colors::Ink;
    std::array<UI::Button*, ChatPanel::kLineCount> lines{};
    for (int32_t i = 0; i < ChatPanel::kLineCount; ++i) {
        const float x = i % 2 == 0 ? -250.0f : 250.0f;
        const float y = 160.0f - 150.0f * static_cast<float>(i / 2);
        lines[Slot(i)] = &MakeButton(world, panel, "Line" + std::to_string(i),
                                     Localized(ChatPanel::kDialogs[Slot(i)]), {x, y}, {470, 130},
                                     ButtonRole::Plain);
    }
    UI::Button& close = MakeButton(world, panel, "CloseButton", Localized("close"), {0, -290},
                                   {400, 130}, ButtonRole::Plain);

    ChatPanel& component = chat.AddComponent<ChatPanel>(parts);
    for (int32_t i = 0; i < ChatPanel::kLineCount; ++i) {
        lines[Slot(i)]->OnClick.AddListener(component,
                                            [&component, i] { component.OnDialogPressed(i); });
    }
    close.OnClick.AddListener(component, [&component] { component.Close(); });
    shadeButton.OnClick.AddListener(component, [&component] { component.Close(); });
    return component;
}

}  // namespace Tesk::App

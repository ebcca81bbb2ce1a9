#include "app/menu/MiniGameButtons.h"

#include <algorithm>
#include <cmath>

#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/minigames/MiniGameController.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/minigames/MiniGames.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::App {

namespace {

namespace Colors = Theme::Colors;

Save::MinigameData* Tickets(Save::SaveGame* store) {
    return store != nullptr ? &store->MiniGameData() : nullptr;
}

Signal<>* TicketEventOf(MiniGameType type) {
    switch (type) {
        case MiniGameType::Spin:
            return &Save::MinigameData::SpinsChanged();
        case MiniGameType::Scratch:
            return &Save::MinigameData::ScratchesChanged();
        case MiniGameType::SevenUp:
            return &Save::MinigameData::SevenUpChanged();
        case MiniGameType::None:
            break;
    }
    return nullptr;
}

void SetShown(Engine::GameObject* element, bool shown) {
    if (element != nullptr) {
        element->SetActive(shown);
    }
}

void SetShown(UI::Text* text, bool shown) {
    if (text != nullptr) {
        text->GetGameObject().SetActive(shown);
    }
}

}  // namespace

void MiniGameButton::Start() {
    _scale = GetTransform().LocalScale.x;
    _started = true;
    SetButton();
}

void MiniGameButton::OnEnable() {
    if (Signal<>* tickets = TicketEventOf(_type)) {
        _ticketsChanged = tickets->Connect([this] { SetButton(); });
        if (_hub != nullptr) {
            _countdownChanged = _hub->CountdownChanged().Connect(
                [this](MiniGameType game, const std::string& text) {
                    if (game == _type) {
                        SetCDText(text);
                    }
                });
        }
    }
    // The first show refreshes in `Start`, once the resting scale is known.
    if (_started) {
        SetButton();
    }
}

void MiniGameButton::OnDisable() {
    _ticketsChanged = Connection();
    _countdownChanged = Connection();
    ResetAnimation();
}

void MiniGameButton::OnDestroy() {
    _ticketsChanged = Connection();
    _countdownChanged = Connection();
    ResetAnimation();
}

void MiniGameButton::SetButton() {
    const Save::MinigameData* data = Tickets(_store);
    _remaining = data != nullptr ? data->GetRemaining(_type) : 0;
    if (_remaining > 0) {
        const bool wasBreathing = _animate;
        _animate = true;
        if (!wasBreathing || !_tween.IsActive()) {
            _breathStep = 0;
            Breathe();
        }
        SetShown(_cdText, false);
        SetShown(_readyText, true);
        SetShown(_notifBG, true);
        SetNotifText();
        return;
    }
    _animate = false;
    SetShown(_cdText, true);
    SetShown(_readyText, false);
    SetShown(_notifBG, false);
    if (_type == MiniGameType::None || _hub == nullptr) {
        SetCDText("");
        return;
    }
    SetCDText(_hub->TimeText(_type));
    // The countdown starts again from the record, so a ticket just spent shows its full
    // cooldown at once (and one already over refills).
    _hub->StartCountdown(_type);
}

void MiniGameButton::SetCDText(const std::string& text) {
    if (_cdText != nullptr) {
        _cdText->String = text;
    }
}

void MiniGameButton::SetNotifText() {
    if (_notifText != nullptr) {
        _notifText->String = std::to_string(_remaining);
    }
}

void MiniGameButton::Breathe() {
    _tween.Kill();
    Engine::Transform& transform = GetTransform();
    if (_breathStep == 1 && !_animate) {
        transform.LocalScale = Engine::Vec3(_scale);
        return;
    }
    _tween = Tweens()
                 .Scale(transform, kBreatheScale[_breathStep] * _scale, kBreatheSeconds)
                 .OnComplete([this] {
                     _breathStep = 1 - _breathStep;
                     Breathe();
                 });
}

void MiniGameButton::ResetAnimation() {
    _animate = false;
    if (_tween.IsActive()) {
        _tween.Kill();
        GetTransform().LocalScale = Engine::Vec3(_scale);
    }
}

void MiniGameButtons::MiniGameClicked(MiniGameType type) {
    _hub.OpenMiniGame(type);
}

MiniGameButton* MiniGameButtons::ButtonOf(MiniGameType type) const {
    for (MiniGameButton* button : _buttons) {
        if (button != nullptr && button->Type() == type) {
            return button;
        }
    }
    return nullptr;
}

void MiniGameButtons::SetButtons() {
    for (MiniGameButton* button : _buttons) {
        button->SetButton();
    }
}

void MiniGameButtons::ResetButtonAnimations() {
    for (MiniGameButton* button : _buttons) {
        button->ResetAnimation();
    }
}

namespace {

struct Entry {
    MiniGameType Type;
    const char* Name;
    const char* NameKey;
    const char* Icon;
};

constexpr Entry kEntries[] = {
    {MiniGameType::Spin, "SpinButton", "prizeWheel", "menu/mini_wheel"},
    {MiniGameType::Scratch, "ScratchButton", "scratchCards", "menu/mini_scratch"},
    {MiniGameType::SevenUp, "SevenUpButton", "sevenUp", "menu/mini_sevenup"},
};

MiniGameButton& MakeMiniGameButton(Engine::World& world, Engine::GameObject& slot,
                                   const Entry& entry, float x, Save::SaveGame* store,
                                   MiniGameController* hub) {
    using namespace SceneKit;
    // Kept to the top of the slot: on the shortest phones the play buttons reach into its
    // lower edge.
    Engine::GameObject& element = MakeElement(world, slot, entry.Name, {x, 25}, {320, 290});
    AddFrame(element, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Card);
    element.AddComponent<UI::Button>();
    AddImage(MakeElement(world, element, "Icon", {0, 72}, {130, 130}), entry.Icon).RaycastTarget =
        false;
    UI::Text& name = AddText(MakeElement(world, element, "Name", {0, -36}, {300, 90}),
                             Localized(entry.NameKey), Theme::TextSize::Caption);
    name.Color = Colors::Ink;

    MiniGameButton::View view;
    view.Store = store;
    view.Hub = hub;
    view.ReadyText = &AddText(MakeElement(world, element, "Ready", {0, -110}, {300, 46}),
                              Localized("ready"), Theme::TextSize::Caption);
    view.ReadyText->Color = Colors::Action;
    view.CdText = &AddText(MakeElement(world, element, "Countdown", {0, -110}, {300, 46}), "",
                           Theme::TextSize::Caption);
    view.CdText->Color = Colors::InkMuted;
    Engine::GameObject& badge = MakeElement(world, element, "Badge", {130, 118}, {96, 96});
    AddImage(badge, "menu/ticket_badge").RaycastTarget = false;
    view.NotifBG = &badge;
    view.NotifText = &AddText(MakeStretched(world, badge, "Count"), "", Theme::TextSize::Body);
    view.NotifText->Color = Colors::OnWarning;
    return element.AddComponent<MiniGameButton>(entry.Type, view);
}

}  // namespace

MiniGameButtons& BuildMiniGameButtons(Engine::World& world, MenuLayout& layout) {
    std::array<MiniGameButton*, 3> buttons{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 350.0f;
        buttons[i] = &MakeMiniGameButton(world, *layout.MiniGameSlot, kEntries[i], x,
                                         layout.Context->Store, layout.MiniGames);
    }
    auto& row = layout.MiniGameSlot->AddComponent<MiniGameButtons>(buttons, *layout.MiniGames);
    for (MiniGameButton* button : buttons) {
        const MiniGameType type = button->Type();
        button->GetGameObject().GetComponent<UI::Button>()->OnClick.AddListener(
            row, [&row, type] { row.MiniGameClicked(type); });
    }
    return row;
}

}  // namespace Tesk::App

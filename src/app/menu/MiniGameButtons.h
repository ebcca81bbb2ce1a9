#pragma once

#include <array>
#include <string>

#include "core/save/SaveEnums.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Text;
}

namespace Tesk::App {

class MiniGameController;
struct MenuLayout;

/// One mini-game's entry button on the main menu. With free tickets it breathes and shows
/// "ready" with the ticket count in its badge; without, it shows the time until the tickets
/// refill, as the hub's countdown of its game counts it once a second. It follows its game's
/// ticket event and countdown while shown.
class MiniGameButton : public Engine::Component {
public:
    static constexpr float kBreatheScale[2] = {1.05f, 0.95f};
    static constexpr float kBreatheSeconds = 1.0f;

    /// The texts and the badge it drives, all in its own subtree, and the store whose ticket
    /// record it reads.
    struct View {
        /// Whose ticket record it shows; without one it shows no tickets and no countdown.
        Save::SaveGame* Store = nullptr;
        /// Whose countdown it shows; without one it shows no countdown.
        MiniGameController* Hub = nullptr;
        Engine::GameObject* NotifBG = nullptr;
        UI::Text* NotifText = nullptr;
        UI::Text* ReadyText = nullptr;
        UI::Text* CdText = nullptr;
    };

    MiniGameButton(MiniGameType type, View view)
        : _type(type),
          _store(view.Store),
          _hub(view.Hub),
          _notifBG(view.NotifBG),
          _notifText(view.NotifText),
          _readyText(view.ReadyText),
          _cdText(view.CdText) {}

    /// Refreshes the button from its game's ticket count.
    void SetButton();
    /// Writes the countdown text.
    void SetCDText(const std::string& text);
    /// Shows the ticket count in the badge.
    void SetNotifText();
    void Breathe();
    /// Stops breathing and puts the resting scale back.
    void ResetAnimation();

    MiniGameType Type() const { return _type; }
    bool IsBreathing() const { return _animate; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    MiniGameType _type;
    Save::SaveGame* _store;
    MiniGameController* _hub;
    Engine::GameObject* _notifBG;
    UI::Text* _notifText;
    UI::Text* _readyText;
    UI::Text* _cdText;
    int32_t _remaining = 0;
    bool _animate = false;
    bool _started = false;
    float _scale = 1.0f;
    int _breathStep = 0;
    Engine::TweenHandle _tween;
    Connection _ticketsChanged;
    Connection _countdownChanged;
};

/// The row of the three mini-game buttons; a tap opens its game in the menu's hub.
class MiniGameButtons : public Engine::Component {
public:
    MiniGameButtons(std::array<MiniGameButton*, 3> buttons, MiniGameController& hub)
        : _buttons(buttons), _hub(hub) {}

    /// A button's tap: opens its game in the hub.
    void MiniGameClicked(MiniGameType type);
    /// The menu button of `type`; none for `None`.
    MiniGameButton* ButtonOf(MiniGameType type) const;
    /// Refreshes the three buttons (after the records were replaced).
    void SetButtons();
    /// Stops the three buttons' breathing.
    void ResetButtonAnimations();

private:
    std::array<MiniGameButton*, 3> _buttons;
    MiniGameController& _hub;
};

/// Builds the three buttons into the menu's mini-game slot, opening their games in the menu's
/// hub (`layout.MiniGames`, built before them).
MiniGameButtons& BuildMiniGameButtons(Engine::World& world, MenuLayout& layout);

}  // namespace Tesk::App

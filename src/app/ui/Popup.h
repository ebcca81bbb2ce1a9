#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::App {

/// The base of every dialog-like panel: it shows itself with an enter animation and hides
/// with an exit animation, each with its sound, and offers a chainable set-up of its title,
/// explanation and two buttons. It is inactive until `Enter` and again after the exit
/// animation has ended.
class Popup : public Engine::Component {
public:
    /// The pieces of the popup's layout; any may be missing.
    struct Parts {
        UI::CanvasGroup* Group = nullptr;
        UI::Text* TitleText = nullptr;
        UI::Text* ExplanationText = nullptr;
        UI::Text* ButtonTextPositive = nullptr;
        UI::Text* ButtonTextNegative = nullptr;
        UI::Button* ButtonPositive = nullptr;
        UI::Button* ButtonNegative = nullptr;
    };

    /// The animation states of a popup.
    enum class State : uint8_t { Enter, Exit };

    /// Scale the popup grows from when it enters and shrinks to when it leaves.
    static constexpr float kHiddenScale = 0.85f;
    static constexpr float kEnterSeconds = 0.25f;
    static constexpr float kExitSeconds = 0.2f;

    /// A popup without parts (a panel that only enters and exits).
    Popup() = default;
    /// A popup driving `parts`; `hasSound` plays the pop-up and exit sounds.
    explicit Popup(Parts parts, bool hasSound = true) : _parts(parts), _hasSound(hasSound) {}

    /// Sets the title and the explanation.
    Popup& SetTexts(std::string_view title, std::string_view explanation);
    /// Sets the positive button's label.
    Popup& SetPositiveButtonTexts(std::string_view text);
    /// Sets the negative button's label.
    Popup& SetNegativeButtonTexts(std::string_view text);
    /// Makes a click of the positive button call `callback` alone (nothing when empty).
    Popup& SetPositiveButtonListener(std::function<void()> callback);
    /// Makes a click of the negative button call `callback` alone (nothing when empty).
    Popup& SetNegaiveButtonListener(std::function<void()> callback);
    /// Lets the positive button take presses, or not.
    Popup& SetPositiveButtonInteractable(bool interactable);
    /// Lets the negative button take presses, or not.
    Popup& SetNegativeButtonInteractable(bool interactable);

    /// Makes the back key close the popup while it is shown, with `close` (its `Exit` when
    /// empty): from then on `Enter` pushes it on its scene's overlay stack.
    Popup& CloseOnBack(std::function<void()> close = {});

    /// Shows the popup with its sound and enter animation.
    virtual void Enter();
    /// Starts the exit animation with its sound; the popup hides when it ends.
    virtual void Exit();
    /// The end of the exit animation: hides the popup.
    virtual void OnExitAnimFinish();

    /// Whether opening and closing play the pop-up and exit sounds.
    bool HasSound() const { return _hasSound; }
    void SetHasSound(bool hasSound) { _hasSound = hasSound; }
    /// The layout pieces it drives.
    const Parts& GetParts() const { return _parts; }

protected:
    /// Plays an animation state; the exit state ends by calling `OnExitAnimFinish`.
    virtual void PlayState(State state);

private:
    static void SetListener(UI::Button* button, const Popup& owner, std::function<void()> callback);

    Parts _parts{};
    bool _hasSound = true;
    bool _closeOnBack = false;
    std::function<void()> _onBack;
    Engine::SequenceHandle _animation;
};

}  // namespace Tesk::App

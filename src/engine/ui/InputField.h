#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/EventSystem.h"
#include "engine/ui/ValueEvent.h"

namespace Tesk::UI {

class Text;

/// A one-line text entry (the player's name). A tap focuses it; while focused it takes the
/// typed text of the input feed, Backspace removes the last character and Return ends the
/// edit, as does a touch anywhere outside it. Lengths count characters (UTF-8 code points),
/// never bytes, so a name like "Tuğçe" has five.
class InputField : public Engine::Component, public IPointerClickHandler {
public:
    bool Interactable = true;
    /// Most characters kept; 0 for no limit.
    int32_t CharacterLimit = 0;
    /// Shows the text; optional.
    Text* TextComponent = nullptr;
    /// Shows a dot for each character instead of the text (a password).
    bool Masked = false;
    /// Shown instead while the text is empty; optional.
    Text* Placeholder = nullptr;
    /// Raised with the text after every change (each keystroke).
    ValueEvent<std::string> OnValueChanged;
    /// Raised with the text when an edit ends (Return, or focus lost).
    ValueEvent<std::string> OnEndEdit;

    const std::string& GetText() const { return _text; }
    /// Replaces the text (cut to the character limit; invalid UTF-8 dropped) and notifies
    /// when it changed.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    bool IsFocused() const { return _focused; }
    /// Gives the field the keyboard, as a tap on it does.
    void ActivateInputField();
    /// Takes the keyboard away and ends the edit.
    void DeactivateInputField();

    void OnPointerClick(const PointerEvent& event) override;

    /// The number of UTF-8 code points in `text`.
    static size_t CharacterCount(std::string_view text);

protected:
    void OnEnable() override { UpdateLabels(); }
    void OnDisable() override { DeactivateInputField(); }
    void Update() override;

private:
    void Set(std::string_view text, bool notify);
    void Type(std::string_view typed);
    void Backspace();
    bool TouchedOutside() const;
    void UpdateLabels();

    std::string _text;
    bool _focused = false;
};

}  // namespace Tesk::UI

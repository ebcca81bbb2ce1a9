#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Tesk::UI {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 if it is not one.
size_t SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    uint32_t point = 0;
    if (lead < 0x80u) {
        return 1;
    } else if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
        point = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
        point = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        point = (point << 6u) | (byte & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = point >= 0xD800u && point <= 0xDFFFu;
    if (point < kSmallest[length] || point > 0x10FFFFu || surrogate) {
        return 0;
    }
    return length;
}

// The characters of `text` that can stand in a one-line field: well-formed, no controls.
std::string Printable(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[0]);
        if (length > 1 || (lead >= 0x20u && lead != 0x7Fu)) {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

// `text` cut after its first `count` code points.
std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i])) && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

size_t InputField::CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string next = Printable(text);
    if (CharacterLimit > 0) {
        next.resize(FirstCharacters(next, static_cast<size_t>(CharacterLimit)).size());
    }
    const bool changed = next != _text;
    _text = std::move(next);
    UpdateLabels();
    if (changed && notify) {
        OnValueChanged.Invoke(_text);
    }
}

void InputField::ActivateInputField() {
    if (TakesInput(*this, Interactable)) {
        _focused = true;
    }
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    _focused = false;
    OnEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(const PointerEvent& /*event*/) {
    ActivateInputField();
}

void InputField::Type(std::string_view typed) {
    std::string next = _text;
    next += typed;
    Set(next, true);
}

void InputField::Backspace() {
    if (_text.empty()) {
        return;
    }
    size_t end = _text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(_text[end]))) {
        --end;
    }
    Set(std::string_view(_text).substr(0, end), true);
}

bool InputField::TouchedOutside() const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Engine::Input& input = GetEngine().GetInput();
    for (int32_t i = 0; i < input.TouchCount(); ++i) {
        const Engine::Touch& touch = input.GetTouch(i);
        if (touch.Phase == Engine::TouchPhase::Began &&
            (rect == nullptr || !rect->ContainsCanvasPoint(touch.Position))) {
            return true;
        }
    }
    return false;
}

void InputField::Update() {
    if (!_focused) {
        return;
    }
    if (!TakesInput(*this, Interactable) || TouchedOutside()) {
        DeactivateInputField();
        return;
    }
    const Engine::Input& input = GetEngine().GetInput();
    if (!input.InputString().empty()) {
        Type(input.InputString());
    }
    if (input.GetKeyDown(Engine::KeyCode::Backspace)) {
        Backspace();
    }
    if (input.GetKeyDown(Engine::KeyCode::Return)) {
        DeactivateInputField();
    }
}

void InputField::UpdateLabels() {
    if (TextComponent != nullptr) {
        if (Masked) {
            std::string dots;
            for (size_t i = CharacterCount(_text); i > 0; --i) {
                dots += "\u2022";
            }
            TextComponent->String = std::move(dots);
        } else {
            TextComponent->String = _text;
        }
    }
    if (Placeholder != nullptr) {
        Placeholder->SetEnabled(_text.empty());
    }
}

}  // namespace Tesk::UI

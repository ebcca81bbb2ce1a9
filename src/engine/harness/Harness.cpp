#include "engine/harness/Harness.h"

#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Engine {

Harness::Harness(EngineOptions options)
    : _owned(std::make_unique<Engine>(std::move(options))), _engine(*_owned) {}

void Harness::LoadScene(std::string_view name) {
    _engine.GetWorld().LoadScene(name);
    Step();
}

GameObject* Harness::Find(std::string_view path) const {
    return _engine.GetWorld().Find(path);
}

bool Harness::IsVisible(std::string_view path) const {
    const GameObject* object = Find(path);
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    for (const GameObject* o = object; o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<UI::CanvasGroup>(); group && group->Alpha <= 0) {
            return false;
        }
    }
    return true;
}

std::string Harness::TextOf(std::string_view path) const {
    const GameObject* object = Find(path);
    if (object == nullptr) {
        return {};
    }
    const auto* text = object->GetComponentInChildren<UI::Text>(true);
    return text != nullptr ? text->Plain() : std::string();
}

bool Harness::Press(std::string_view path) {
    GameObject* object = Find(path);
    UI::Button* button = object != nullptr ? object->GetComponent<UI::Button>() : nullptr;
    return button != nullptr && button->Press();
}

bool Harness::Tap(std::string_view path) {
    const GameObject* object = Find(path);
    const auto* rect = object != nullptr ? object->GetComponent<UI::RectTransform>() : nullptr;
    if (rect == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    TapAt(rect->CanvasRect().Center());
    return true;
}

void Harness::TapAt(Vec2 point) {
    const int32_t finger = _nextFinger++;
    Input& input = _engine.GetInput();
    input.FeedTouch(finger, TouchPhase::Began, point);
    Step();
    input.FeedTouch(finger, TouchPhase::Ended, point);
    Step();
}

void Harness::Drag(Vec2 from, Vec2 to, int32_t frames) {
    const int32_t finger = _nextFinger++;
    Input& input = _engine.GetInput();
    input.FeedTouch(finger, TouchPhase::Began, from);
    Step();
    const int32_t n = frames < 1 ? 1 : frames;
    for (int32_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        input.FeedTouch(finger, TouchPhase::Moved, from + (to - from) * t);
        Step();
    }
    input.FeedTouch(finger, TouchPhase::Ended, to);
    Step();
}

void Harness::PressKey(KeyCode key) {
    _engine.GetInput().FeedKey(key, true);
    Step();
    _engine.GetInput().FeedKey(key, false);
    Step();
}

const NullRenderer& Harness::Draw() {
    _renderer = NullRenderer();
    UI::DrawCanvas(_engine.GetWorld(), _renderer);
    return _renderer;
}

}  // namespace Tesk::Engine

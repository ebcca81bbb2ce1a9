#include "engine/input/Input.h"

#include <algorithm>

namespace Tesk::Engine {

Touch* Input::Find(int32_t fingerId) {
    for (Touch& t : _touches) {
        if (t.FingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<Touch> Input::FindTouch(int32_t fingerId) const {
    for (const Touch& t : _touches) {
        if (t.FingerId == fingerId) {
            return t;
        }
    }
    return std::nullopt;
}

void Input::FeedTouch(int32_t fingerId, TouchPhase phase, Vec2 position) {
    Touch* touch = Find(fingerId);
    if (phase == TouchPhase::Began || touch == nullptr) {
        // A move without a begin (a lost event) still starts the touch, so it is never ignored.
        if (touch == nullptr) {
            _touches.push_back({fingerId, TouchPhase::Began, position, Vec2(0.0f)});
            touch = &_touches.back();
        } else {
            *touch = {fingerId, TouchPhase::Began, position, Vec2(0.0f)};
        }
        if (phase == TouchPhase::Began) {
            return;
        }
    }
    touch->DeltaPosition += position - touch->Position;
    touch->Position = position;
    // A touch that began this frame reports Began until the frame ends, unless it already ended.
    if (touch->Phase != TouchPhase::Began || phase == TouchPhase::Ended ||
        phase == TouchPhase::Canceled) {
        touch->Phase = phase;
    }
}

void Input::FeedMouseMove(Vec2 position) {
    _mousePosition = position;
    if (_mouse.held) {
        FeedTouch(MouseFingerId, TouchPhase::Moved, position);
    }
}

void Input::FeedMouseButton(bool down, Vec2 position) {
    _mousePosition = position;
    if (down && !_mouse.held) {
        _mouse.down = true;
        _mouse.held = true;
        FeedTouch(MouseFingerId, TouchPhase::Began, position);
    } else if (!down && _mouse.held) {
        _mouse.up = true;
        _mouse.held = false;
        FeedTouch(MouseFingerId, TouchPhase::Ended, position);
    }
}

void Input::FeedKey(KeyCode key, bool down) {
    KeyState& k = _keys[static_cast<size_t>(key)];
    if (down && !k.held) {
        k.down = true;
        k.held = true;
    } else if (!down && k.held) {
        k.up = true;
        k.held = false;
    }
}

void Input::EndFrame() {
    for (KeyState& k : _keys) {
        k.down = false;
        k.up = false;
    }
    _mouse.down = false;
    _mouse.up = false;
    _inputString.clear();
    std::erase_if(_touches, [](const Touch& t) {
        return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = Vec2(0.0f);
    }
}

void Input::Reset() {
    *this = Input();
}

}  // namespace Tesk::Engine

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace Tesk::Engine {

/// Hardware keys the game reacts to. Phones send `Escape` for their back button.
enum class KeyCode : uint8_t {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// Where a touch is in its life during the current frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, in canvas coordinates (the UI's reference canvas, origin at the
/// bottom left, y up).
struct Touch {
    int32_t FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{0.0f};
    /// Movement since the previous frame.
    Vec2 DeltaPosition{0.0f};
};

/// The input state components read during a frame. A platform backend (or a test) feeds it
/// before the frame through the `Feed...` calls; the engine ages it after the frame, so
/// "went down this frame" answers are true for exactly one frame.
///
/// The left mouse button is also reported as a touch with `MouseFingerId`, so components
/// written for fingers work with a mouse.
class Input {
public:
    static constexpr int32_t MouseFingerId = -1;

    /// Reports a finger event; `Began` adds a touch, `Ended`/`Canceled` remove it after the frame.
    void FeedTouch(int32_t fingerId, TouchPhase phase, Vec2 position);
    /// Reports the mouse pointer position (and moves the mouse touch while the button is held).
    void FeedMouseMove(Vec2 position);
    /// Reports the left mouse button going down or up at `position`.
    void FeedMouseButton(bool down, Vec2 position);
    /// Reports a key going down or up.
    void FeedKey(KeyCode key, bool down);
    /// Reports typed text (UTF-8, as the platform's text input composes it).
    void FeedText(const std::string& utf8) { _inputString += utf8; }

    /// Number of touches this frame, the mouse touch included.
    int32_t TouchCount() const { return static_cast<int32_t>(_touches.size()); }
    /// The touch at `index` in [0, TouchCount()).
    const Touch& GetTouch(int32_t index) const { return _touches.at(static_cast<size_t>(index)); }
    /// The touch of `fingerId`, if that finger is down (or just lifted) this frame.
    std::optional<Touch> FindTouch(int32_t fingerId) const;

    /// Whether the key went down during this frame.
    bool GetKeyDown(KeyCode key) const { return At(key).down; }
    /// Whether the key is held.
    bool GetKey(KeyCode key) const { return At(key).held; }
    /// Whether the key went up during this frame.
    bool GetKeyUp(KeyCode key) const { return At(key).up; }

    /// Whether the left mouse button went down this frame, is held, went up this frame.
    bool GetMouseButtonDown() const { return _mouse.down; }
    bool GetMouseButton() const { return _mouse.held; }
    bool GetMouseButtonUp() const { return _mouse.up; }
    Vec2 MousePosition() const { return _mousePosition; }
    /// The text typed during this frame, UTF-8.
    const std::string& InputString() const { return _inputString; }

    /// Ages the state at the end of a frame: "this frame" flags clear, new and moved touches
    /// become stationary, lifted touches go. Called by the engine.
    void EndFrame();
    /// Forgets everything (focus lost, scene reset in tests).
    void Reset();

private:
    struct KeyState {
        bool down = false;
        bool held = false;
        bool up = false;
    };
    const KeyState& At(KeyCode key) const { return _keys[static_cast<size_t>(key)]; }
    Touch* Find(int32_t fingerId);

    std::array<KeyState, static_cast<size_t>(KeyCode::Count)> _keys{};
    KeyState _mouse;
    Vec2 _mousePosition{0.0f};
    std::vector<Touch> _touches;
    std::string _inputString;
};

}  // namespace Tesk::Engine

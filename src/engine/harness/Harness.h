#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tesk::Engine {

/// Runs the game headless for tests: boots an engine, steps simulated time, finds objects by
/// path and acts like a player (taps, presses, back key) and like an eye (texts, visibility).
/// Every query is by path from a scene root ("Canvas/PlayButton").
///
/// A test's harness makes its own engine; a platform loop that already runs one (a scripted
/// run of the real game) lends it, and stays its owner.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// A harness on an engine of its own.
    explicit Harness(EngineOptions options = {});
    /// A harness on `engine`, which must outlive it.
    explicit Harness(Engine& engine) : _engine(engine) {}
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& GetEngine() { return _engine; }
    World& GetWorld() { return _engine.GetWorld(); }

    /// Runs one frame.
    void Step(float frameSeconds = kFrame) { _engine.Step(frameSeconds); }
    /// Runs frames until `seconds` of simulated time have passed.
    void Advance(float seconds, float frameSeconds = kFrame) {
        _engine.Advance(seconds, frameSeconds);
    }
    /// Sets the calendar clock (seconds since 1970 UTC); it runs on with the frames stepped.
    void SetNow(double seconds) { _engine.GetWallClock().Set(seconds); }
    /// Moves the calendar clock on by `seconds` without running frames.
    void AdvanceNow(double seconds) { _engine.GetWallClock().Advance(seconds); }
    /// Loads a scene at once and runs the frame that applies it.
    void LoadScene(std::string_view name);

    /// The object at `path`, if any (inactive ones included).
    GameObject* Find(std::string_view path) const;
    /// Whether the object exists and is active in the hierarchy with no fully transparent
    /// group above it.
    bool IsVisible(std::string_view path) const;
    /// The plain text (tags removed) of the `Text` at `path`; empty when there is none.
    std::string TextOf(std::string_view path) const;
    /// Presses the button at `path` directly, as the event system would; false when there is
    /// no button or it does not take presses.
    bool Press(std::string_view path);
    /// Taps the centre of the element at `path` through the input, as a finger would, and
    /// runs the frame; the tap lands on whatever is on top there.
    bool Tap(std::string_view path);
    /// Taps a canvas point and runs the frame.
    void TapAt(Vec2 point);
    /// Drags a finger from `from` to `to` over `frames` frames (at least one), then lifts it.
    void Drag(Vec2 from, Vec2 to, int32_t frames);
    /// Presses and releases a key, running a frame for each.
    void PressKey(KeyCode key);

    /// Draws the current frame into a counting renderer and returns it.
    const NullRenderer& Draw();

private:
    std::unique_ptr<Engine> _owned;
    Engine& _engine;
    NullRenderer _renderer;
    int32_t _nextFinger = 1;
};

}  // namespace Tesk::Engine

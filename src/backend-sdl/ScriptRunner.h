#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "backend-sdl/Platform.h"
#include "backend-sdl/Script.h"
#include "engine/harness/Harness.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::Sdl {

/// Plays a script against the running game in simulated time: every frame lasts exactly
/// 1/60 s, events are pushed through SDL's queue (so taps and keys take the same road as a
/// player's), and each frame is drawn and presented as in the window. Queries use the
/// engine's harness (paths, visibility, texts, button presses).
class ScriptRunner {
public:
    static constexpr float kFrame = Engine::Harness::kFrame;

    /// `store` is the run's, which `set` and `expect-record` read and change (none: they fail).
    ScriptRunner(Platform& platform, Engine::Harness& harness, Save::SaveGame* store,
                 std::string scriptName, std::filesystem::path screenshotsDir);

    /// Runs the steps in order; 0 when all passed (or `quit` came), 1 at the first failure,
    /// which is printed as "NAME:LINE: what failed", and `TerminatedStatus` when a SIGTERM or
    /// SIGINT ended the run (printed as "NAME:LINE: terminated by SIGTERM; ...").
    int Run(const ParsedScript& script);
    /// Runs one frame: pending events, one engine step, draw, present. Once a termination
    /// signal has come it runs none and ends the run instead.
    void Frame();

private:
    /// Runs one step; an empty string when it passed, else what failed.
    std::string RunStep(const ScriptStep& step);
    // The steps of more than a call, one each.
    std::string PressAt(const std::string& path);
    std::string TapOn(const std::string& path);
    std::string ExpectText(const ScriptStep& step);
    std::string ExpectVisible(const std::string& path);
    std::string ExpectScene(const std::string& name);
    std::string WaitUntilScene(const ScriptStep& step);
    std::string LoadScene(const std::string& name);
    std::string RecordStep(const ScriptStep& step);
    void Frames(float seconds);
    std::string Tap(Engine::Vec2 canvasPoint);
    std::string Drag(const ScriptStep& step);
    void Key(Engine::KeyCode key);
    void Type(const std::string& text);
    std::string Screenshot(const std::string& name);
    std::string WaitUntil(const std::function<bool()>& done, float timeout,
                          const std::function<std::string()>& what);
    void PushMouse(Uint32 type, Engine::Vec2 canvasPoint);

    Platform& _platform;
    Engine::Harness& _harness;
    Save::SaveGame* _store;
    std::string _name;
    std::filesystem::path _screenshots;
    bool _quit = false;
    // The termination signal that ended the run, or 0.
    int _signal = 0;
};

}  // namespace Tesk::Sdl

#pragma once

#include <chrono>
#include <functional>

#include "backend-sdl/CommandLine.h"
#include "backend-sdl/Platform.h"
#include "engine/Engine.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::Sdl {

/// How the game is started and stopped on an engine; main wires in the app (or the stress
/// scene while there is none).
struct GameHooks {
    /// Starts the game on `engine`; returns the run's save store (none for the stress scene),
    /// which scripted runs read and set records in.
    std::function<Save::SaveGame*(Engine::Engine& engine, Platform& platform,
                                  const LaunchOptions& options,
                                  const std::filesystem::path& dataDir)>
        Boot;
    /// The app is closing: save what must be kept.
    std::function<void(Engine::Engine& engine)> Shutdown;
};

/// Boots the stress scene on `engine` (the `--demo` game, and the boot when there is no app).
void BootStress(Engine::Engine& engine, Platform& platform);

/// Runs `yatzy` as `options` ask: the window, a headless script, or the figures. Returns the
/// process's exit code. `started` is when the process began, for the start-up figure.
int RunGame(const LaunchOptions& options, const GameHooks& hooks,
            std::chrono::steady_clock::time_point started);

/// The window's frame loop: real time, each frame's time capped, paced to the engine's
/// target frame rate (vsync when it sets none); nothing runs while minimised. Returns when
/// the window closes or a termination signal comes, after the game's shutdown: 0, or the
/// signal's status (`TerminatedStatus`).
int RunWindow(Platform& platform, Engine::Engine& engine, const GameHooks& hooks);

/// `yatzy --bench`: prints start-up, frame and memory figures.
int RunBench(const LaunchOptions& options, const GameHooks& hooks, Platform& platform,
             Engine::Engine& engine, const std::filesystem::path& dataDir,
             std::chrono::steady_clock::time_point started);

}  // namespace Tesk::Sdl

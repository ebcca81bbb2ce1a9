#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "backend-sdl/Letterbox.h"
#include "engine/input/Input.h"

namespace Tesk::Sdl {

/// What an event asks of the app beyond input.
enum class AppEvent { None, Quit, Pause, Resume };

/// The engine key of an SDL key; the phone's back key (AC_Back) is Escape.
std::optional<Engine::KeyCode> KeyFromSdl(SDL_Keycode key);
/// The SDL key that the engine key comes from (the inverse of KeyFromSdl, Escape for back).
SDL_Keycode SdlKeyOf(Engine::KeyCode key);

/// Turns SDL events into engine input (mouse as the mouse touch, fingers as touches, keys)
/// with window positions moved onto the canvas, and reports quit and background changes.
/// Touches SDL turns into mouse events are skipped, so a finger is never counted twice.
class InputPump {
public:
    /// Feeds `event` to `input`; `window` maps window points to the canvas.
    AppEvent Handle(const SDL_Event& event, Engine::Input& input, const Letterbox& window,
                    Engine::Vec2 windowSize);

private:
    int32_t FingerOf(SDL_FingerID id, bool lifted);

    std::map<SDL_FingerID, int32_t> _fingers;
    int32_t _nextFinger = 1;
};

}  // namespace Tesk::Sdl

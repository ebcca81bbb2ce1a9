#include "backend-sdl/SdlInput.h"

namespace Tesk::Sdl {
namespace {

using Engine::KeyCode;

KeyCode Offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

// Pausing on focus loss suits phones, where it means the app left the screen; on a desktop
// the game keeps running behind other windows.
constexpr bool kPauseOnFocusLoss =
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    true;
#else
    false;
#endif

}  // namespace

std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return Offset(KeyCode::A, key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return Offset(KeyCode::Alpha0, key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return Offset(KeyCode::F1, key - SDLK_F1);
    }
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return std::nullopt;
    }
}

SDL_Keycode SdlKeyOf(KeyCode key) {
    const int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) {
        return SDLK_a + (k - static_cast<int>(KeyCode::A));
    }
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
        return SDLK_0 + (k - static_cast<int>(KeyCode::Alpha0));
    }
    if (key >= KeyCode::F1 && key <= KeyCode::F12) {
        return SDLK_F1 + (k - static_cast<int>(KeyCode::F1));
    }
    switch (key) {
        case KeyCode::Escape:
            return SDLK_ESCAPE;
        case KeyCode::Return:
            return SDLK_RETURN;
        case KeyCode::Space:
            return SDLK_SPACE;
        case KeyCode::Backspace:
            return SDLK_BACKSPACE;
        case KeyCode::Tab:
            return SDLK_TAB;
        case KeyCode::LeftArrow:
            return SDLK_LEFT;
        case KeyCode::RightArrow:
            return SDLK_RIGHT;
        case KeyCode::UpArrow:
            return SDLK_UP;
        case KeyCode::DownArrow:
            return SDLK_DOWN;
        default:
            return SDLK_UNKNOWN;
    }
}

int32_t InputPump::FingerOf(SDL_FingerID id, bool lifted) {
    auto it = _fingers.find(id);
    if (it == _fingers.end()) {
        it = _fingers.emplace(id, _nextFinger++).first;
    }
    const int32_t finger = it->second;
    if (lifted) {
        _fingers.erase(it);
    }
    return finger;
}

AppEvent InputPump::Handle(const SDL_Event& e, Engine::Input& input, const Letterbox& window,
                           Engine::Vec2 windowSize) {
    auto canvasAt = [&](float x, float y) { return window.ToCanvas({x, y}); };
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return AppEvent::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return AppEvent::Pause;
        case SDL_APP_DIDENTERFOREGROUND:
            return AppEvent::Resume;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    return AppEvent::Pause;
                case SDL_WINDOWEVENT_RESTORED:
                    return AppEvent::Resume;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.Reset();  // keys and buttons released elsewhere never come back up
                    return kPauseOnFocusLoss ? AppEvent::Pause : AppEvent::None;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return kPauseOnFocusLoss ? AppEvent::Resume : AppEvent::None;
                default:
                    return AppEvent::None;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                input.FeedMouseButton(
                    e.type == SDL_MOUSEBUTTONDOWN,
                    canvasAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            return AppEvent::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.FeedMouseMove(
                    canvasAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            return AppEvent::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool up = e.type == SDL_FINGERUP;
            const Engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? Engine::TouchPhase::Began
                                             : up                     ? Engine::TouchPhase::Ended
                                                                      : Engine::TouchPhase::Moved;
            input.FeedTouch(FingerOf(e.tfinger.fingerId, up), phase,
                            canvasAt(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y));
            return AppEvent::None;
        }
        case SDL_TEXTINPUT:
            input.FeedText(e.text.text);
            return AppEvent::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat == 0) {
                if (const auto key = KeyFromSdl(e.key.keysym.sym)) {
                    input.FeedKey(*key, e.type == SDL_KEYDOWN);
                }
            }
            return AppEvent::None;
        default:
            return AppEvent::None;
    }
}

}  // namespace Tesk::Sdl

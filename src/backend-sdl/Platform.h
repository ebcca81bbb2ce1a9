#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend-sdl/SdlInput.h"
#include "backend-sdl/SdlRenderer.h"
#include "engine/scene/World.h"
#include "engine/services/SystemInfo.h"

namespace Tesk::Sdl {

/// Whether an OpenGL renderer string names a rasteriser that runs on the CPU (Mesa's
/// llvmpipe, softpipe and swrast, and the like). Such a "GPU" costs a core or more per
/// presented frame, where SDL's own software renderer redraws only what changed.
bool IsSoftwareRasteriser(std::string_view glRenderer);

/// Whether an OpenGL renderer string names one of Mesa's rasterisers on the CPU, whose swap
/// copies the back buffer out and leaves it as it was (a GPU's may hand back any buffer).
bool SwapsByCopying(std::string_view glRenderer);

/// Render drivers this SDL build offers ("software", "opengl", ...).
std::vector<std::string> RenderDriverNames();

/// How to open the game's window.
struct WindowOptions {
    int Width = 540;
    int Height = 960;
    /// Offscreen video, dummy audio and the software renderer: no display needed.
    bool Headless = false;
    /// An SDL render driver to insist on ("software", "opengles2"); empty picks the default:
    /// software when headless, else the fastest with vsync.
    std::string RenderDriver;
    std::filesystem::path AssetsDir;
};

/// How the window's renderer is made, decided from the options before SDL is asked.
struct RendererPlan {
    /// The render driver to insist on; empty: the fastest accelerated one with vsync (falling
    /// back to software when that is a rasteriser on the CPU), or software when headless.
    std::string Driver;
    /// SDL's software renderer drawing into the window's own framebuffer: without this SDL
    /// shows the software frame through a GL texture, which with no GPU is llvmpipe copying
    /// the whole window at every present. Then only the rectangles that changed are presented.
    bool PlainFramebuffer = false;
};

/// The renderer `options` ask for: software, asked for or headless, gets the plain framebuffer.
RendererPlan PlanRenderer(const WindowOptions& options);

/// SDL itself for one run: the libraries started, a portrait window, its renderer and the
/// canvas renderer on top. Destroying it shuts SDL down, so it must outlive everything that
/// holds SDL objects (the engine and its audio).
class Platform {
public:
    /// Starts SDL and opens the window; none, with `error` set, when that fails.
    static std::unique_ptr<Platform> Open(const WindowOptions& options, std::string& error);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform();

    SdlRenderer& Renderer() { return *_canvas; }
    /// Draws the loaded scenes (without presenting).
    void Draw(Engine::World& world);
    /// Shows the drawn frame: only what changed since the last present where the window's
    /// framebuffer is our own software target's.
    void Present();
    /// Whether the frame last drawn differs from the one shown before it.
    bool FrameChanged() const { return _canvas->LastFrameChanged(); }
    /// Saves the frame last drawn (call before Present) as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);
    /// Feeds every pending event to `input`; `onEvent` hears quit and background changes.
    void Pump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent);
    /// Waits for the next event (while minimised), then pumps.
    void WaitAndPump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent);
    /// Waits up to `seconds` for an event, then pumps whatever came.
    void WaitAndPump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent,
                     double seconds);

    /// Where the canvas sits in window points (what mouse and finger events use).
    Letterbox WindowBox() const;
    Engine::Vec2 WindowSize() const;
    /// Device facts for the engine.
    Engine::SystemInfo System(const std::filesystem::path& dataDir) const;
    bool HasVSync() const { return _vsync; }
    /// Real seconds since the last input event (a key, a button, a move, a finger, a wheel).
    double SecondsSinceInput() const;
    /// Name of the SDL renderer in use ("software", "opengl", ...).
    std::string RendererName() const;
    SDL_Window& Window() { return *_window; }

    /// The smallest window the layout still reads in, in screen points.
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 480;

private:
    Platform() = default;
    bool CreateRenderer(const WindowOptions& options, std::string& error);
    bool OpenWindow(const WindowOptions& options, std::string& error);
    /// Makes `_frame` the output's size (anew, and drawn whole, when that changed) and the
    /// render target.
    void DrawIntoKeptFrame();
    void Handle(const SDL_Event& event, Engine::Input& input,
                const std::function<void(AppEvent)>& onEvent);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _canvas;
    InputPump _input;
    bool _vsync = false;
    bool _sdl = false;
    /// The software renderer draws straight into the window's framebuffer.
    bool _plainFramebuffer = false;
    /// A GPU renderer draws into `_frame`, which keeps its pixels between presents.
    bool _keepFrame = false;
    SDL_Texture* _frame = nullptr;
    /// The GL's back buffer keeps its pixels across a swap (a rasteriser on the CPU).
    bool _backBufferKept = false;
    /// When the last input event came (`SDL_GetTicks64`); never: far in the past.
    Uint64 _lastInput = 0;
    bool _anyInput = false;
};

}  // namespace Tesk::Sdl

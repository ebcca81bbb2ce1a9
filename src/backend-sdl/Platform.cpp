#include "backend-sdl/Platform.h"

#include "engine/Engine.h"
#include "engine/ui/DrawCanvas.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace Tesk::Sdl {

namespace {

constexpr const char* kWindowlessHint = "to run without a display, use --headless --script FILE";

// The window's icon, drawn here: a die showing five.
SDL_Surface* MakeIcon() {
    constexpr int kSize = 64;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        return nullptr;
    }
    auto inside = [](int x, int y, int cx, int cy, int r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    constexpr int kEdge = 4;
    constexpr int kCorner = 12;
    constexpr int kPips[5][2] = {{20, 20}, {44, 20}, {32, 32}, {20, 44}, {44, 44}};
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const int stride = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rounded square: inside the inner cross, or within a corner's circle.
            const int cx = std::clamp(x, kEdge + kCorner, kSize - 1 - kEdge - kCorner);
            const int cy = std::clamp(y, kEdge + kCorner, kSize - 1 - kEdge - kCorner);
            const bool body = inside(x, y, cx, cy, kCorner);
            bool pip = false;
            for (const auto& p : kPips) {
                pip = pip || inside(x, y, p[0], p[1], 6);
            }
            const Uint32 colour = !body ? SDL_MapRGBA(icon->format, 0, 0, 0, 0)
                                  : pip ? SDL_MapRGBA(icon->format, 0x1c, 0x24, 0x30, 255)
                                        : SDL_MapRGBA(icon->format, 0xf4, 0xf1, 0xe8, 255);
            pixels[y * stride + x] = colour;
        }
    }
    return icon;
}

// The GL implementation behind the current context, when the renderer is a GL one.
std::string GlRendererName(SDL_Renderer& renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return {};
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view cpu :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"}) {
        if (lower.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> RenderDriverNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr) {
            names.emplace_back(info.name);
        }
    }
    return names;
}

std::unique_ptr<Platform> Platform::Open(const WindowOptions& options, std::string& error) {
    if (options.Headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Else SDL shows the software frame through a GL texture, which on a machine
        // without a GPU means llvmpipe threads doing nothing useful.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Fingers arrive as finger events; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL would turn SIGTERM and SIGINT into a quit like the window's close, which a scripted
    // run reports as passed; the game catches them itself (Termination.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a display server SDL's probing of the Wayland and X11 drivers prints lines of
    // their own before ours; a driver chosen by the player is left to SDL.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!options.Headless && !set("SDL_VIDEODRIVER") && !set("WAYLAND_DISPLAY") &&
        !set("DISPLAY")) {
        error = std::string(
                    "there is no display to open the window on (neither DISPLAY nor "
                    "WAYLAND_DISPLAY is set); ") +
                kWindowlessHint;
        return nullptr;
    }
    std::unique_ptr<Platform> p(new Platform());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        if (!options.Headless) {
            error += std::string("; ") + kWindowlessHint;
        }
        return nullptr;
    }
    p->_sdl = true;
    // Without a display SDL falls back to drivers that draw nowhere: a window nobody sees
    // that runs until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view video = driver != nullptr ? driver : "";
    if (!options.Headless && (video.empty() || video == "offscreen" || video == "dummy")) {
        error = "there is no display to open the window on (SDL's video driver is '" +
                std::string(video) + "'); " + kWindowlessHint;
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    if (!p->OpenWindow(options, error) || !p->CreateRenderer(options, error)) {
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(p->_renderer, SDL_BLENDMODE_BLEND);
    p->_canvas = std::make_unique<SdlRenderer>(*p->_renderer, options.AssetsDir);
    // The software renderer's target keeps its pixels between presents; GPU back buffers don't.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(p->_renderer, &info);
    p->_canvas->SetPartialRedraw((info.flags & SDL_RENDERER_SOFTWARE) != 0);
    // A window never waits for art; scripted runs draw every frame complete.
    p->_canvas->SetAsyncArt(!options.Headless);
    return p;
}

bool Platform::OpenWindow(const WindowOptions& options, std::string& error) {
    const Uint32 flags = options.Headless ? 0u : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow("Yatzy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.Width, options.Height, flags);
    if (_window == nullptr) {
        error = std::string("The window could not open: ") + SDL_GetError();
        return false;
    }
    if (!options.Headless) {
        SDL_SetWindowMinimumSize(_window, kMinimumWidth, kMinimumHeight);
        if (SDL_Surface* icon = MakeIcon()) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    return true;
}

bool Platform::CreateRenderer(const WindowOptions& options, std::string& error) {
    if (!options.RenderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.RenderDriver.c_str());
        _renderer = SDL_CreateRenderer(_window, -1, 0);
        if (_renderer == nullptr) {
            error =
                "The renderer '" + options.RenderDriver + "' is not available: " + SDL_GetError();
            return false;
        }
        return true;
    }
    if (!options.Headless) {
        _renderer =
            SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (_renderer != nullptr && IsSoftwareRasteriser(GlRendererName(*_renderer))) {
            // SDL's software renderer with a plain framebuffer, on a fresh window: the GL one
            // would keep showing frames through the CPU-bound GL.
            SDL_DestroyRenderer(_renderer);
            _renderer = nullptr;
            SDL_DestroyWindow(_window);
            _window = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!OpenWindow(options, error)) {
                return false;
            }
        }
        _vsync = _renderer != nullptr;
    }
    if (_renderer == nullptr) {
        // Headless runs pin the software renderer, so frames are the same on every machine.
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) {
        error = std::string("No renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

Platform::~Platform() {
    _canvas.reset();
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
    IMG_Quit();
    if (_sdl) {
        SDL_Quit();
    }
}

void Platform::Draw(Engine::World& world) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    world.GetEngine().SetCanvasSize(Engine::Engine::CanvasSizeFor(w, h));
    UI::DrawCanvas(world, *_canvas);
}

bool Platform::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot != nullptr;
    ok = ok && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                    shot->pitch) == 0;
    ok = ok && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) {
        error = std::string(SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

void Platform::Handle(const SDL_Event& event, Engine::Input& input,
                      const std::function<void(AppEvent)>& onEvent) {
    // Unchanged frames are not presented, so a window shown again must get a whole one.
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        _canvas->InvalidateAll();
    }
    const AppEvent app = _input.Handle(event, input, WindowBox(), WindowSize());
    if (app != AppEvent::None && onEvent) {
        onEvent(app);
    }
}

void Platform::Pump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, input, onEvent);
    }
}

void Platform::WaitAndPump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) != 0) {
        Handle(event, input, onEvent);
    }
    Pump(input, onEvent);
}

void Platform::WaitAndPump(Engine::Input& input, const std::function<void(AppEvent)>& onEvent,
                           double seconds) {
    SDL_Event event;
    const int ms = static_cast<int>(std::clamp(seconds, 0.001, 3600.0) * 1000.0);
    if (SDL_WaitEventTimeout(&event, ms) != 0) {
        Handle(event, input, onEvent);
    }
    Pump(input, onEvent);
}

Letterbox Platform::WindowBox() const {
    const Engine::Vec2 size = WindowSize();
    const auto w = static_cast<int>(size.x);
    const auto h = static_cast<int>(size.y);
    return Letterbox::Fit(Engine::Engine::CanvasSizeFor(w, h), w, h);
}

Engine::Vec2 Platform::WindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Engine::SystemInfo Platform::System(const std::filesystem::path& dataDir) const {
    Engine::SystemInfo info;
    info.SystemMemorySize = SDL_GetSystemRAM();
    info.PersistentDataPath = dataDir.string();
    SDL_GetRendererOutputSize(_renderer, &info.ScreenWidth, &info.ScreenHeight);
    return info;
}

std::string Platform::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    return info.name != nullptr ? info.name : "?";
}

}  // namespace Tesk::Sdl

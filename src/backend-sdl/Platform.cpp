#include "backend-sdl/Platform.h"

#include "engine/Engine.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace Tesk::Sdl {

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
    std::unique_ptr<Platform> p(new Platform());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start: ") + SDL_GetError();
        return nullptr;
    }
    p->_sdl = true;
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    const Uint32 flags = options.Headless ? 0u : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    p->_window = SDL_CreateWindow("Yatzy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.Width, options.Height, flags);
    if (p->_window == nullptr) {
        error = std::string("The window could not open: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.RenderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.RenderDriver.c_str());
        p->_renderer = SDL_CreateRenderer(p->_window, -1, 0);
        if (p->_renderer == nullptr) {
            error =
                "The renderer '" + options.RenderDriver + "' is not available: " + SDL_GetError();
            return nullptr;
        }
    } else if (!options.Headless) {
        p->_renderer = SDL_CreateRenderer(p->_window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        p->_vsync = p->_renderer != nullptr;
    }
    if (p->_renderer == nullptr) {
        // Headless runs pin the software renderer, so frames are the same on every machine.
        p->_renderer = SDL_CreateRenderer(p->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (p->_renderer == nullptr) {
        error = std::string("No renderer: ") + SDL_GetError();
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
    Engine::DrawCanvas(world, *_canvas);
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

#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "backend-sdl/Letterbox.h"
#include "backend-sdl/MeshDrawer.h"
#include "backend-sdl/SoftwareRaster.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextRenderer.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// Draws the canvas into an SDL renderer: the reference canvas is fitted into the output
/// with black bars (letterbox), y flipped to the screen's downward rows, and drawing is
/// clipped to the canvas. Consecutive meshes are gathered and drawn far ones first when the
/// next flat graphic (or the end of the frame) comes. The frame is presented by the caller,
/// so it can still be read back for a screenshot.
///
/// Draw calls are recorded and carried out at the end of the frame. With partial redraw on
/// (the software renderer, whose target keeps its pixels between presents), only the
/// rectangles where this frame's commands differ from the last frame's are drawn again, each
/// from the background up, so the picture is the same as a full redraw's at a fraction of the
/// cost when little moves.
class SdlRenderer : public Engine::IRenderer {
public:
    SdlRenderer(SDL_Renderer& renderer, const std::filesystem::path& assetsDir);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    void BeginFrame(Engine::Vec2 canvasSize) override;
    void DrawRect(const UI::Rect& rect, const Engine::Color& color) override;
    void DrawImage(const UI::Rect& rect, const std::string& sprite, const Engine::Color& color,
                   float fill) override;
    void DrawText(const UI::Rect& rect, const std::vector<UI::TextRun>& runs, float fontSize,
                  const Engine::Color& color, UI::TextAlignment alignment) override;
    void DrawMesh(const Engine::MeshDraw& mesh) override;
    void EndFrame() override;

    /// Registers a texture made in code (die faces) under a sprite name; RGBA bytes by row.
    bool RegisterTexture(const std::string& name, int width, int height,
                         std::span<const uint8_t> rgba);
    /// Called at the end of every frame before meshes are flushed: a place to draw what the
    /// canvas walk does not (the stress scene's dice).
    void SetOverlay(std::function<void(SdlRenderer&)> overlay) { _overlay = std::move(overlay); }

    /// Where the canvas sits in the output pixels of the current frame.
    const Letterbox& Box() const { return _box; }
    SpriteCache& Sprites() { return *_sprites; }
    TextRenderer& Texts() { return *_texts; }
    MeshCamera& Camera() { return _camera; }
    SDL_Renderer& Native() { return *_renderer; }

    /// Colour of the canvas behind everything (the bars are black).
    Engine::Color Background{0.07f, 0.09f, 0.11f, 1.0f};

    /// Redraw only what changed: for the software renderer only, whose target keeps its pixels.
    /// (With the software renderer opaque meshes are always drawn by hand into the target.)
    void SetPartialRedraw(bool on) { _partial = on; }
    /// The surface a software renderer draws into, when it is not a window's.
    void SetTargetSurface(SDL_Surface* surface) { _targetSurface = surface; }
    /// The next frame is drawn whole (the target was replaced or its pixels are unknown).
    void InvalidateAll() { _forceFull = true; }
    /// Output pixels drawn in the last frame (the whole canvas for a full redraw).
    int64_t LastDrawnPixels() const { return _lastDrawnPixels; }
    /// Whether the last frame's picture differs from the one before: a loop need not present
    /// a frame that changed nothing.
    bool LastFrameChanged() const { return _lastChanged; }

private:
    struct Command;

    void Execute(const std::vector<const Command*>& commands);
    void ExecuteOne(const Command& command);
    void FlushMeshes(std::vector<const Command*>& meshes);
    void FillBackground(const SDL_Rect& area);
    bool RasterMesh(const Command& mesh);
    static bool SameCommands(std::vector<Command>& frame, const std::vector<Command>& previous);
    static void GrowOverScaledPictures(const std::vector<Command>& frame,
                                       std::vector<SDL_Rect>& dirty);
    void SetColor(const Engine::Color& color);

    SDL_Renderer* _renderer;
    std::unique_ptr<SpriteCache> _sprites;
    std::unique_ptr<TextRenderer> _texts;
    MeshCamera _camera;
    Letterbox _box;
    SDL_Rect _canvasClip{};
    std::vector<Command> _frame;
    std::vector<Command> _previous;
    /// Bumped by every flat command: meshes are depth-sorted only within one run.
    int32_t _meshRun = 0;
    bool _partial = false;
    bool _software = false;
    bool _forceFull = true;
    SDL_Rect _previousClip{};
    Engine::Color _previousBackground{};
    int64_t _lastDrawnPixels = 0;
    bool _lastChanged = true;
    std::function<void(SdlRenderer&)> _overlay;
    SDL_Surface* _targetSurface = nullptr;
    /// Textures made in code, kept in memory too, for meshes drawn by hand.
    std::map<std::string, RasterImage, std::less<>> _rasterImages;
};

}  // namespace Tesk::Sdl

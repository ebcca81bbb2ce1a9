#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend-sdl/DamageTracker.h"
#include "backend-sdl/DrawCommand.h"
#include "backend-sdl/DrawRecorder.h"
#include "backend-sdl/FrameComposer.h"
#include "backend-sdl/Letterbox.h"
#include "backend-sdl/MeshDrawer.h"
#include "backend-sdl/SdlExecutor.h"
#include "backend-sdl/SoftwareBlit.h"
#include "backend-sdl/SoftwareExecutor.h"
#include "backend-sdl/SoftwareRaster.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextRenderer.h"
#include "backend-sdl/TextureRegistry.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// Draws the canvas into an SDL renderer: the reference canvas is fitted into the output
/// with black bars (letterbox), y flipped to the screen's downward rows, and drawing is
/// clipped to the canvas. Consecutive meshes are gathered and drawn far ones first when the
/// next flat graphic (or the end of the frame) comes. The frame is presented by the caller,
/// so it can still be read back for a screenshot.
///
/// It owns the parts that do the work and plays a frame through them: the draw list is
/// recorded as commands (`DrawRecorder`, which composes nine-slice frames through the
/// `FrameComposer` and finds its pictures in the `TextureRegistry`), compared with the last
/// frame's (`DamageTracker`), and the whole canvas or only the rectangles that changed are
/// drawn again, each from the background up, by our own blits where the software renderer
/// lets them (`SoftwareExecutor`) and by SDL otherwise (`SdlExecutor`). With partial redraw
/// on, the picture is the same as a full redraw's at a fraction of the cost when little moves.
class SdlRenderer : public Engine::IRenderer {
public:
    /// Draws into `renderer`, with the art of `<assetsDir>/art`.
    SdlRenderer(SDL_Renderer& renderer, const std::filesystem::path& assetsDir);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    /// The engine's calls, as `Engine::IRenderer` describes them.
    void Render(const Engine::DrawList& list, Engine::Vec2 canvasSize) override;
    /// Records `list` as a frame would, asking for its art at the sizes it would be drawn at
    /// (rastered on the worker once the frame's own art has come); nothing else changes.
    void Prepare(const Engine::DrawList& list, Engine::Vec2 canvasSize) override;
    Engine::TextureId CreateTexture(int32_t width, int32_t height,
                                    std::span<const uint8_t> rgba) override;
    bool UpdateTexture(Engine::TextureId texture, const Engine::PixelRegion& region,
                       std::span<const uint8_t> rgba) override;
    void ReleaseTexture(Engine::TextureId texture) override;
    Engine::Vec2 MeasureText(const std::vector<Engine::TextRun>& runs, float fontSize,
                             float wrapWidth) const override;
    std::optional<Engine::Vec2> SpriteSize(const std::string& sprite) const override;
    bool AddSprite(const std::string& name, std::span<const uint8_t> svg) override;
    void RemoveSprite(const std::string& name) override;

    /// Registers a texture made in code under a sprite name; RGBA bytes by row.
    bool RegisterTexture(const std::string& name, int width, int height,
                         std::span<const uint8_t> rgba);

    /// Where the canvas sits in the output pixels of the current frame.
    const Letterbox& Box() const { return _box; }
    /// The art by name.
    SpriteCache& Sprites() { return _textures->Sprites(); }
    /// The texts' fonts, layouts and caches.
    TextRenderer& Texts() { return *_texts; }
    /// The SDL renderer drawn into.
    SDL_Renderer& Native() { return *_renderer; }

    /// Colour of the canvas behind everything (the bars are black).
    Engine::Color Background{0.07f, 0.09f, 0.11f, 1.0f};

    /// Redraw only what changed: for the software renderer only, whose target keeps its pixels.
    /// (With the software renderer opaque meshes are always drawn by hand into the target.)
    void SetPartialRedraw(bool on) { _damage.SetPartial(on); }
    /// The surface a software renderer draws into, when it is not a window's.
    void SetTargetSurface(SDL_Surface* surface) { _softwareExecutor.SetTargetSurface(surface); }
    /// The next frame is drawn whole (the target was replaced or its pixels are unknown).
    void InvalidateAll() { _damage.InvalidateAll(); }
    /// Rasterise art on a worker thread (see `SpriteCache::SetAsync`): the window and the
    /// figures do, so a new scene's art never stalls a frame.
    void SetAsyncArt(bool on) { Sprites().SetAsync(on); }
    /// Pictures asked for whose raster has not arrived: the frame is not complete yet.
    size_t PendingArt() const { return _textures->Sprites().Pending(); }
    /// Waits for every raster asked for (a screenshot wants the whole picture).
    void FinishPendingArt() { Sprites().FinishPending(); }
    /// Output pixels drawn in the last frame (the whole canvas for a full redraw).
    int64_t LastDrawnPixels() const { return _lastDrawnPixels; }
    /// Whether the last frame's picture differs from the one before: a loop need not present
    /// a frame that changed nothing.
    bool LastFrameChanged() const { return _lastChanged; }
    /// What was drawn since this was last asked (frames may be drawn and not shown), in
    /// output pixels: the region a present must show. Starts again empty.
    Damage TakeUnpresented();

private:
    void BeginFrame(Engine::Vec2 canvasSize);
    void EndFrame();
    /// Draws the whole output: bars, background and every command; the pixels drawn.
    int64_t DrawWhole(const std::vector<const DrawCommand*>& commands);
    /// Draws the dirty rectangles again from the background up; the pixels drawn.
    int64_t DrawDirty(const std::vector<const DrawCommand*>& commands,
                      const std::vector<SDL_Rect>& dirty);
    void FillBackground(const SDL_Rect& area);
    /// Draws `commands` within `region`, each run of meshes far ones first.
    void Execute(const std::vector<const DrawCommand*>& commands, const SDL_Rect& region);
    void FlushMeshes(std::vector<const DrawCommand*>& meshes, const SDL_Rect& region);
    /// Draws one command by hand where the software executor can, else through SDL.
    void ExecuteOne(const DrawCommand& command, const SDL_Rect& region);

    SDL_Renderer* _renderer;
    /// Behind pointers: the interface's const look-ups (sizes, measures) fill their caches.
    std::unique_ptr<TextureRegistry> _textures;
    std::unique_ptr<TextRenderer> _texts;
    SdlExecutor _sdlExecutor;
    SoftwareExecutor _softwareExecutor;
    FrameComposer _composer;
    DrawRecorder _recorder;
    DamageTracker _damage;
    Letterbox _box;
    SDL_Rect _canvasClip{};
    int64_t _lastDrawnPixels = 0;
    bool _lastChanged = true;
    Damage _unpresented;
};

}  // namespace Tesk::Sdl

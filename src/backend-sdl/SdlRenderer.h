#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend-sdl/Letterbox.h"
#include "backend-sdl/MeshDrawer.h"
#include "backend-sdl/SoftwareBlit.h"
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

    void Render(const Engine::DrawList& list, Engine::Vec2 canvasSize) override;
    Engine::TextureId CreateTexture(int32_t width, int32_t height,
                                    std::span<const uint8_t> rgba) override;
    bool UpdateTexture(Engine::TextureId texture, const Engine::PixelRegion& region,
                       std::span<const uint8_t> rgba) override;
    void ReleaseTexture(Engine::TextureId texture) override;
    Engine::Vec2 MeasureText(const std::vector<UI::TextRun>& runs, float fontSize,
                             float wrapWidth) const override;
    std::optional<Engine::Vec2> SpriteSize(const std::string& sprite) const override;
    bool AddSprite(const std::string& name, std::span<const uint8_t> svg) override;
    void RemoveSprite(const std::string& name) override;

    /// Registers a texture made in code under a sprite name; RGBA bytes by row.
    bool RegisterTexture(const std::string& name, int width, int height,
                         std::span<const uint8_t> rgba);

    /// Where the canvas sits in the output pixels of the current frame.
    const Letterbox& Box() const { return _box; }
    SpriteCache& Sprites() { return *_sprites; }
    TextRenderer& Texts() { return *_texts; }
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
    /// Rasterise art on a worker thread (see `SpriteCache::SetAsync`): the window and the
    /// figures do, so a new scene's art never stalls a frame.
    void SetAsyncArt(bool on) { _sprites->SetAsync(on); }
    /// Pictures asked for whose raster has not arrived: the frame is not complete yet.
    size_t PendingArt() const { return _sprites->Pending(); }
    /// Waits for every raster asked for (a screenshot wants the whole picture).
    void FinishPendingArt() { _sprites->FinishPending(); }
    /// Output pixels drawn in the last frame (the whole canvas for a full redraw).
    int64_t LastDrawnPixels() const { return _lastDrawnPixels; }
    /// Whether the last frame's picture differs from the one before: a loop need not present
    /// a frame that changed nothing.
    bool LastFrameChanged() const { return _lastChanged; }

private:
    struct CommandKey;
    struct CommandKeyHash;
    struct Command;
    struct Handle {
        SDL_Texture* Texture = nullptr;
        RasterImage Pixels;
        bool Opaque = false;
        uint32_t Version = 0;
    };

    void BeginFrame(Engine::Vec2 canvasSize);
    void EndFrame();
    void AddQuad(const Engine::QuadDraw& quad, const SDL_Rect& clip);
    void AddQuadGeometry(const Engine::QuadDraw& quad,
                         const std::vector<Engine::ImagePiece>& pieces, const SDL_Rect& clip);
    void AddText(const Engine::TextDraw& text, const SDL_Rect& clip);
    void AddMesh(const Engine::MeshDraw& mesh, const SDL_Rect& clip);
    /// Keeps a command whose bounds are known, cut to its clip; false when nothing shows.
    void Keep(Command&& command);
    /// A frame's pieces composed once into one picture of the frame's exact pixel size, so it
    /// is copied unscaled: a partial redraw then cuts it exactly as a full one draws it,
    /// instead of growing each dirty rectangle over every stretched piece it touches.
    SDL_Texture* ComposedFrame(const SpriteCache::Sprite& picture, Engine::TextureId handle,
                               uint32_t version, const SDL_Rect& whole,
                               const std::vector<SDL_Rect>& sources,
                               const std::vector<SDL_Rect>& targets);
    /// Composes a frame's pieces by hand into a texture the hand-written blits read; null when
    /// the picture cannot be read.
    SDL_Texture* ComposeByHand(const SpriteCache::Sprite& picture, Engine::TextureId handle,
                               const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                               const std::vector<SDL_Rect>& targets);
    /// The pixels of a texture made in code.
    std::optional<PixelView> HandlePixels(Engine::TextureId handle) const;
    /// The surface the software renderer draws into, if it has one.
    SDL_Surface* TargetSurface() const;
    /// Draws an image command by hand into the target surface; false when it cannot.
    bool BlitByHand(const Command& command, const SDL_Rect& clip);
    bool BlitViewByHand(const PixelView& view, const SDL_Rect& clip, const SDL_Rect& source,
                        const SDL_Rect& target, SDL_Color tint);
    /// Fills or blends a rectangle by hand into the target surface; false when it cannot.
    bool FillByHand(const Command& command, const SDL_Rect& clip);
    /// Fills an area of the target with an opaque colour by hand; false when it cannot.
    bool FillSolidByHand(const SDL_Rect& area, const Engine::Color& color);
    void DropUnusedFrames();
    /// The picture of a handle or a sprite drawn `w` x `h` pixels, and its version.
    SpriteCache::Sprite PictureOf(const std::string& sprite, Engine::TextureId handle, int w, int h,
                                  uint32_t& version);
    void Execute(const std::vector<const Command*>& commands, const SDL_Rect& region);
    void ExecuteOne(const Command& command, const SDL_Rect& region);
    void FlushMeshes(std::vector<const Command*>& meshes, const SDL_Rect& region);
    void FillBackground(const SDL_Rect& area);
    bool RasterMesh(const Command& mesh);
    static bool SameCommands(std::vector<Command>& frame, const std::vector<Command>& previous);
    static void GrowOverScaledPictures(const std::vector<Command>& frame,
                                       std::vector<SDL_Rect>& dirty);
    void SetColor(const Engine::Color& color);

    SDL_Renderer* _renderer;
    std::unique_ptr<SpriteCache> _sprites;
    std::unique_ptr<TextRenderer> _texts;
    Engine::Camera3d _camera;
    Letterbox _box;
    SDL_Rect _canvasClip{};
    SDL_Rect _currentClip{};
    std::vector<Command> _frame;
    std::vector<Command> _previous;
    /// Bumped by every flat command: meshes are depth-sorted only within one run.
    int32_t _meshRun = 0;
    /// The source of the items being recorded and the count of its commands so far.
    const void* _source = nullptr;
    uint32_t _part = 0;
    bool _partial = false;
    bool _software = false;
    /// This frame's pictures are drawn by hand into the software target (see `BlitPicture`).
    bool _handBlits = false;
    bool _forceFull = true;
    SDL_Rect _previousClip{};
    Engine::Color _previousBackground{};
    int64_t _lastDrawnPixels = 0;
    bool _lastChanged = true;
    SDL_Surface* _targetSurface = nullptr;
    struct Composed {
        SDL_Texture* Texture = nullptr;
        int64_t LastUsed = 0;
    };
    /// Composed frames by their source picture, version and piece layout.
    std::unordered_map<std::string, Composed> _composed;
    /// Frames asked for but not composed yet, this frame and the one before.
    std::unordered_set<std::string> _askedNow;
    std::unordered_set<std::string> _askedBefore;
    int64_t _frameNumber = 0;
    /// Textures made in code, kept in memory too, for meshes drawn by hand.
    std::map<std::string, RasterImage, std::less<>> _rasterImages;
    std::map<Engine::TextureId, Handle> _handles;
    Engine::TextureId _nextHandle = 1;
};

}  // namespace Tesk::Sdl

#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend-sdl/DrawCommand.h"
#include "backend-sdl/FrameComposer.h"
#include "backend-sdl/Letterbox.h"
#include "backend-sdl/TextRenderer.h"
#include "backend-sdl/TextureRegistry.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// How a frame is recorded: where the canvas sits in the output and how it will be drawn.
struct RecordSettings {
    Letterbox Box;
    /// The canvas's whole pixels, which every command is cut to.
    SDL_Rect Canvas{};
    /// SDL's software renderer: nine-slice frames are composed into one picture each.
    bool Software = false;
    /// The software executor draws this frame's pictures by hand.
    bool HandBlits = false;
};

/// Turns the engine's draw list into the frame's commands, each resolved to the pixels it
/// puts on screen and cut to its mask's clip: axis-aligned quads into fills and unscaled
/// copies of pictures rastered at their drawn size (a nine-slice frame into its pieces, or
/// one composed picture), turned or cut-out ones into triangles, texts into boxes with their
/// drawn bounds and the rasters of their inline sprites, meshes into projected triangles.
/// Each command is keyed by the item that drew it and its place among that item's commands,
/// so frames can be matched command by command.
class DrawRecorder {
public:
    DrawRecorder(TextureRegistry& textures, FrameComposer& composer, TextRenderer& texts);

    /// Records the commands of `list`, replacing the last ones.
    void Record(const Engine::DrawList& list, const RecordSettings& settings);
    /// The commands recorded, in drawing order.
    std::vector<DrawCommand>& Commands() { return _frame; }

private:
    /// An item's clip in whole output pixels within the canvas; none when nothing shows.
    std::optional<SDL_Rect> ClipOf(const Engine::DrawList& list,
                                   const Engine::DrawList::Item& item) const;
    void AddQuad(const Engine::QuadDraw& quad, const SDL_Rect& clip);
    void AddQuadGeometry(const Engine::QuadDraw& quad,
                         const std::vector<Engine::ImagePiece>& pieces, const SDL_Rect& clip);
    void AddFills(const Engine::QuadDraw& quad, const std::vector<Engine::ImagePiece>& pieces,
                  const SDL_Rect& clip);
    void AddPictures(const Engine::QuadDraw& quad, const std::vector<Engine::ImagePiece>& pieces,
                     Engine::Vec2 pictureSize, bool sliced, const SDL_Rect& clip);
    /// Keeps a nine-slice frame as one composed picture; false while it is not composed.
    bool AddComposed(const Engine::QuadDraw& quad, const SpriteCache::Sprite& picture,
                     uint32_t version, const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                     const std::vector<SDL_Rect>& targets, const SDL_Rect& clip);
    void AddPicture(const Engine::QuadDraw& quad, const SpriteCache::Sprite& picture,
                    Engine::TextureId handle, uint32_t version, const SDL_Rect& source,
                    const SDL_Rect& target, bool cropped, const SDL_Rect& clip);
    void AddText(const Engine::TextDraw& text, const SDL_Rect& clip);
    void AddMesh(const Engine::MeshDraw& mesh, const SDL_Rect& clip);
    /// The screen rectangle of a quad's local rectangle.
    PixelRect ScreenOf(const Engine::QuadDraw& quad, const Engine::Rect& local) const;
    /// Keeps a command whose bounds are known, cut to its clip.
    void Keep(DrawCommand&& command);

    TextureRegistry* _textures;
    FrameComposer* _composer;
    TextRenderer* _texts;
    RecordSettings _settings;
    Engine::Camera3d _camera;
    std::vector<DrawCommand> _frame;
    /// Bumped by every flat command: meshes are depth-sorted only within one run.
    int32_t _meshRun = 0;
    /// The source of the items being recorded and the count of its commands so far.
    const void* _source = nullptr;
    uint32_t _part = 0;
};

}  // namespace Tesk::Sdl

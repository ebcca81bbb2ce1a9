#include "backend-sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/log/Log.h"

namespace Tesk::Sdl {

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, const std::filesystem::path& assetsDir)
    : _renderer(&renderer),
      _textures(std::make_unique<TextureRegistry>(renderer, assetsDir / "art")),
      _texts(std::make_unique<TextRenderer>(renderer, _textures->Sprites())),
      _sdlExecutor(renderer, *_texts),
      _softwareExecutor(renderer, *_textures),
      _composer(renderer, *_textures, _sdlExecutor),
      _recorder(*_textures, _composer, *_texts) {
    // SDL's software renderer scales the clipped part of a picture on its own; a GPU's
    // scissor leaves every drawn pixel as a whole draw gives it.
    _damage.SetClipsExact(!_softwareExecutor.Software());
    // Text is drawn while a command runs, within the clip it set.
    _texts->SetBlit([this](SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                           SDL_Color tint) {
        return _softwareExecutor.BlitTexture(texture, _sdlExecutor.Clip(), source, target, tint);
    });
    _texts->SetTurnedBlit([this](SDL_Texture* texture, const SDL_FRect& target, double degrees,
                                 SDL_FPoint centre, SDL_Color tint) {
        int w = 0;
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        return _softwareExecutor.BlitTurned(texture, _sdlExecutor.Clip(), {0, 0, w, h}, target,
                                            degrees, centre, tint);
    });
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(const Engine::DrawList& list, Engine::Vec2 canvasSize) {
    BeginFrame(canvasSize);
    _recorder.Record(
        list, {_box, _canvasClip, _softwareExecutor.Software(), _softwareExecutor.HandBlits()});
    EndFrame();
}

void SdlRenderer::Prepare(const Engine::DrawList& list, Engine::Vec2 canvasSize) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    const Letterbox box = Letterbox::Fit(canvasSize, w, h);
    const PixelRect area = box.CanvasArea();
    const SDL_Rect canvas{
        static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
        static_cast<int>(std::lround(area.W)), static_cast<int>(std::lround(area.H))};
    // A recorder of its own: the frame's commands stay as they are.
    DrawRecorder recorder(*_textures, _composer, *_texts);
    _textures->SetPreparing(true);
    recorder.Record(list, {box, canvas, _softwareExecutor.Software(), false});
    _textures->SetPreparing(false);
}

void SdlRenderer::BeginFrame(Engine::Vec2 canvasSize) {
    _textures->Sprites().Collect();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _box = Letterbox::Fit(canvasSize, w, h);
    const PixelRect area = _box.CanvasArea();
    // Whole pixels, so the clip and the background agree at the bars' edges.
    _canvasClip = {static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
                   static_cast<int>(std::lround(area.W)), static_cast<int>(std::lround(area.H))};
    _softwareExecutor.BeginFrame();
}

void SdlRenderer::EndFrame() {
    std::vector<DrawCommand>& frame = _recorder.Commands();
    const Damage damage = _damage.Compare(frame, _canvasClip, Background);
    std::vector<const DrawCommand*> all;
    all.reserve(frame.size());
    for (const DrawCommand& c : frame) {
        all.push_back(&c);
    }
    _lastDrawnPixels = damage.Full ? DrawWhole(all) : DrawDirty(all, damage.Dirty);
    // Many scattered rectangles cost more to hand over one by one than the window at once.
    constexpr size_t kMostRectanglesShown = 64;
    _unpresented.Full = _unpresented.Full || damage.Full ||
                        _unpresented.Dirty.size() + damage.Dirty.size() > kMostRectanglesShown;
    if (!_unpresented.Full) {
        _unpresented.Dirty.insert(_unpresented.Dirty.end(), damage.Dirty.begin(),
                                  damage.Dirty.end());
    }
    _sdlExecutor.SetClip(_canvasClip);
    _lastChanged = _damage.Remember(frame, _canvasClip, Background, _lastDrawnPixels);
    _texts->EndFrame();
    _textures->Sprites().EndFrame();
    _composer.EndFrame();
}

Damage SdlRenderer::TakeUnpresented() {
    Damage shown = std::move(_unpresented);
    _unpresented = Damage{false, {}};
    if (shown.Full) {
        shown.Dirty.clear();
    }
    return shown;
}

int64_t SdlRenderer::DrawWhole(const std::vector<const DrawCommand*>& commands) {
    _sdlExecutor.Unclip();
    if (!_softwareExecutor.FillBars(_canvasClip)) {
        _sdlExecutor.ClearBlack();
    }
    FillBackground(_canvasClip);
    Execute(commands, _canvasClip);
    return static_cast<int64_t>(_canvasClip.w) * _canvasClip.h;
}

namespace {

// The last opaque picture that covers all of `area`: what is drawn before it never shows.
std::optional<size_t> Covering(const std::vector<const DrawCommand*>& commands,
                               const SDL_Rect& area) {
    for (size_t i = commands.size(); i > 0; --i) {
        const DrawCommand& c = *commands[i - 1];
        if (c.What == DrawCommand::Kind::Image && c.Picture.Covers && c.Tint.a >= 1.0f &&
            Contains(c.Target, area) && Contains(c.Clip, area)) {
            return i - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

int64_t SdlRenderer::DrawDirty(const std::vector<const DrawCommand*>& commands,
                               const std::vector<SDL_Rect>& dirty) {
    int64_t drawn = 0;
    std::vector<const DrawCommand*> touched;
    for (const SDL_Rect& r : dirty) {
        SDL_Rect clip{};
        if (SDL_IntersectRect(&r, &_canvasClip, &clip) == SDL_FALSE) {
            continue;
        }
        touched.clear();
        for (const DrawCommand* c : commands) {
            if (Overlaps(c->Bounds, clip)) {
                touched.push_back(c);
            }
        }
        // A GPU on the CPU (llvmpipe) pays for every pixel of every layer: under the felt
        // neither the background nor anything before it is drawn. The software renderer
        // keeps its own order, so its pictures stay the very same.
        const std::optional<size_t> cover =
            _softwareExecutor.Software() ? std::nullopt : Covering(touched, clip);
        if (cover) {
            touched.erase(touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(*cover));
            // Nothing shows through it: reading back what lies beneath is a blend's cost.
            SDL_Texture* opaque = touched.front()->Picture.Texture;
            SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_NONE);
            ExecuteOne(*touched.front(), clip);
            SDL_SetTextureBlendMode(opaque, SDL_BLENDMODE_BLEND);
            touched.erase(touched.begin());
        } else {
            FillBackground(clip);
        }
        Execute(touched, clip);
        drawn += static_cast<int64_t>(clip.w) * clip.h;
    }
    return drawn;
}

void SdlRenderer::FillBackground(const SDL_Rect& area) {
    if (!_softwareExecutor.FillSolid(area, Background)) {
        _sdlExecutor.FillSolid(area, Background);
    }
}

void SdlRenderer::Execute(const std::vector<const DrawCommand*>& commands, const SDL_Rect& region) {
    std::vector<const DrawCommand*> meshes;
    for (const DrawCommand* c : commands) {
        if (c->What == DrawCommand::Kind::Mesh) {
            if (!meshes.empty() && meshes.back()->MeshRun != c->MeshRun) {
                FlushMeshes(meshes, region);
            }
            meshes.push_back(c);
            continue;
        }
        FlushMeshes(meshes, region);
        ExecuteOne(*c, region);
    }
    FlushMeshes(meshes, region);
}

void SdlRenderer::FlushMeshes(std::vector<const DrawCommand*>& meshes, const SDL_Rect& region) {
    std::stable_sort(meshes.begin(), meshes.end(), [](const DrawCommand* a, const DrawCommand* b) {
        return a->Depth > b->Depth;
    });
    for (const DrawCommand* m : meshes) {
        ExecuteOne(*m, region);
    }
    meshes.clear();
}

void SdlRenderer::ExecuteOne(const DrawCommand& c, const SDL_Rect& region) {
    SDL_Rect want{};
    if (c.Bounds.w <= 0 || SDL_IntersectRect(&region, &c.Clip, &want) == SDL_FALSE) {
        return;
    }
    _sdlExecutor.ClipTo(want);
    if (!_softwareExecutor.Draw(c, want)) {
        _sdlExecutor.Draw(c, _box.Scale);
    }
}

bool SdlRenderer::RegisterTexture(const std::string& name, int width, int height,
                                  std::span<const uint8_t> rgba) {
    return _textures->Register(name, width, height, rgba);
}

Engine::TextureId SdlRenderer::CreateTexture(int32_t width, int32_t height,
                                             std::span<const uint8_t> rgba) {
    return _textures->Create(width, height, rgba);
}

bool SdlRenderer::UpdateTexture(Engine::TextureId texture, const Engine::PixelRegion& region,
                                std::span<const uint8_t> rgba) {
    return _textures->Update(texture, region, rgba);
}

void SdlRenderer::ReleaseTexture(Engine::TextureId texture) {
    _textures->Release(texture);
}

Engine::Vec2 SdlRenderer::MeasureText(const std::vector<Engine::TextRun>& runs, float fontSize,
                                      float wrapWidth) const {
    if (!_texts->HasFont()) {
        return Engine::ApproximateTextSize(runs, fontSize, wrapWidth);
    }
    return _texts->Measure(runs, fontSize, wrapWidth, _box.Scale > 0.0f ? _box.Scale : 1.0f);
}

bool SdlRenderer::AddSprite(const std::string& name, std::span<const uint8_t> svg) {
    if (!_textures->Sprites().AddSvg(name, std::string(svg.begin(), svg.end()))) {
        Log::Warning("Sprite '" + name +
                     "' was given bytes that are not a picture; keeping its art");
        return false;
    }
    // Pictures of this name drawn last frame are now other pictures.
    InvalidateAll();
    return true;
}

void SdlRenderer::RemoveSprite(const std::string& name) {
    _textures->Sprites().Remove(name);
    InvalidateAll();
}

std::optional<Engine::Vec2> SdlRenderer::SpriteSize(const std::string& sprite) const {
    return _textures->NativeSize(sprite, 0);
}

}  // namespace Tesk::Sdl

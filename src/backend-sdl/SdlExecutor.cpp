#include "backend-sdl/SdlExecutor.h"

namespace Tesk::Sdl {

SdlExecutor::SdlExecutor(SDL_Renderer& renderer, TextRenderer& texts)
    : _renderer(&renderer), _texts(&texts) {}

void SdlExecutor::ClipTo(const SDL_Rect& clip) {
    if (!SameRect(clip, _clip)) {
        SetClip(clip);
    }
}

void SdlExecutor::SetClip(const SDL_Rect& clip) {
    SDL_RenderSetClipRect(_renderer, &clip);
    _clip = clip;
}

void SdlExecutor::Unclip() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clip = SDL_Rect{};
}

void SdlExecutor::ClearBlack() {
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
}

void SdlExecutor::FillSolid(const SDL_Rect& area, const Engine::Color& color) {
    SetClip(area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SetColor(color);
    SDL_RenderFillRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlExecutor::SetColor(const Engine::Color& c) {
    const SDL_Color bytes = ColorBytes(c);
    SDL_SetRenderDrawColor(_renderer, bytes.r, bytes.g, bytes.b, bytes.a);
}

void SdlExecutor::Draw(const DrawCommand& c, float scale) {
    switch (c.What) {
        case DrawCommand::Kind::Rect:
            DrawRect(c);
            break;
        case DrawCommand::Kind::Image: {
            const SDL_Color tint = ColorBytes(c.Tint);
            SDL_SetTextureColorMod(c.Picture.Texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(c.Picture.Texture, tint.a);
            SDL_RenderCopy(_renderer, c.Picture.Texture, c.Cropped ? &c.Source : nullptr,
                           &c.Target);
            break;
        }
        case DrawCommand::Kind::Text:
            _texts->Draw(c.Box, c.Runs, c.FontSize, c.Tint, c.Alignment, scale,
                         c.Turn.Degrees != 0.0f ? &c.Turn : nullptr, &c.Icons);
            break;
        case DrawCommand::Kind::Geometry:
        case DrawCommand::Kind::Mesh:
            DrawTriangles(c);
            break;
    }
}

void SdlExecutor::DrawRect(const DrawCommand& c) {
    // Blending costs a multiply per pixel in software; an opaque fill needs none.
    const bool opaque = c.Tint.a >= 1.0f;
    SetColor(c.Tint);
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    }
    SDL_RenderFillRectF(_renderer, &c.Fill);
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

void SdlExecutor::DrawTriangles(const DrawCommand& c) {
    // Only a mesh is drawn without blending when it is opaque; geometry always blends.
    const bool unblended = c.What == DrawCommand::Kind::Mesh && c.Opaque;
    if (c.Picture.Texture != nullptr) {
        SDL_SetTextureColorMod(c.Picture.Texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.Picture.Texture, 255);
        if (unblended) {
            SDL_SetTextureBlendMode(c.Picture.Texture, SDL_BLENDMODE_NONE);
        }
    }
    SDL_RenderGeometry(_renderer, c.Picture.Texture, c.Vertices.data(),
                       static_cast<int>(c.Vertices.size()), nullptr, 0);
    if (c.Picture.Texture != nullptr && unblended) {
        SDL_SetTextureBlendMode(c.Picture.Texture, SDL_BLENDMODE_BLEND);
    }
}

}  // namespace Tesk::Sdl

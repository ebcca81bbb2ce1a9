#include "backend-sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend-sdl/SoftwareBlit.h"
#include "backend-sdl/SpriteCache.h"
#include "core/log/Log.h"

namespace Tesk::Sdl {
namespace {

// Frames a cached text may go unused before it is dropped, and how often to look.
constexpr int64_t kKeepFrames = 240;
constexpr int64_t kSweepEvery = 60;
// No letter is narrower than this share of its size (the thinnest spaces and marks aside).
constexpr double kNarrowestLetter = 1.0 / 8.0;
// Text bytes the measured widths may hold before they are forgotten.
constexpr size_t kMeasuredBytes = size_t{1} << 20;

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

void AppendKey(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}

std::string LayoutKey(const std::vector<Engine::TextRun>& runs, float fontSize, float width,
                      Engine::TextAlignment alignment, float scale) {
    std::string key;
    const int header[] = {static_cast<int>(std::lround(fontSize * scale * 4.0f)),
                          static_cast<int>(std::lround(width)), static_cast<int>(alignment)};
    AppendKey(key, header, sizeof(header));
    for (const Engine::TextRun& r : runs) {
        const float size = r.Size.value_or(-1.0f);
        const int flags = (r.Bold ? 1 : 0) | (r.Italic ? 2 : 0) | (r.Color ? 4 : 0);
        AppendKey(key, &size, sizeof(size));
        AppendKey(key, &flags, sizeof(flags));
        if (r.Color) {
            AppendKey(key, &*r.Color, sizeof(Engine::Color));
        }
        const int index = r.SpriteIndex.value_or(-1);
        AppendKey(key, &index, sizeof(index));
        key += r.SpriteName;
        key += '\x1f';
        key += r.Text;
        key += '\x1e';
    }
    return key;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer& renderer, SpriteCache& sprites)
    : _renderer(&renderer), _sprites(&sprites), _faces(FindSystemFonts()) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Text is off: SDL_ttf did not start: ") + TTF_GetError());
        _faces = {};
    }
    if (!_faces.Regular.empty() && !_faces.CoversTexts) {
        Log::Warning("The font " + _faces.Regular + " lacks some letters of our texts");
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, piece] : _pieces) {
        SDL_DestroyTexture(piece.texture);
    }
    for (auto& [style, font] : _fonts) {
        TTF_CloseFont(font);
    }
}

TTF_Font* TextRenderer::Font(Style style) {
    if (auto it = _fonts.find(style); it != _fonts.end()) {
        return it->second;
    }
    const bool bold = (style.face & 1) != 0;
    const bool italic = (style.face & 2) != 0;
    const std::string& wanted = bold && italic ? _faces.BoldItalic
                                : bold         ? _faces.Bold
                                : italic       ? _faces.Italic
                                               : _faces.Regular;
    const std::string& file = wanted.empty() ? _faces.Regular : wanted;
    TTF_Font* font = TTF_OpenFont(file.c_str(), style.pixels);
    if (font != nullptr) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (wanted.empty()) {
            // No such face on this system: let the rasteriser fake it.
            TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        }
    } else {
        Log::Error("Font " + file + " could not be opened: " + TTF_GetError());
    }
    _fonts[style] = font;
    return font;
}

int TextRenderer::Measure(Style style, const std::string& text) {
    auto key = std::make_pair(style, text);
    if (auto it = _widths.find(key); it != _widths.end()) {
        return it->second;
    }
    int w = 0;
    int h = 0;
    if (TTF_Font* font = Font(style); font != nullptr) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    }
    if (_widths.size() > 20000 || _widthBytes > kMeasuredBytes) {
        _widths.clear();
        _widthBytes = 0;
    }
    _widthBytes += key.second.size();
    _widths.emplace(std::move(key), w);
    return w;
}

int TextRenderer::PixelsOf(const Engine::TextRun& run, float fontSize, float scale) {
    return std::clamp(static_cast<int>(std::lround(run.Size.value_or(fontSize) * scale)), 1,
                      kMaxPixels);
}

bool TextRenderer::Cut(const PixelRect& box, const std::vector<Engine::TextRun>& runs,
                       float fontSize, float scale, std::vector<Engine::TextRun>& cut) const {
    int screenWidth = 0;
    int screenHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &screenWidth, &screenHeight);
    const bool wrapped = std::isfinite(box.W) && box.W > 0.0f;
    // The width lines are laid out in, the height they may run over, and the widest a line can
    // be seen (wrapped, a line is wider than its box only by one word longer than the box).
    const double across = wrapped ? static_cast<double>(box.W) : static_cast<double>(screenWidth);
    const double down = std::max(std::isfinite(box.H) ? static_cast<double>(box.H) : 0.0,
                                 static_cast<double>(screenHeight));
    const double widest = std::max({across, static_cast<double>(screenWidth), 1.0});
    // The area left, in square pixels, and the narrowest the line being written (wrapped: its
    // last word) can be, charged letter by letter.
    double room = std::max(across, 1.0) * std::max(down, 1.0);
    double line = 0.0;
    auto full = [&] { return room < 0.0 || line > widest; };
    for (size_t r = 0; r < runs.size(); ++r) {
        const Engine::TextRun& run = runs[r];
        const double pixels = PixelsOf(run, fontSize, scale);
        const double narrowest = std::max(1.0, pixels * kNarrowestLetter);
        if (run.IsSprite() || run.Text.empty()) {
            room -= run.IsSprite() ? pixels * pixels : narrowest * pixels;
            line += run.IsSprite() ? pixels : narrowest;
            if (full() && r > 0) {
                cut.assign(runs.begin(), runs.begin() + static_cast<ptrdiff_t>(r));
                return true;
            }
            continue;
        }
        const std::string& text = run.Text;
        for (size_t i = 0; i < text.size();) {
            const bool breaks = text[i] == '\n' || (wrapped && text[i] == ' ');
            line = breaks ? 0.0 : line + narrowest;
            room -= narrowest * pixels;
            if (full() && (r > 0 || i > 0)) {
                cut.assign(runs.begin(), runs.begin() + static_cast<ptrdiff_t>(r));
                if (i > 0) {
                    // Field by field: a copy of the run would copy all of its text.
                    Engine::TextRun& kept = cut.emplace_back();
                    kept.Text = text.substr(0, i);
                    kept.Color = run.Color;
                    kept.Size = run.Size;
                    kept.Bold = run.Bold;
                    kept.Italic = run.Italic;
                }
                return true;
            }
            // One letter: a lead byte and at most three continuation bytes.
            const size_t start = i++;
            while (i < text.size() && i - start < 4 && IsContinuation(text[i])) {
                ++i;
            }
        }
    }
    return false;
}

std::vector<Engine::TextRun> TextRenderer::Shown(const PixelRect& box,
                                                 const std::vector<Engine::TextRun>& runs,
                                                 float fontSize, float scale) const {
    std::vector<Engine::TextRun> cut;
    if (!Cut(box, runs, fontSize, scale, cut)) {
        return runs;
    }
    return cut;
}

std::string TextRenderer::SpriteNameOf(const Engine::TextRun& run) const {
    if (!run.SpriteName.empty()) {
        return run.SpriteName;
    }
    const int index = run.SpriteIndex.value_or(0);
    if (index >= 0 && static_cast<size_t>(index) < _spriteSheet.size()) {
        return _spriteSheet[static_cast<size_t>(index)];
    }
    return "sprite_" + std::to_string(index);
}

TextRenderer::Layout& TextRenderer::LayoutOf(const PixelRect& box,
                                             const std::vector<Engine::TextRun>& runs,
                                             float fontSize, Engine::TextAlignment alignment,
                                             float scale) {
    std::vector<Engine::TextRun> cut;
    const std::vector<Engine::TextRun>& shown = Cut(box, runs, fontSize, scale, cut) ? cut : runs;
    std::string key = LayoutKey(shown, fontSize, box.W, alignment, scale);
    auto it = _layouts.find(key);
    if (it == _layouts.end()) {
        it = _layouts.emplace(std::move(key), MakeLayout(shown, fontSize, box.W, alignment, scale))
                 .first;
    }
    it->second.lastUsed = _frame;
    return it->second;
}

std::optional<PixelRect> TextRenderer::Bounds(const PixelRect& box,
                                              const std::vector<Engine::TextRun>& runs,
                                              float fontSize, Engine::TextAlignment alignment,
                                              float scale) {
    if (!HasFont()) {
        return std::nullopt;
    }
    const Layout& layout = LayoutOf(box, runs, fontSize, alignment, scale);
    if (layout.pieces.empty()) {
        return std::nullopt;
    }
    const float top = std::round(box.Y + (box.H - layout.height) * 0.5f);
    const float left = std::round(box.X);
    float x0 = left + layout.pieces[0].at.X;
    float y0 = top + layout.pieces[0].at.Y;
    float x1 = x0;
    float y1 = y0;
    for (const Piece& piece : layout.pieces) {
        x0 = std::min(x0, left + piece.at.X);
        y0 = std::min(y0, top + piece.at.Y);
        x1 = std::max(x1, left + piece.at.X + piece.at.W);
        y1 = std::max(y1, top + piece.at.Y + piece.at.H);
    }
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

Engine::Vec2 TextRenderer::Measure(const std::vector<Engine::TextRun>& runs, float fontSize,
                                   float wrapWidth, float scale) {
    if (!HasFont() || scale <= 0.0f) {
        return {0.0f, 0.0f};
    }
    const float width = wrapWidth > 0.0f ? wrapWidth * scale : 1e7f;
    const Layout layout = MakeLayout(runs, fontSize, width, Engine::TextAlignment::Left, scale);
    float right = 0.0f;
    for (const Piece& piece : layout.pieces) {
        right = std::max(right, piece.at.X + piece.at.W);
    }
    return {right / scale, layout.height / scale};
}

InlineIcon TextRenderer::IconOf(const Piece& piece) {
    const int side = static_cast<int>(piece.at.H);
    return {_sprites->Get(piece.sprite, side, side), side};
}

std::vector<InlineIcon> TextRenderer::Icons(const PixelRect& box,
                                            const std::vector<Engine::TextRun>& runs,
                                            float fontSize, Engine::TextAlignment alignment,
                                            float scale) {
    std::vector<InlineIcon> icons;
    if (!HasFont()) {
        return icons;
    }
    for (const Piece& piece : LayoutOf(box, runs, fontSize, alignment, scale).pieces) {
        if (!piece.sprite.empty()) {
            icons.push_back(IconOf(piece));
        }
    }
    return icons;
}

void TextRenderer::Draw(const PixelRect& box, const std::vector<Engine::TextRun>& runs,
                        float fontSize, const Engine::Color& color, Engine::TextAlignment alignment,
                        float scale, const TextTurn* turn, const std::vector<InlineIcon>* icons) {
    if (!HasFont()) {
        if (!_reportedMissingFont) {
            Log::Error("No system font was found: texts are not drawn");
            _reportedMissingFont = true;
        }
        return;
    }
    const Layout& layout = LayoutOf(box, runs, fontSize, alignment, scale);
    const float top = std::round(box.Y + (box.H - layout.height) * 0.5f);
    const float left = std::round(box.X);
    size_t icon = 0;
    for (const Piece& piece : layout.pieces) {
        const Engine::Color c =
            piece.hasColor ? Engine::Color(Engine::Vec3(piece.color), piece.color.a * color.a)
                           : color;
        const SDL_FRect dst{left + piece.at.X, top + piece.at.Y, piece.at.W, piece.at.H};
        const auto alpha = static_cast<Uint8>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        if (!piece.sprite.empty()) {
            const InlineIcon found = icons == nullptr       ? IconOf(piece)
                                     : icon < icons->size() ? (*icons)[icon]
                                                            : InlineIcon{};
            ++icon;
            const SpriteCache::Sprite& s = found.Picture;
            const int side = found.Side;
            if (s.Texture == nullptr) {
                continue;  // its raster is on its way
            }
            SDL_SetTextureColorMod(s.Texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(s.Texture, alpha);
            const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), side, side};
            if (turn == nullptr && _blit &&
                _blit(s.Texture, {0, 0, s.Width, s.Height}, at, {255, 255, 255, alpha})) {
                continue;
            }
            if (turn != nullptr && _turnedBlit &&
                _turnedBlit(s.Texture,
                            {static_cast<float>(at.x), static_cast<float>(at.y),
                             static_cast<float>(at.w), static_cast<float>(at.h)},
                            turn->Degrees,
                            {static_cast<float>(static_cast<int>(turn->Centre.x) - at.x),
                             static_cast<float>(static_cast<int>(turn->Centre.y) - at.y)},
                            {255, 255, 255, alpha})) {
                continue;
            }
            if (turn != nullptr) {
                const SDL_Point centre{static_cast<int>(turn->Centre.x) - at.x,
                                       static_cast<int>(turn->Centre.y) - at.y};
                SDL_RenderCopyEx(_renderer, s.Texture, nullptr, &at, turn->Degrees, &centre,
                                 SDL_FLIP_NONE);
            } else {
                SDL_RenderCopy(_renderer, s.Texture, nullptr, &at);
            }
            continue;
        }
        // The colour is baked into the piece: software blits without colour modulation
        // take SDL's fast path.
        auto byte = [](float v) {
            return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        const Rendered* r = Render(piece, byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
        if (r == nullptr) {
            continue;
        }
        const SDL_FRect exact{dst.x, dst.y, static_cast<float>(r->width),
                              static_cast<float>(r->height)};
        // The whole pixels SDL's software renderer copies a float rectangle to.
        if (turn == nullptr && _blit &&
            _blit(r->texture, {0, 0, r->width, r->height},
                  {static_cast<int>(exact.x), static_cast<int>(exact.y), r->width, r->height},
                  {255, 255, 255, alpha})) {
            continue;
        }
        if (turn != nullptr && _turnedBlit &&
            _turnedBlit(r->texture, exact, turn->Degrees,
                        {turn->Centre.x - exact.x, turn->Centre.y - exact.y},
                        {255, 255, 255, alpha})) {
            continue;
        }
        SDL_SetTextureAlphaMod(r->texture, alpha);
        if (turn != nullptr) {
            const SDL_FPoint centre{turn->Centre.x - exact.x, turn->Centre.y - exact.y};
            SDL_RenderCopyExF(_renderer, r->texture, nullptr, &exact, turn->Degrees, &centre,
                              SDL_FLIP_NONE);
        } else {
            SDL_RenderCopyF(_renderer, r->texture, nullptr, &exact);
        }
    }
}

const TextRenderer::Rendered* TextRenderer::Render(const Piece& piece, uint32_t rgb) {
    auto key = std::make_tuple(piece.style, rgb, piece.text);
    if (auto it = _pieces.find(key); it != _pieces.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    TTF_Font* font = Font(piece.style);
    SDL_Surface* surface = font != nullptr
                               ? TTF_RenderUTF8_Blended(font, piece.text.c_str(),
                                                        SDL_Color{static_cast<Uint8>(rgb >> 16),
                                                                  static_cast<Uint8>(rgb >> 8),
                                                                  static_cast<Uint8>(rgb), 255})
                               : nullptr;
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = MakePictureTexture(*_renderer, *surface);
    Rendered rendered{texture, surface->w, surface->h, _frame};
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &_pieces.emplace(std::move(key), rendered).first->second;
}

void TextRenderer::EndFrame() {
    ++_frame;
    if (_frame % kSweepEvery != 0) {
        return;
    }
    std::erase_if(_layouts,
                  [&](const auto& e) { return _frame - e.second.lastUsed > kKeepFrames; });
    for (auto it = _pieces.begin(); it != _pieces.end();) {
        if (_frame - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _pieces.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Tesk::Sdl

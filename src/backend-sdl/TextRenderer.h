#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backend-sdl/Letterbox.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/SystemFonts.h"
#include "engine/math/Math.h"
#include "engine/render/TextRun.h"

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace Tesk::Sdl {

/// The raster an inline sprite of a text is drawn from, and the square of pixels it fills.
struct InlineIcon {
    SpriteCache::Sprite Picture;
    int Side = 0;
    bool operator==(const InlineIcon& o) const {
        return Picture.Texture == o.Picture.Texture && Picture.Width == o.Picture.Width &&
               Picture.Height == o.Picture.Height && Side == o.Side;
    }
};

/// A text drawn turned: clockwise degrees on screen about a screen point.
struct TextTurn {
    float Degrees = 0.0f;
    SDL_FPoint Centre{0.0f, 0.0f};
};

/// Draws rich-text runs with a system font: words wrapped to the box width, lines aligned
/// left, centre or right, the block centred vertically in the box, run sizes and colours
/// honoured, bold and italic faces, inline sprites drawn at text height (from the rasters
/// `Icons` looked up when the text was recorded). Font sizes are canvas units times the
/// screen scale, so text is rasterised at the pixels it covers.
///
/// Laid-out texts and rendered line pieces are cached (by text, size, face and colour; a fade
/// only changes the alpha they are drawn with). Entries unused for a few seconds are dropped,
/// so changing numbers do not pile up.
class TextRenderer {
public:
    TextRenderer(SDL_Renderer& renderer, SpriteCache& sprites);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    /// Whether a font was found; without one, texts are skipped (and reported once).
    bool HasFont() const { return !_faces.Regular.empty(); }
    const FontFaces& Faces() const { return _faces; }
    /// The sprite names that `<sprite=N>` indexes into.
    void SetSpriteSheet(std::vector<std::string> names) { _spriteSheet = std::move(names); }

    /// Draws `runs` into the screen box; `scale` is screen pixels per canvas unit. Inline
    /// sprites are drawn from `icons`, one per sprite in the text's order (as `Icons` gives
    /// them), or looked up now when none are given.
    void Draw(const PixelRect& box, const std::vector<Engine::TextRun>& runs, float fontSize,
              const Engine::Color& color, Engine::TextAlignment alignment, float scale,
              const TextTurn* turn = nullptr, const std::vector<InlineIcon>* icons = nullptr);
    /// The canvas size a text takes wrapped at `wrapWidth` canvas units (0: no wrapping).
    Engine::Vec2 Measure(const std::vector<Engine::TextRun>& runs, float fontSize, float wrapWidth,
                         float scale);
    /// The screen area `Draw` would cover with the same arguments; none when it draws nothing.
    std::optional<PixelRect> Bounds(const PixelRect& box, const std::vector<Engine::TextRun>& runs,
                                    float fontSize, Engine::TextAlignment alignment, float scale);
    /// The rasters `Draw` would draw the inline sprites of the same text from, in order. Looking
    /// one up is its use: a text kept on screen without being drawn again keeps its rasters.
    std::vector<InlineIcon> Icons(const PixelRect& box, const std::vector<Engine::TextRun>& runs,
                                  float fontSize, Engine::TextAlignment alignment, float scale);
    /// What of `runs` a box can show at all, which is what `Draw` and `Bounds` lay out: the text
    /// is cut after as many letters as could cover the box if each took an eighth of its size
    /// across and its whole size down, or where one line (wrapped: one word) grows wider than
    /// the box and the screen at that width. The box counts at least the screen's height (lines
    /// run past its top and bottom) and, unwrapped, the screen's width. A text that fits comes
    /// back whole; either way this reads no further than it keeps.
    std::vector<Engine::TextRun> Shown(const PixelRect& box,
                                       const std::vector<Engine::TextRun>& runs, float fontSize,
                                       float scale) const;
    /// Ages the caches; called once per frame.
    void EndFrame();

    /// Cached entries, for the figures.
    size_t CachedPieces() const { return _pieces.size(); }

    /// Copies `source` of a texture to `target` pixels with `tint` by other means than SDL's
    /// (the software renderer's own blits); false leaves the copy to SDL.
    using Blit = std::function<bool(SDL_Texture* texture, const SDL_Rect& source,
                                    const SDL_Rect& target, SDL_Color tint)>;
    /// Upright pieces are drawn through `blit` while it accepts them.
    void SetBlit(Blit blit) { _blit = std::move(blit); }
    /// Copies a whole texture to `target` turned by `degrees` clockwise about `centre`
    /// (relative to `target`) with `tint` by other means than SDL's; false leaves it to SDL.
    using TurnedBlit = std::function<bool(SDL_Texture* texture, const SDL_FRect& target,
                                          double degrees, SDL_FPoint centre, SDL_Color tint)>;
    /// Turned pieces are drawn through `blit` while it accepts them.
    void SetTurnedBlit(TurnedBlit blit) { _turnedBlit = std::move(blit); }

private:
    /// Larger text is drawn at this size: a bigger texture would not be text any more.
    static constexpr int kMaxPixels = 512;

    struct Style {
        int pixels = 0;
        uint8_t face = 0;  // bit 0 bold, bit 1 italic
        auto operator<=>(const Style&) const = default;
    };
    /// One drawable part of a laid-out text, relative to the box's top-left corner.
    struct Piece {
        std::string text;
        std::string sprite;
        Style style;
        bool hasColor = false;
        Engine::Color color{1.0f};
        PixelRect at;
    };
    struct Layout {
        std::vector<Piece> pieces;
        float height = 0.0f;
        int64_t lastUsed = 0;
    };
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    TTF_Font* Font(Style style);
    int Measure(Style style, const std::string& text);
    /// The pixel size a run is drawn at.
    static int PixelsOf(const Engine::TextRun& run, float fontSize, float scale);
    /// Fills `cut` with the start of `runs` that `Shown` keeps; false, leaving it alone, when
    /// the whole text fits.
    bool Cut(const PixelRect& box, const std::vector<Engine::TextRun>& runs, float fontSize,
             float scale, std::vector<Engine::TextRun>& cut) const;
    /// A word, a run of spaces or a line break, measured in its own style.
    struct Word {
        Piece piece;
        bool space = false;
        bool newline = false;
        float width = 0.0f;
    };
    Layout& LayoutOf(const PixelRect& box, const std::vector<Engine::TextRun>& runs, float fontSize,
                     Engine::TextAlignment alignment, float scale);
    Layout MakeLayout(const std::vector<Engine::TextRun>& runs, float fontSize, float width,
                      Engine::TextAlignment alignment, float scale);
    std::vector<Word> Words(const std::vector<Engine::TextRun>& runs, float fontSize, float scale);
    static std::vector<std::vector<Word>> BreakLines(std::vector<Word> words, float width);
    /// Places one line's pieces at height `y` into `layout`; returns the line's height.
    float PlaceLine(std::vector<Word>& line, float y, float width, Engine::TextAlignment alignment,
                    int emptyLinePixels, Layout& layout);
    const Rendered* Render(const Piece& piece, uint32_t rgb);
    InlineIcon IconOf(const Piece& piece);
    std::string SpriteNameOf(const Engine::TextRun& run) const;

    SDL_Renderer* _renderer;
    SpriteCache* _sprites;
    FontFaces _faces;
    std::vector<std::string> _spriteSheet{"Gold"};
    std::map<Style, TTF_Font*> _fonts;
    std::map<std::pair<Style, std::string>, int> _widths;
    /// The text bytes `_widths` holds: it is emptied past a budget, so long lines measured
    /// once each cannot pile up.
    size_t _widthBytes = 0;
    std::unordered_map<std::string, Layout> _layouts;
    std::map<std::tuple<Style, uint32_t, std::string>, Rendered> _pieces;
    int64_t _frame = 0;
    bool _reportedMissingFont = false;
    Blit _blit;
    TurnedBlit _turnedBlit;
};

}  // namespace Tesk::Sdl

// Line breaking and placement of rich-text runs for TextRenderer.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "backend-sdl/TextRenderer.h"

namespace Tesk::Sdl {
namespace {

// Inline icons sit on the baseline and reach a little above the capitals.
constexpr float kSpriteHeight = 1.0f;
constexpr float kSpriteAboveBaseline = 0.82f;

}  // namespace

std::vector<TextRenderer::Word> TextRenderer::Words(const std::vector<Engine::TextRun>& runs,
                                                    float fontSize, float scale) {
    std::vector<Word> words;
    for (const Engine::TextRun& run : runs) {
        Style style;
        style.pixels = PixelsOf(run, fontSize, scale);
        style.face = static_cast<uint8_t>((run.Bold ? 1 : 0) | (run.Italic ? 2 : 0));
        Word base;
        base.piece.style = style;
        base.piece.hasColor = run.Color.has_value();
        base.piece.color = run.Color.value_or(Engine::Color(1.0f));
        if (run.IsSprite()) {
            Word w = base;
            w.piece.sprite = SpriteNameOf(run);
            w.width = std::round(static_cast<float>(style.pixels) * kSpriteHeight);
            words.push_back(std::move(w));
            continue;
        }
        const std::string& t = run.Text;
        size_t i = 0;
        while (i < t.size()) {
            Word w = base;
            if (t[i] == '\n') {
                w.newline = true;
                ++i;
            } else {
                w.space = t[i] == ' ';
                const size_t end =
                    w.space ? t.find_first_not_of(' ', i) : t.find_first_of(" \n", i);
                const size_t stop = end == std::string::npos ? t.size() : end;
                w.piece.text = t.substr(i, stop - i);
                w.width = static_cast<float>(Measure(style, w.piece.text));
                i = stop;
            }
            words.push_back(std::move(w));
        }
    }
    return words;
}

std::vector<std::vector<TextRenderer::Word>> TextRenderer::BreakLines(std::vector<Word> words,
                                                                      float width) {
    // Greedy: a word that would cross the box edge starts a new line (a word wider than the
    // box stays whole and overflows).
    std::vector<std::vector<Word>> lines(1);
    float lineWidth = 0.0f;
    bool lineHasWord = false;
    const bool wrap = width > 0.0f;
    for (Word& w : words) {
        if (w.newline) {
            lines.emplace_back();
            lineWidth = 0.0f;
            lineHasWord = false;
            continue;
        }
        std::vector<Word>& line = lines.back();
        if (!w.space && wrap && lineWidth + w.width > width + 0.5f && lineHasWord) {
            while (!line.empty() && line.back().space) {
                line.pop_back();
            }
            lines.emplace_back();
            lineWidth = 0.0f;
            lineHasWord = false;
        }
        if (w.space && lines.back().empty() && lines.size() > 1) {
            continue;  // a wrapped line does not start with the space it broke at
        }
        lineWidth += w.width;
        lineHasWord = lineHasWord || !w.space;
        lines.back().push_back(std::move(w));
    }
    return lines;
}

float TextRenderer::PlaceLine(std::vector<Word>& line, float y, float width,
                              Engine::TextAlignment alignment, int emptyLinePixels,
                              Layout& layout) {
    // Neighbouring words of one look become one piece: fewer textures, real kerning.
    std::vector<Piece> pieces;
    for (Word& w : line) {
        Piece& p = w.piece;
        if (!pieces.empty() && p.sprite.empty() && pieces.back().sprite.empty() &&
            pieces.back().style == p.style && pieces.back().hasColor == p.hasColor &&
            pieces.back().color == p.color) {
            pieces.back().text += p.text;
        } else {
            pieces.push_back(std::move(p));
        }
    }
    int ascent = 0;
    int skip = 0;
    for (const Piece& p : pieces) {
        if (TTF_Font* font = Font(p.style)) {
            ascent = std::max(ascent, TTF_FontAscent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
        }
    }
    if (pieces.empty()) {
        if (TTF_Font* font = Font(Style{emptyLinePixels, 0})) {
            skip = TTF_FontLineSkip(font);
        }
    }
    float x = 0.0f;
    for (Piece& p : pieces) {
        TTF_Font* font = Font(p.style);
        if (!p.sprite.empty()) {
            const float h = std::round(static_cast<float>(p.style.pixels) * kSpriteHeight);
            const float above = static_cast<float>(p.style.pixels) * kSpriteAboveBaseline;
            p.at = {x, std::round(y + static_cast<float>(ascent) - above), h, h};
        } else {
            const float w = static_cast<float>(Measure(p.style, p.text));
            const int pieceAscent = font != nullptr ? TTF_FontAscent(font) : ascent;
            p.at = {x, y + static_cast<float>(ascent - pieceAscent), w,
                    font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : 0.0f};
        }
        x += p.at.W;
    }
    const float spare = width - x;
    const float shift = alignment == Engine::TextAlignment::Left     ? 0.0f
                        : alignment == Engine::TextAlignment::Center ? std::round(spare * 0.5f)
                                                                     : std::round(spare);
    for (Piece& p : pieces) {
        p.at.X += shift;
        layout.pieces.push_back(std::move(p));
    }
    return static_cast<float>(skip);
}

TextRenderer::Layout TextRenderer::MakeLayout(const std::vector<Engine::TextRun>& runs,
                                              float fontSize, float width,
                                              Engine::TextAlignment alignment, float scale) {
    const int basePixels =
        std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, kMaxPixels);
    Layout layout;
    float y = 0.0f;
    for (std::vector<Word>& line : BreakLines(Words(runs, fontSize, scale), width)) {
        y += PlaceLine(line, y, width, alignment, basePixels, layout);
    }
    layout.height = y;
    return layout;
}

}  // namespace Tesk::Sdl

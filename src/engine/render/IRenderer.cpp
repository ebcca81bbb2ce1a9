#include "engine/render/IRenderer.h"

#include <algorithm>

namespace Tesk::Engine {
namespace {

size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

Vec2 ApproximateTextSize(const std::vector<TextRun>& runs, float fontSize, float wrapWidth) {
    const float advance = fontSize * 0.5f;
    const float lineHeight = fontSize * 1.25f;
    float widest = 0.0f;
    float line = 0.0f;
    int32_t lines = 1;
    auto breakLine = [&] {
        widest = std::max(widest, line);
        line = 0.0f;
        ++lines;
    };
    for (const TextRun& run : runs) {
        if (run.IsSprite()) {
            line += fontSize;
            continue;
        }
        size_t start = 0;
        while (start <= run.Text.size()) {
            const size_t end = run.Text.find_first_of(" \n", start);
            const std::string word =
                run.Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const float width = advance * static_cast<float>(CodePoints(word));
            if (wrapWidth > 0.0f && line > 0.0f && line + width > wrapWidth) {
                breakLine();
            }
            line += width;
            if (end == std::string::npos) {
                break;
            }
            if (run.Text[end] == '\n') {
                breakLine();
            } else {
                line += advance;
            }
            start = end + 1;
        }
    }
    widest = std::max(widest, line);
    return {widest, lineHeight * static_cast<float>(lines)};
}

Vec2 IRenderer::MeasureText(const std::vector<TextRun>& runs, float fontSize,
                            float wrapWidth) const {
    return ApproximateTextSize(runs, fontSize, wrapWidth);
}

std::optional<Vec2> IRenderer::SpriteSize(const std::string& /*sprite*/) const {
    return std::nullopt;
}

bool IRenderer::AddSprite(const std::string& /*name*/, std::span<const uint8_t> /*svg*/) {
    return false;
}

void IRenderer::RemoveSprite(const std::string& /*name*/) {}

bool RegionFits(const PixelRegion& region, int32_t width, int32_t height, size_t bytes) {
    return region.X >= 0 && region.Y >= 0 && region.Width > 0 && region.Height > 0 &&
           region.X + region.Width <= width && region.Y + region.Height <= height &&
           bytes == static_cast<size_t>(region.Width) * static_cast<size_t>(region.Height) * 4;
}

}  // namespace Tesk::Engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace Tesk::Engine {

enum class TextAlignment : uint8_t { Left, Center, Right };

/// One stretch of a rich text with a single look, or one inline sprite.
struct TextRun {
    std::string Text;
    std::optional<Tesk::Engine::Color> Color;
    std::optional<float> Size;
    /// An inline icon: by index into the sprite sheet, or by name.
    std::optional<int> SpriteIndex;
    std::string SpriteName;
    bool Bold = false;
    bool Italic = false;

    bool IsSprite() const { return SpriteIndex.has_value() || !SpriteName.empty(); }
    bool operator==(const TextRun&) const = default;
};

}  // namespace Tesk::Engine

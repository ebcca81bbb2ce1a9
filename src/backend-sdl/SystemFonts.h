#pragma once

#include <string>

namespace Tesk::Sdl {

/// Font files for the four faces the text needs, found through fontconfig. An empty face
/// means "use the regular one and let the rasteriser embolden or slant it".
struct FontFaces {
    std::string Regular;
    std::string Bold;
    std::string Italic;
    std::string BoldItalic;
    /// Whether the regular face has the letters our Turkish and French texts use.
    bool CoversTexts = false;
};

/// Looks up "DejaVu Sans" (or any sans-serif) with a charset covering ı ğ ç ş é İ.
FontFaces FindSystemFonts();

}  // namespace Tesk::Sdl

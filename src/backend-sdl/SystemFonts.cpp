#include "backend-sdl/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <array>

namespace Tesk::Sdl {
namespace {

// ı ğ ç ş é İ: the letters a font without them would show as boxes in our texts.
constexpr std::array<FcChar32, 6> kNeeded{0x0131, 0x011F, 0x00E7, 0x015F, 0x00E9, 0x0130};

struct Match {
    std::string file;
    bool covers = false;
    bool exact = false;
};

Match Find(FcCharSet* needed, int weight, int slant) {
    Match result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, slant);
    FcPatternAddCharSet(pattern, FC_CHARSET, needed);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            result.file = reinterpret_cast<const char*>(file);
        }
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
            result.covers = true;
            for (FcChar32 c : kNeeded) {
                result.covers = result.covers && FcCharSetHasChar(charset, c);
            }
        }
        int gotWeight = 0;
        int gotSlant = 0;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &gotWeight);
        FcPatternGetInteger(match, FC_SLANT, 0, &gotSlant);
        const bool wantBold = weight >= FC_WEIGHT_DEMIBOLD;
        const bool wantSlant = slant != FC_SLANT_ROMAN;
        result.exact = (gotWeight >= FC_WEIGHT_DEMIBOLD) == wantBold &&
                       (gotSlant != FC_SLANT_ROMAN) == wantSlant;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

}  // namespace

FontFaces FindSystemFonts() {
    FontFaces faces;
    if (FcInit() == FcFalse) {
        return faces;
    }
    FcCharSet* needed = FcCharSetCreate();
    for (FcChar32 c : kNeeded) {
        FcCharSetAddChar(needed, c);
    }
    const Match regular = Find(needed, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
    faces.Regular = regular.file;
    faces.CoversTexts = regular.covers;
    // A face fontconfig had to fake (a regular file for bold) is better left to the rasteriser.
    auto face = [&](int weight, int slant) {
        const Match m = Find(needed, weight, slant);
        return m.exact && m.file != regular.file ? m.file : std::string();
    };
    faces.Bold = face(FC_WEIGHT_BOLD, FC_SLANT_ROMAN);
    faces.Italic = face(FC_WEIGHT_REGULAR, FC_SLANT_OBLIQUE);
    if (faces.Italic.empty()) {
        faces.Italic = face(FC_WEIGHT_REGULAR, FC_SLANT_ITALIC);
    }
    faces.BoldItalic = face(FC_WEIGHT_BOLD, FC_SLANT_OBLIQUE);
    if (faces.BoldItalic.empty()) {
        faces.BoldItalic = face(FC_WEIGHT_BOLD, FC_SLANT_ITALIC);
    }
    FcCharSetDestroy(needed);
    return faces;
}

}  // namespace Tesk::Sdl

#pragma once

#include "engine/math/Math.h"

namespace Tesk::App::Theme {

/// Colours by role, the same on every screen: the table's felt, the cards above it, the ink on
/// the cards, gold, the one main action of a screen, the two sides of a match, and warnings.
/// Each `On...` colour is what text on that role is written in; the pairs are held to the
/// contrast the game promises (body text 4.5 : 1) by a test.
namespace Colors {

inline constexpr Engine::Color Felt{0.102f, 0.361f, 0.227f, 1.0f};      // #1A5C3A
inline constexpr Engine::Color FeltEdge{0.055f, 0.208f, 0.141f, 1.0f};  // #0E3524
inline constexpr Engine::Color OnFelt{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color Card{0.969f, 0.953f, 0.910f, 1.0f};      // #F7F3E8
inline constexpr Engine::Color Ink{0.118f, 0.165f, 0.149f, 1.0f};       // #1E2A26
inline constexpr Engine::Color InkMuted{0.333f, 0.373f, 0.357f, 1.0f};  // #555F5B
/// A button that is not the main action: a step darker than a card, so it shows on one.
inline constexpr Engine::Color Plain{0.851f, 0.827f, 0.765f, 1.0f};   // #D9D3C3
inline constexpr Engine::Color Gold{0.949f, 0.725f, 0.231f, 1.0f};    // #F2B93B
inline constexpr Engine::Color Action{0.722f, 0.290f, 0.047f, 1.0f};  // #B84A0C
inline constexpr Engine::Color OnAction{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color Player{0.141f, 0.380f, 0.749f, 1.0f};  // #2461BF
/// Plum: far from the warning's red and the player's blue, to every eye (a test holds it).
inline constexpr Engine::Color Opponent{0.557f, 0.173f, 0.494f, 1.0f};  // #8E2C7E
inline constexpr Engine::Color OnSide{1.0f, 1.0f, 1.0f, 1.0f};
/// Pale cells of the two sides on a card: where a preview can be tapped, and a bar's track.
inline constexpr Engine::Color PlayerSoft{0.851f, 0.890f, 0.957f, 1.0f};    // #D9E3F4
inline constexpr Engine::Color OpponentSoft{0.941f, 0.867f, 0.922f, 1.0f};  // #F0DDEB
/// Every other row of a dense table on a card, so the eye keeps its line.
inline constexpr Engine::Color CardStripe{0.925f, 0.906f, 0.851f, 1.0f};  // #ECE7D9
/// The flash where a score lands, and the hint's light.
inline constexpr Engine::Color Flash{1.0f, 0.961f, 0.800f, 1.0f};      // #FFF5CC
inline constexpr Engine::Color Warning{0.678f, 0.149f, 0.118f, 1.0f};  // #AD261E
inline constexpr Engine::Color OnWarning{1.0f, 1.0f, 1.0f, 1.0f};
/// Behind a popup: dims the screen and takes its taps.
inline constexpr Engine::Color Shade{0.0f, 0.0f, 0.0f, 0.6f};
/// The one shadow style: offset down, soft, a quarter black.
inline constexpr Engine::Color Shadow{0.0f, 0.0f, 0.0f, 0.25f};

}  // namespace Colors

/// Text sizes on the 1080-wide canvas: captions are never smaller.
namespace TextSize {
inline constexpr float Caption = 40.0f;
inline constexpr float Body = 52.0f;
inline constexpr float Title = 72.0f;
inline constexpr float Celebration = 110.0f;
}  // namespace TextSize

/// Touch: the smallest tappable side, the gap between neighbours, the densest row.
namespace Touch {
inline constexpr float MinimumSide = 130.0f;
inline constexpr float Gap = 20.0f;
inline constexpr float DenseRow = 80.0f;
}  // namespace Touch

/// Motion, in seconds, where a screen's own timings say nothing.
namespace Motion {
inline constexpr float SmallChange = 0.2f;
inline constexpr float PopupIn = 0.35f;
inline constexpr float PopupOut = 0.25f;
}  // namespace Motion

/// The pictures every screen shares, drawn as nine-slice frames where they are panels.
namespace Art {
inline constexpr const char* Felt = "ui/felt";
/// A card: rounded corners of 48 units, `CardBorder` on every side.
inline constexpr const char* Card = "ui/card";
inline constexpr float CardBorder = 56.0f;
inline constexpr float CardRadius = 48.0f;
/// A button face tinted by its role, with its lower lip; `ButtonBorder` on every side.
inline constexpr const char* Button = "ui/button";
inline constexpr float ButtonBorder = 52.0f;
/// The rounding of the face and its lip.
inline constexpr float ButtonRadius = 44.0f;
/// The soft shadow under cards and buttons, drawn a little lower than what casts it.
inline constexpr const char* Shadow = "ui/shadow";
inline constexpr float ShadowBorder = 64.0f;
inline constexpr float ShadowOffset = 12.0f;
/// The keyboard's focus ring round a row or a button, tinted by the side it serves.
inline constexpr const char* Focus = "ui/focus";
inline constexpr float FocusBorder = 28.0f;
}  // namespace Art

/// The contrast ratio of two opaque colours as the web's accessibility rule computes it
/// (relative luminance of sRGB), from 1 (none) to 21 (black on white).
double ContrastRatio(const Engine::Color& a, const Engine::Color& b);

}  // namespace Tesk::App::Theme

#include "app/ui/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Tesk::App::Theme {
namespace {

/// CIE L*a*b* of an sRGB colour under D65: distances there follow how different colours look.
std::array<double, 3> Lab(const Engine::Color& c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

/// The colour difference (CIE76): about 2 is just noticeable, past 30 two different colours.
double Difference(const Engine::Color& a, const Engine::Color& b) {
    const auto p = Lab(a), q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

/// The colour as a viewer without green-sensing cones sees it (deuteranopia, Machado et al.
/// 2009 at full severity), computed in linear light.
Engine::Color Deuteranope(const Engine::Color& c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto encode = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return static_cast<float>(v <= 0.0031308 ? 12.92 * v
                                                 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    return {encode(0.367322 * r + 0.860646 * g - 0.227968 * b),
            encode(0.280085 * r + 0.672501 * g + 0.047413 * b),
            encode(-0.011820 * r + 0.042940 * g + 0.968881 * b), 1.0f};
}

TEST(AppTheme, ContrastFollowsTheAccessibilityRule) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0, 1e-9);
    // #777777 on white is the web's well-known near miss of 4.5.
    EXPECT_NEAR(ContrastRatio({0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, {1, 1, 1, 1}), 4.48,
                0.01);
}

TEST(AppTheme, EveryTextRoleReadsOnItsBackground) {
    using namespace Colors;
    struct Pair {
        const char* what;
        Engine::Color text;
        Engine::Color background;
        double atLeast;
    };
    const Pair pairs[] = {
        {"ink on a card", Ink, Card, 4.5},
        {"muted ink on a card", InkMuted, Card, 4.5},
        {"text on the felt", OnFelt, Felt, 4.5},
        {"text on the felt's dark edge", OnFelt, FeltEdge, 4.5},
        {"a main button's label", OnAction, Action, 4.5},
        {"a plain button's label", Ink, Plain, 4.5},
        {"the player's colour", OnSide, Player, 4.5},
        {"the opponent's colour", OnSide, Opponent, 4.5},
        {"a warning", OnWarning, Warning, 4.5},
        // Gold amounts are large text.
        {"gold on the felt", Gold, Felt, 3.0},
        {"the player's colour as ink on a card", Player, Card, 4.5},
        {"the opponent's colour as ink on a card", Opponent, Card, 4.5},
        // The score table: previews on the player's pale cell, rows on the striped card.
        {"a preview on the player's cell", Player, PlayerSoft, 4.5},
        {"ink on a striped row", Ink, CardStripe, 4.5},
        {"the opponent's preview on a striped row", Opponent, CardStripe, 4.5},
        {"the opponent's colour on its pale cell", Opponent, OpponentSoft, 4.5},
        {"ink on the opponent's pale cell", Ink, OpponentSoft, 4.5},
        {"ink on the player's pale cell", Ink, PlayerSoft, 4.5},
        {"the player's colour on a striped row", Player, CardStripe, 4.5},
    };
    for (const Pair& p : pairs) {
        EXPECT_GE(ContrastRatio(p.text, p.background), p.atLeast) << p.what;
    }
}

TEST(AppTheme, TheOpponentsColourIsNeitherTheWarningNorThePlayersNorTheMainActions) {
    using namespace Colors;
    struct Pair {
        const char* what;
        Engine::Color other;
    };
    for (const Pair& p :
         {Pair{"warning", Warning}, Pair{"player", Player}, Pair{"action", Action}}) {
        EXPECT_GT(Difference(Opponent, p.other), 30.0) << p.what;
        // Red against green is what most colour-blind players lose; the sides must survive it.
        EXPECT_GT(Difference(Deuteranope(Opponent), Deuteranope(p.other)), 20.0) << p.what;
    }
    EXPECT_GT(Difference(OpponentSoft, PlayerSoft), 10.0) << "the pale cells of the two sides";
}

}  // namespace
}  // namespace Tesk::App::Theme

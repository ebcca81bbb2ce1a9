#include "app/ui/Theme.h"

#include <gtest/gtest.h>

namespace Tesk::App::Theme {
namespace {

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
    };
    for (const Pair& p : pairs) {
        EXPECT_GE(ContrastRatio(p.text, p.background), p.atLeast) << p.what;
    }
}

}  // namespace
}  // namespace Tesk::App::Theme

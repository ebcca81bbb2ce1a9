#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/score/ScoreCategory.h"

namespace Tesk::App {

/// The localization keys that explain one category in one variant: its name, what the dice
/// must show, and what it scores. The rules screen and the category info bubble read the
/// same table, so the two never tell the player different things.
struct CategoryTextKeys {
    std::string_view Title;
    std::string_view Description;
    std::string_view Score;
};

/// The keys of `category` under `type`; all empty for a category the variant has no row for.
CategoryTextKeys CategoryKeys(ScoreCategory category, YatzyType type);

/// The rules screen's texts of one variant, in the order of its text fields: the six upper
/// categories, the upper total and bonus, then the lower categories. The American list ends
/// in two empty keys (it has no pair rows), so both lists are as long.
const std::array<std::string_view, 17>& RuleTextKeys(YatzyType type);

/// The categories of `type` in the order the sheet lists them.
std::vector<ScoreCategory> SheetCategories(YatzyType type);

/// The upper bonus of `type` in a sentence ("bonus50" or "bonus35").
std::string_view UpperBonusKey(YatzyType type);
/// What the bonus row of the rules scores ("points50" or "points35").
std::string_view UpperBonusPointsKey(YatzyType type);
/// The extra bonus for every further five of a kind, worded with the variant's name for it.
std::string_view ExtraBonusKey(YatzyType type);
/// A paragraph on how the variant differs from the other one.
std::string_view VariantAboutKey(YatzyType type);

}  // namespace Tesk::App

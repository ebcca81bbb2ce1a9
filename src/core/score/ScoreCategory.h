#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tesk {

/// The categories of a score sheet; there is no value 0 and `Undefined` stands for none.
enum class ScoreCategory : int32_t {
    Ones = 1,
    Twos = 2,
    Threes = 3,
    Fours = 4,
    Fives = 5,
    Sixes = 6,
    OnePair = 7,
    TwoPairs = 8,
    ThreeOfAKind = 9,
    FourOfAKind = 10,
    SmallStraight = 11,
    LargeStraight = 12,
    FullHouse = 13,
    Chance = 14,
    Yatzy = 15,
    Undefined = 16,
};

/// The two rule variants: Scandinavian (15 categories) and American (13 categories).
enum class YatzyType : int32_t {
    Yatzy = 0,
    Yahtzee = 1,
};

inline constexpr int kCategoryCount = 15;

/// True for `Ones`..`Sixes`.
constexpr bool IsUpperSection(ScoreCategory c) {
    return c >= ScoreCategory::Ones && c <= ScoreCategory::Sixes;
}

/// True when the category is part of the variant's sheet (Yahtzee has no pairs).
constexpr bool BelongsTo(ScoreCategory c, YatzyType type) {
    if (c < ScoreCategory::Ones || c > ScoreCategory::Yatzy) {
        return false;
    }
    return type == YatzyType::Yatzy ||
           (c != ScoreCategory::OnePair && c != ScoreCategory::TwoPairs);
}

/// The categories of a variant's sheet in sheet order.
std::span<const ScoreCategory> CategoriesOf(YatzyType type);

/// The enumerator's name, as used in files and tool output ("ThreeOfAKind").
std::string_view CategoryName(ScoreCategory c);
/// Parses an enumerator name; `Undefined` is accepted, anything else is not.
std::optional<ScoreCategory> ParseCategory(std::string_view name);

std::string_view VariantName(YatzyType type);
/// Parses "yatzy" or "yahtzee" in any letter case.
std::optional<YatzyType> ParseVariant(std::string_view name);

}  // namespace Tesk

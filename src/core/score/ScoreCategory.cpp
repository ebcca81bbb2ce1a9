#include "core/score/ScoreCategory.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Tesk {
namespace {

constexpr std::array<std::string_view, 17> kNames = {
    "",
    "Ones",
    "Twos",
    "Threes",
    "Fours",
    "Fives",
    "Sixes",
    "OnePair",
    "TwoPairs",
    "ThreeOfAKind",
    "FourOfAKind",
    "SmallStraight",
    "LargeStraight",
    "FullHouse",
    "Chance",
    "Yatzy",
    "Undefined",
};

constexpr std::array<ScoreCategory, 15> kYatzyCategories = {
    ScoreCategory::Ones,        ScoreCategory::Twos,          ScoreCategory::Threes,
    ScoreCategory::Fours,       ScoreCategory::Fives,         ScoreCategory::Sixes,
    ScoreCategory::OnePair,     ScoreCategory::TwoPairs,      ScoreCategory::ThreeOfAKind,
    ScoreCategory::FourOfAKind, ScoreCategory::SmallStraight, ScoreCategory::LargeStraight,
    ScoreCategory::FullHouse,   ScoreCategory::Chance,        ScoreCategory::Yatzy,
};

constexpr std::array<ScoreCategory, 13> kYahtzeeCategories = {
    ScoreCategory::Ones,          ScoreCategory::Twos,        ScoreCategory::Threes,
    ScoreCategory::Fours,         ScoreCategory::Fives,       ScoreCategory::Sixes,
    ScoreCategory::ThreeOfAKind,  ScoreCategory::FourOfAKind, ScoreCategory::SmallStraight,
    ScoreCategory::LargeStraight, ScoreCategory::FullHouse,   ScoreCategory::Chance,
    ScoreCategory::Yatzy,
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const ScoreCategory> CategoriesOf(YatzyType type) {
    if (type == YatzyType::Yahtzee) {
        return kYahtzeeCategories;
    }
    return kYatzyCategories;
}

std::string_view CategoryName(ScoreCategory c) {
    const auto i = static_cast<int32_t>(c);
    if (i < 1 || i > 16) {
        return "Undefined";
    }
    return kNames[static_cast<size_t>(i)];
}

std::optional<ScoreCategory> ParseCategory(std::string_view name) {
    for (int32_t i = 1; i <= 16; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) {
            return static_cast<ScoreCategory>(i);
        }
    }
    return std::nullopt;
}

std::string_view VariantName(YatzyType type) {
    return type == YatzyType::Yahtzee ? "yahtzee" : "yatzy";
}

std::optional<YatzyType> ParseVariant(std::string_view name) {
    if (EqualsIgnoreCase(name, "yatzy")) {
        return YatzyType::Yatzy;
    }
    if (EqualsIgnoreCase(name, "yahtzee")) {
        return YatzyType::Yahtzee;
    }
    return std::nullopt;
}

}  // namespace Tesk

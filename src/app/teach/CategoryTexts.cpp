#include "app/teach/CategoryTexts.h"

namespace Tesk::App {

CategoryTextKeys CategoryKeys(ScoreCategory category, YatzyType type) {
    const bool yatzy = type == YatzyType::Yatzy;
    switch (category) {
        case ScoreCategory::Ones:
            return {"ones", "any1", "sum1"};
        case ScoreCategory::Twos:
            return {"twos", "any2", "sum2"};
        case ScoreCategory::Threes:
            return {"threes", "any3", "sum3"};
        case ScoreCategory::Fours:
            return {"fours", "any4", "sum4"};
        case ScoreCategory::Fives:
            return {"fives", "any5", "sum5"};
        case ScoreCategory::Sixes:
            return {"sixes", "any6", "sum6"};
        case ScoreCategory::OnePair:
            return yatzy ? CategoryTextKeys{"onePair", "sameTwo", "sum1Pair"} : CategoryTextKeys{};
        case ScoreCategory::TwoPairs:
            return yatzy ? CategoryTextKeys{"twoPairs", "sameTwoTwice", "sum2Pairs"}
                         : CategoryTextKeys{};
        case ScoreCategory::ThreeOfAKind:
            return {"3kind", "sameThree", yatzy ? "threeDice" : "sumAll"};
        case ScoreCategory::FourOfAKind:
            return {"4kind", "sameFour", yatzy ? "fourDice" : "sumAll"};
        // The American straights score fixed points (30 and 40), not the dice.
        case ScoreCategory::SmallStraight:
            return {"smallStraight", yatzy ? "allDice5" : "seq4", yatzy ? "points15s" : "points30"};
        case ScoreCategory::LargeStraight:
            return {"largeStraight", yatzy ? "allDice6" : "seq5", yatzy ? "points20" : "points40"};
        case ScoreCategory::FullHouse:
            return {"fullHouse", "threeKind", yatzy ? "sumAll" : "points25"};
        case ScoreCategory::Chance:
            return {"chance", "anyCombo", "sumAll"};
        // The five of a kind goes by the variant's own name, as on the score table.
        case ScoreCategory::Yatzy:
            return {yatzy ? "yatzy" : "yahtzeeVariant", "allSame", "points50"};
        default:
            return {};
    }
}

const std::array<std::string_view, 17>& RuleTextKeys(YatzyType type) {
    static const std::array<std::string_view, 17> yatzyTexts{
        "any1",       "any2",       "any3",      "any4",         "any5",      "any6",
        "upperTotal", "upperBonus", "sameTwo",   "sameTwoTwice", "sameThree", "sameFour",
        "allDice5",   "allDice6",   "threeKind", "anyCombo",     "allSame"};
    // The American straights are runs of four and five, not the two fixed hands.
    static const std::array<std::string_view, 17> americanYatzyTexts{
        "any1",       "any2",       "any3",      "any4",     "any5", "any6",
        "upperTotal", "upperBonus", "sameThree", "sameFour", "seq4", "seq5",
        "threeKind",  "anyCombo",   "allSame",   "",         ""};
    return type == YatzyType::Yatzy ? yatzyTexts : americanYatzyTexts;
}

std::vector<ScoreCategory> SheetCategories(YatzyType type) {
    std::vector<ScoreCategory> categories;
    for (int c = static_cast<int>(ScoreCategory::Ones); c <= static_cast<int>(ScoreCategory::Yatzy);
         ++c) {
        const auto category = static_cast<ScoreCategory>(c);
        if (type == YatzyType::Yahtzee &&
            (category == ScoreCategory::OnePair || category == ScoreCategory::TwoPairs)) {
            continue;
        }
        categories.push_back(category);
    }
    return categories;
}

std::string_view UpperBonusKey(YatzyType type) {
    return type == YatzyType::Yahtzee ? "bonus35" : "bonus50";
}

std::string_view UpperBonusPointsKey(YatzyType type) {
    return type == YatzyType::Yahtzee ? "points35" : "points50";
}

std::string_view ExtraBonusKey(YatzyType type) {
    return type == YatzyType::Yahtzee ? "extraYahtzeeBonus" : "extraYatzyBonus";
}

std::string_view VariantAboutKey(YatzyType type) {
    return type == YatzyType::Yahtzee ? "yahtzeeAbout" : "yatzyAbout";
}

}  // namespace Tesk::App

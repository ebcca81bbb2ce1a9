#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/bot/Result.h"
#include "core/score/Keep.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

class DiceCup;
class ScoreSheet;

/// The computer opponent's decision engine, also asked for the player's hints. It values every
/// subset of dice to hold by the mean, over every distinct outcome of re-rolling the rest, of
/// the best category that outcome would score, and picks a category by fixed rules once it
/// stops rolling. Deterministic; has no difficulty of its own.
///
/// The search is exact but not naive. Holding H and re-rolling the rest reaches each five-dice
/// hand that contains H exactly once, so the sum over H's outcomes is the sum of the values of
/// its superset hands. A decision fills the best one-roll value of each of the 252 distinct
/// hands (up to 14 rows of bytes, a few vector maxima each), adds the hands up by what they
/// share with the cup (252 additions) and spreads those sums over the cup's at most 32
/// sub-multisets; each of the 30 masks then reads its sum. Means are compared as exact
/// fractions. About 0.5 us a decision on the development machine.
class YatzyBot {
public:
    explicit YatzyBot(YatzyType type);

    const YatzyType Type;

    /// Decides for a sheet and its cup after a roll (`RollCount` = rolls still left). The
    /// result and its hand belong to the bot and stay valid until its next decision.
    const Result& Decide(const ScoreSheet& scoreSheet, const DiceCup& diceCup);

    /// The upper-bonus incentive for holding three or more dice of face `d`.
    int32_t DigitBonusValue(const ScoreSheet& scoreSheet, const Keep& hand, int32_t d) const;
    /// The best single category for five faces, ties broken by the priority order.
    const Result& DieResult(const ScoreSheet& scoreSheet, const std::array<int32_t, 5>& die);
    /// The category to score with the cup's five dice: a standout hand, else the best share
    /// of a category's top score, else Chance, else a zero in the first open category.
    const Result& FinalResult(const ScoreSheet& scoreSheet, const DiceCup& diceCup);

    static constexpr std::array<ScoreCategory, 14> kResultCategories = {
        ScoreCategory::Ones,          ScoreCategory::Twos,      ScoreCategory::Threes,
        ScoreCategory::Fours,         ScoreCategory::Fives,     ScoreCategory::Sixes,
        ScoreCategory::OnePair,       ScoreCategory::TwoPairs,  ScoreCategory::ThreeOfAKind,
        ScoreCategory::FourOfAKind,   ScoreCategory::FullHouse, ScoreCategory::SmallStraight,
        ScoreCategory::LargeStraight, ScoreCategory::Yatzy,
    };
    static constexpr std::array<ScoreCategory, 14> kPriorityOrder = {
        ScoreCategory::Yatzy,        ScoreCategory::LargeStraight, ScoreCategory::SmallStraight,
        ScoreCategory::Sixes,        ScoreCategory::FullHouse,     ScoreCategory::TwoPairs,
        ScoreCategory::Fives,        ScoreCategory::Fours,         ScoreCategory::FourOfAKind,
        ScoreCategory::ThreeOfAKind, ScoreCategory::OnePair,       ScoreCategory::Threes,
        ScoreCategory::Twos,         ScoreCategory::Ones,
    };
    static constexpr std::array<ScoreCategory, 14> kPickOrder = {
        ScoreCategory::Yatzy,         ScoreCategory::Ones,         ScoreCategory::LargeStraight,
        ScoreCategory::SmallStraight, ScoreCategory::Twos,         ScoreCategory::Threes,
        ScoreCategory::FourOfAKind,   ScoreCategory::FullHouse,    ScoreCategory::TwoPairs,
        ScoreCategory::Fours,         ScoreCategory::ThreeOfAKind, ScoreCategory::OnePair,
        ScoreCategory::Fives,         ScoreCategory::Sixes,
    };

private:
    /// Whether the upper categories can still reach 63 (the digit bonus applies at all).
    bool BonusReachable(const ScoreSheet& scoreSheet) const;
    bool Considers(const ScoreSheet& scoreSheet, ScoreCategory c) const;
    /// Bit c set for every category c the bot may still score on this sheet.
    uint32_t OpenMask(const ScoreSheet& scoreSheet) const;
    /// The cup's best category as `DieResult` finds it, read from the tables for hand `cup`.
    Result CupBest(size_t cup, uint32_t open, bool bonus) const;
    Result& BestKeepResult(const ScoreSheet& scoreSheet, const DiceCup& diceCup);
    void FillHandValues(uint32_t open, bool bonus);

    // The stages of `FinalResult`, on the cup's hand `_cupHand`.
    int32_t CupScore(ScoreCategory category) const;
    /// A Yatzy, a straight or a strong upper count; Undefined when there is none.
    ScoreCategory StandoutCategory(uint32_t openMask) const;
    /// The open category whose score is the largest share of its best; Undefined for none.
    ScoreCategory BestRatioCategory(uint32_t openMask) const;
    /// Chance, or a zero in the first open category of the pick order.
    const Result& FallbackResult(const ScoreSheet& scoreSheet, uint32_t openMask);

    std::array<Result, 14> _results;
    std::array<Keep, 32> _keeps;
    Result _undefined{ScoreCategory::Undefined, 0.0};
    Keep _tempKeep;
    std::array<int32_t, 5> _die{};
    RunningEvaluation _running;

    Keep _cupHand;
    /// What the cup's five dice score in each category (index = category value).
    std::array<int32_t, 16> _cupScores{};
    Result _best;
    Result _final;
    /// Best one-roll value of each distinct five-dice hand for the current sheet (as bytes:
    /// no value passes 53), padded to whole vectors.
    alignas(16) std::array<uint8_t, 256> _handValues{};
};

}  // namespace Tesk

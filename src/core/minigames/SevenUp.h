#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tesk {
class Random;
}

namespace Tesk::MiniGames {

/// Seven up seven down: two dice, a stake in steps of 500 on their sum being below seven,
/// exactly seven or above seven.
namespace SevenUp {

/// What the player bets the sum of the dice is.
enum class Choice : uint8_t { Low, Seven, High };

/// One of the three bets: the winning sums (inclusive) and what a win pays per unit staked.
struct Bet {
    Choice Which = Choice::Low;
    int32_t GoalLow = 0;
    int32_t GoalHigh = 0;
    int32_t ReturnMultiplier = 0;
};

/// Below and above seven are each 15 sums in 36 and pay twice the stake; exactly seven is 6 in
/// 36 and pays five times: every bet returns 5/6 of the stakes on average.
inline constexpr std::array<Bet, 3> kBets = {{
    {Choice::Low, 2, 6, 2},
    {Choice::Seven, 7, 7, 5},
    {Choice::High, 8, 12, 2},
}};

inline constexpr int64_t kStep = 500;
inline constexpr int32_t kDice = 2;

const Bet& BetOf(Choice choice);
/// The choice's name ("Low", "Seven", "High") and back; none for another name.
std::string_view NameOf(Choice choice);
std::optional<Choice> ChoiceNamed(std::string_view name);

/// Of the 36 throws of two dice, how many the bet wins on.
int32_t WaysToWin(const Bet& bet);

/// A stake the game takes: a positive multiple of 500.
bool IsValidStake(int64_t stake);
/// The largest stake `gold` can pay, never below one step.
int64_t MaxStake(int64_t gold);
/// Whether the stake can go one step up (the gold pays it) or down (not below one step).
bool CanRaise(int64_t stake, int64_t gold);
bool CanLower(int64_t stake);

/// One roll: the dice, their sum, and what the bet pays (0 for a loss; the stake is paid
/// before the roll and is not in it).
struct Roll {
    std::array<int32_t, kDice> Dice{};
    int32_t Sum = 0;
    bool Won = false;
    int64_t Payout = 0;
};

/// Throws the dice for `stake` on `choice`.
Roll Throw(Random& random, Choice choice, int64_t stake);
/// What the dice pay for `stake` on `choice`.
Roll Settle(std::array<int32_t, kDice> dice, Choice choice, int64_t stake);

}  // namespace SevenUp
}  // namespace Tesk::MiniGames

#include "core/minigames/SevenUp.h"

#include <algorithm>

#include "core/math/Random.h"

namespace Tesk::MiniGames::SevenUp {

const Bet& BetOf(Choice choice) {
    for (const Bet& bet : kBets) {
        if (bet.Which == choice) {
            return bet;
        }
    }
    return kBets[0];
}

std::string_view NameOf(Choice choice) {
    switch (choice) {
        case Choice::Low:
            return "Low";
        case Choice::Seven:
            return "Seven";
        case Choice::High:
            return "High";
    }
    return "Low";
}

std::optional<Choice> ChoiceNamed(std::string_view name) {
    for (const Bet& bet : kBets) {
        if (NameOf(bet.Which) == name) {
            return bet.Which;
        }
    }
    return std::nullopt;
}

int32_t WaysToWin(const Bet& bet) {
    int32_t ways = 0;
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            ways += (a + b >= bet.GoalLow && a + b <= bet.GoalHigh) ? 1 : 0;
        }
    }
    return ways;
}

bool IsValidStake(int64_t stake) {
    return stake > 0 && stake % kStep == 0;
}

int64_t MaxStake(int64_t gold) {
    return std::max<int64_t>(kStep, gold / kStep * kStep);
}

bool CanRaise(int64_t stake, int64_t gold) {
    return stake + kStep <= gold;
}

bool CanLower(int64_t stake) {
    return stake - kStep >= kStep;
}

Roll Settle(std::array<int32_t, kDice> dice, Choice choice, int64_t stake) {
    Roll roll;
    roll.Dice = dice;
    for (const int32_t die : dice) {
        roll.Sum += die;
    }
    const Bet& bet = BetOf(choice);
    roll.Won = roll.Sum >= bet.GoalLow && roll.Sum <= bet.GoalHigh;
    roll.Payout = roll.Won ? stake * bet.ReturnMultiplier : 0;
    return roll;
}

Roll Throw(Random& random, Choice choice, int64_t stake) {
    std::array<int32_t, kDice> dice{};
    for (int32_t& die : dice) {
        die = random.Range(1, 7);
    }
    return Settle(dice, choice, stake);
}

}  // namespace Tesk::MiniGames::SevenUp

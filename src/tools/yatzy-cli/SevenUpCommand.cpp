// yatzy-cli minigames sevenup: rolls of seven up seven down on a seed, with what each pays.

#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandOptions.h"
#include "Commands.h"
#include "Input.h"
#include "core/math/Random.h"
#include "core/minigames/SevenUp.h"

namespace YatzyCli {
namespace {

namespace SevenUp = Tesk::MiniGames::SevenUp;

constexpr std::string_view kSevenUpUsage =
    "usage: yatzy-cli minigames sevenup --bet B --choice Low|Seven|High --rolls N [--seed S]\n"
    "Rolls two dice N times for a stake of B gold (a positive multiple of 500) on their sum:\n"
    "Low is 2 to 6 and pays 2x, Seven pays 5x, High is 8 to 12 and pays 2x. One JSON object\n"
    "per roll: {\"Dice\":[a,b],\"Sum\":s,\"Won\":true|false,\"Payout\":p}, the payout being\n"
    "what a win credits (the stake is paid before each roll). The same seed gives the same\n"
    "rolls.\n";

}  // namespace

int RunSevenUp(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(args, {"--bet", "--choice", "--rolls", "--seed"});
    if (options.help) {
        io.out << kSevenUpUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const auto betText = options.Get("--bet");
    if (!betText) {
        throw UsageError("missing --bet B");
    }
    const auto bet = ParseNumber<int64_t>(*betText);
    if (!bet || !SevenUp::IsValidStake(*bet) || *bet > 1'000'000'000'000LL) {
        throw UsageError("--bet must be a positive multiple of 500 (at most 1e12)");
    }
    const auto choiceText = options.Get("--choice");
    if (!choiceText) {
        throw UsageError("missing --choice Low|Seven|High");
    }
    const auto choice = SevenUp::ChoiceNamed(*choiceText);
    if (!choice) {
        throw UsageError("--choice must be Low, Seven or High");
    }
    const int64_t rolls = RequireCount(options, "--rolls");
    Tesk::Random random(SeedOption(options, 0x5EED5EEDULL));
    for (int64_t i = 0; i < rolls; ++i) {
        const SevenUp::Roll roll = SevenUp::Throw(random, *choice, *bet);
        nlohmann::ordered_json line{
            {"Dice", roll.Dice}, {"Sum", roll.Sum}, {"Won", roll.Won}, {"Payout", roll.Payout}};
        io.out << line.dump() << '\n';
    }
    return 0;
}

}  // namespace YatzyCli

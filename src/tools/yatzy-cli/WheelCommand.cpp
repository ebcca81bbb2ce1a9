// yatzy-cli minigames wheel: the prize wheel's spins, drawn by the game's own rules.

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandOptions.h"
#include "Commands.h"
#include "Input.h"
#include "core/math/Random.h"
#include "core/minigames/Wheel.h"

namespace YatzyCli {
namespace {

constexpr std::string_view kWheelUsage =
    "usage: yatzy-cli minigames wheel --spins N [--seed S]\n"
    "N spins of the prize wheel, one JSON line each: the Slice it stops on (0 to 15) and the\n"
    "Prize in gold. The same seed gives the same spins.\n"
    "  --spins N   how many, 1..100000000\n"
    "  --seed S    the random source's seed, a non-negative whole number (default 1)\n";

}  // namespace

int RunWheel(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(args, {"--spins", "--seed"});
    if (options.help) {
        io.out << kWheelUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const int64_t spins = RequireCount(options, "--spins");
    Tesk::Random random(SeedOption(options));
    for (int64_t i = 0; i < spins; ++i) {
        const Tesk::MiniGames::Wheel::Spin spin = Tesk::MiniGames::Wheel::Draw(random);
        const nlohmann::ordered_json line{{"Slice", spin.Slice}, {"Prize", spin.Prize}};
        io.out << line.dump() << '\n';
    }
    return 0;
}

}  // namespace YatzyCli

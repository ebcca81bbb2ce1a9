// yatzy-cli minigames scratch: dealt scratch cards, one JSON line each.

#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandOptions.h"
#include "Commands.h"
#include "core/math/Random.h"
#include "core/minigames/Scratch.h"

namespace YatzyCli {
namespace {

namespace Scratch = Tesk::MiniGames::Scratch;
using Json = nlohmann::ordered_json;

constexpr std::string_view kScratchUsage =
    "usage: yatzy-cli minigames scratch --level L --cards N [--seed S]\n"
    "Deals N scratch cards for a player of level L, one JSON line each: T (the level's top\n"
    "prize index), PrizeIndex and Prize (its amount), Cells (the nine amounts in the card's\n"
    "cell order, rows from the top left) and PrizeCells (the three winning cells in the order\n"
    "they were placed). The cards come from one source seeded with S (default 1): the same\n"
    "seed deals the same cards.\n";

template <typename T>
T Number(const Options& options, std::string_view name, T min, T max, std::string_view what) {
    const auto text = options.Get(name);
    if (!text) {
        throw UsageError("missing " + std::string(name) + " " + std::string(what));
    }
    const auto value = ParseNumber<T>(*text);
    if (!value || *value < min || *value > max) {
        throw UsageError(std::string(name) + " must be a whole number " + std::to_string(min) +
                         ".." + std::to_string(max) + ", got '" + std::string(*text) + "'");
    }
    return *value;
}

}  // namespace

int RunScratch(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(args, {"--level", "--cards", "--seed"});
    if (options.help) {
        io.out << kScratchUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const auto level = Number<int32_t>(options, "--level", 1, 1'000'000, "L");
    const auto cards = Number<int64_t>(options, "--cards", 1, 100'000'000, "N");
    const uint64_t seed =
        options.Get("--seed") ? Number<uint64_t>(options, "--seed", 0, UINT64_MAX, "S") : 1;
    Tesk::Random random(seed);
    for (int64_t n = 0; n < cards; ++n) {
        const Scratch::Card card = Scratch::Deal(level, random);
        Json cells = Json::array();
        for (int cell = 0; cell < Scratch::kCells; ++cell) {
            cells.push_back(card.Amount(cell));
        }
        Json line{{"T", card.TopIndex},
                  {"PrizeIndex", card.PrizeIndex},
                  {"Prize", card.Prize},
                  {"Cells", std::move(cells)},
                  {"PrizeCells", card.PrizeCells}};
        io.out << line.dump() << '\n';
    }
    return 0;
}

}  // namespace YatzyCli

#include "Commands.h"

#include "BotTurn.h"
#include "CommandOptions.h"
#include "Input.h"
#include "OptimalPlayer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/bot/YatzyBot.h"
#include "core/dice/DiceCup.h"
#include "core/dice/DiceRoller.h"
#include "core/math/Random.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"

namespace YatzyCli {
namespace {

using Tesk::ScoreCategory;
using Tesk::YatzyType;

constexpr std::string_view kUsage =
    "usage: yatzy-cli score --variant yatzy|yahtzee [D1 D2 D3 D4 D5]\n"
    "       yatzy-cli decide --variant yatzy|yahtzee   (reads JSON lines)\n"
    "       yatzy-cli simulate --variant yatzy|yahtzee --games N [--seed S] [--loss]\n"
    "       yatzy-cli simulate --optimal --variant V --games N [--seed S]\n"
    "       yatzy-cli simulate --versus --variant V --diff D --level L [--lucky] --games N\n"
    "                          [--seed S]\n"
    "       yatzy-cli steer --variant V --mode M --diff D --level L [--lucky] --side S\n"
    "                       [--seed S] [--trials N]   (reads JSON lines)\n"
    "       yatzy-cli optimal [query] --variant V [--rules game|standard] [--data-dir D]\n"
    "       yatzy-cli save dump|check [--data-dir D]\n"
    "       yatzy-cli settle --mode Solo|Multi --bet B --player P [--opponent O]\n"
    "                        [--target T --reward R] [--tutorial]\n"
    "       yatzy-cli minigames wheel|scratch|sevenup ...\n"
    "       yatzy-cli COMMAND --help\n"
    "Options take their value as --name value or --name=value, each at most once.\n";

constexpr std::string_view kScoreUsage =
    "usage: yatzy-cli score --variant yatzy|yahtzee [D1 D2 D3 D4 D5]\n"
    "What five dice (1 to 6) score in every category of the variant, as one JSON object.\n"
    "Without dice, reads one hand of five dice per line from standard input.\n";

constexpr std::string_view kDecideUsage =
    "usage: yatzy-cli decide --variant yatzy|yahtzee < positions\n"
    "Reads one position per line, a JSON object with the keys (each at most once):\n"
    "  \"dice\"       five dice, 1 to 6 (required)\n"
    "  \"rollsLeft\"  rolls still left in the turn, 0 to 2 (default 0)\n"
    "  \"recorded\"   the categories already recorded, with their values; at least one\n"
    "               category must stay open\n"
    "and answers the computer opponent's decision, one JSON object per line:\n"
    "  {\"Type\":\"Pick\",\"Category\":...,\"Value\":...} or\n"
    "  {\"Type\":\"Reroll\",\"Value\":<mean>,\"Hold\":[cup positions to keep]}\n";

constexpr std::string_view kSimulateUsage =
    "usage: yatzy-cli simulate --variant yatzy|yahtzee --games N [--seed S] [--loss]\n"
    "                          [--data-dir D]\n"
    "Plays N solo games with fair dice and the opponent's own holds and prints the mean,\n"
    "standard deviation, minimum and maximum of the totals, the upper-bonus and Yatzy rates\n"
    "and games per second. The same seed (default 1) gives the same games.\n"
    "With --loss, also weighs each of the opponent's decisions against optimal play (the\n"
    "table from the data folder, see 'yatzy-cli optimal --help'): the decisions, the mean\n"
    "loss per decision and per game, and the optimal mean.\n"
    "With --optimal, the games are played by the optimal policy instead (see\n"
    "'yatzy-cli simulate --optimal --help').\n"
    "With --versus, plays whole matches against the computer instead (see\n"
    "'yatzy-cli simulate --versus --help').\n";

Dice ParseDice(std::span<const std::string_view> words) {
    if (words.size() != 5) {
        throw UsageError("expected five dice, got " + std::to_string(words.size()));
    }
    Dice dice{};
    for (size_t i = 0; i < 5; ++i) {
        const auto face = ParseNumber<int32_t>(words[i]);
        if (!face || *face < 1 || *face > 6) {
            throw UsageError("a die must be 1..6, got '" + std::string(words[i]) + "'");
        }
        dice[i] = *face;
    }
    return dice;
}

// A cup with no presentation, set to the given faces.
struct BareCup {
    Tesk::NullDiceCupView view;
    Tesk::DiceCup cup{view};

    void Set(const Dice& dice, int32_t rollsLeft) {
        for (size_t i = 0; i < 5; ++i) {
            cup.Die[i].Digit = dice[i];
            cup.Die[i].State = Tesk::DiceState::Default;
        }
        cup.RollCount = rollsLeft;
    }
};

std::string ScoreLine(YatzyType type, const Dice& dice) {
    BareCup cup;
    cup.Set(dice, 0);
    const Tesk::ScoreSheet sheet(type);
    Json out = Json::object();
    for (ScoreCategory c : Tesk::CategoriesOf(type)) {
        out[std::string(Tesk::CategoryName(c))] = sheet.GetCategoryScore(c, cup.cup);
    }
    return out.dump();
}

}  // namespace

int RunScore(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(args, {"--variant"});
    if (options.help) {
        io.out << kScoreUsage;
        return 0;
    }
    const YatzyType type = RequireVariant(options);
    if (!options.positional.empty()) {
        io.out << ScoreLine(type, ParseDice(options.positional)) << '\n';
        return 0;
    }
    ForEachLine(io.in, io.out, [&](const std::string& line) {
        return ScoreLine(type, ParseDice(SplitWords(line)));
    });
    return 0;
}

int RunDecide(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(args, {"--variant"});
    if (options.help) {
        io.out << kDecideUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("decide reads its positions from standard input");
    }
    const YatzyType type = RequireVariant(options);
    Tesk::YatzyBot bot(type);
    BareCup cup;
    ForEachLine(io.in, io.out, [&](const std::string& line) {
        const DecideInput input = ParseDecideLine(line, type);
        Tesk::ScoreSheet sheet(type);
        for (auto [c, v] : input.recorded) {
            sheet.RecordScore(c, v);
        }
        cup.Set(input.dice, input.rollsLeft);
        const Tesk::Result& r = bot.Decide(sheet, cup.cup);
        Json out = Json::object();
        if (r.Type == Tesk::ResultType::Reroll) {
            out["Type"] = "Reroll";
            out["Value"] = r.Value;
            out["Hold"] = r.KeepInfo->Indexes;
        } else {
            out["Type"] = "Pick";
            out["Category"] = std::string(Tesk::CategoryName(r.Category));
            out["Value"] = static_cast<int32_t>(r.Value);
        }
        return out.dump();
    });
    return 0;
}

namespace {

struct GameOutcome {
    int32_t total = 0;
    bool upperBonus = false;
    bool yatzy = false;
};

// One solo game: three rolls a turn with the bot's own holds, and the extra-Yatzy bonus. With
// a loss meter, each decision is weighed against optimal play.
GameOutcome PlayGame(YatzyType type, Tesk::YatzyBot& bot, Tesk::DiceRoller& roller,
                     Tesk::DiceCup& cup, LossMeter* loss) {
    Tesk::ScoreSheet sheet(type);
    while (!sheet.IsCompleted()) {
        if (loss == nullptr) {
            PlayBotTurn(sheet, cup, bot, [&roller] { return roller.RegularRoll(); });
            continue;
        }
        loss->BeginTurn(sheet);
        PlayBotTurn(
            sheet, cup, bot, [&roller] { return roller.RegularRoll(); },
            [loss](const Tesk::DiceCup& c, const Tesk::Result& r) { loss->Weigh(c, r); });
    }
    return {sheet.GrandTotal(), sheet.UpperSectionBonus() > 0,
            sheet.GetRecordedScore(ScoreCategory::Yatzy) == 50};
}

}  // namespace

int RunSimulate(std::span<const std::string_view> args, Io io) {
    if (std::find(args.begin(), args.end(), "--versus") != args.end()) {
        return RunSimulateVersus(args, io);
    }
    if (std::find(args.begin(), args.end(), "--optimal") != args.end()) {
        return RunSimulateOptimal(args, io);
    }
    const Options options =
        ParseOptions(args, {"--variant", "--games", "--seed", "--data-dir"}, {"--loss"});
    if (options.help) {
        io.out << kSimulateUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const YatzyType type = RequireVariant(options);
    const int64_t games = RequireCount(options, "--games");
    const uint64_t seed = SeedOption(options);
    if (options.Get("--data-dir") && !options.Has("--loss")) {
        throw UsageError("--data-dir is only for --loss");
    }
    std::optional<Tesk::OptimalTable> table;
    std::optional<LossMeter> loss;
    if (options.Has("--loss")) {
        table.emplace(OptimalTableFor(options, type, Tesk::OptimalRules::Game));
        loss.emplace(*table);
    }

    Tesk::Random random(seed);
    Tesk::DiceRoller roller(random);
    Tesk::YatzyBot bot(type);
    Tesk::NullDiceCupView view;
    Tesk::DiceCup cup(view);

    SeasonTally tally;
    for (int64_t g = 0; g < games; ++g) {
        const GameOutcome o = PlayGame(type, bot, roller, cup, loss ? &*loss : nullptr);
        tally.Add(o.total, o.upperBonus, o.yatzy);
    }

    Json out = Json::object();
    out["variant"] = std::string(Tesk::VariantName(type));
    out["games"] = games;
    out["seed"] = seed;
    tally.WriteTo(out, games);
    out["gamesPerSecond"] = tally.GamesPerSecond(games);
    if (loss) {
        out["optimalMean"] = table->ExpectedScore();
        out["decisions"] = loss->decisions;
        out["meanLossPerDecision"] =
            loss->decisions > 0 ? loss->total / static_cast<double>(loss->decisions) : 0.0;
        out["meanLossPerGame"] = loss->total / static_cast<double>(games);
    }
    io.out << out.dump() << '\n';
    return 0;
}

constexpr std::string_view kMiniGamesUsage =
    "usage: yatzy-cli minigames wheel|scratch|sevenup ...   (GAME --help for its options)\n"
    "Plays a mini-game's rules on a seed, one JSON object per line; the same seed gives the\n"
    "same lines.\n";

int RunMiniGames(std::span<const std::string_view> args, Io io) {
    if (args.empty()) {
        throw UsageError("minigames: missing game (wheel, scratch or sevenup)");
    }
    const std::string_view game = args[0];
    const auto rest = args.subspan(1);
    if (game == "wheel") {
        return RunWheel(rest, io);
    }
    if (game == "scratch") {
        return RunScratch(rest, io);
    }
    if (game == "sevenup") {
        return RunSevenUp(rest, io);
    }
    if (game == "--help" || game == "-h") {
        io.out << kMiniGamesUsage;
        return 0;
    }
    throw UsageError("minigames: unknown game '" + std::string(game) +
                     "' (wheel, scratch or sevenup)");
}

std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("YATZY_ASSETS_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return YATZY_SOURCE_ASSETS_DIR;
}

int Run(std::span<const std::string_view> args, Io io, std::ostream& err) {
    try {
        if (args.empty()) {
            throw UsageError("missing command");
        }
        const std::string_view command = args[0];
        const auto rest = args.subspan(1);
        if (command == "score") {
            return RunScore(rest, io);
        }
        if (command == "decide") {
            return RunDecide(rest, io);
        }
        if (command == "simulate") {
            return RunSimulate(rest, io);
        }
        if (command == "steer") {
            return RunSteer(rest, io);
        }
        if (command == "save") {
            return RunSave(rest, io, err);
        }
        if (command == "settle") {
            return RunSettle(rest, io);
        }
        if (command == "minigames") {
            return RunMiniGames(rest, io);
        }
        if (command == "optimal") {
            return RunOptimal(rest, io);
        }
        if (command == "--help" || command == "-h" || command == "help") {
            if (rest.empty()) {
                io.out << kUsage;
                return 0;
            }
            // "help decide" is "decide --help".
            const std::array<std::string_view, 2> asked{rest[0], "--help"};
            return Run(asked, io, err);
        }
        throw UsageError("unknown command '" + std::string(command) + "'");
    } catch (const UsageError& e) {
        err << "yatzy-cli: " << e.what() << '\n';
        if (std::string_view(e.what()).starts_with("missing command") ||
            std::string_view(e.what()).starts_with("unknown command")) {
            err << kUsage;
        }
        return 2;
    }
}

}  // namespace YatzyCli

// The designer's view of the steered rolls: `steer` answers what a roll of one position would
// be steered to, `simulate --versus` plays whole matches with both sides' rolls steered.

#include "BotTurn.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "CommandOptions.h"
#include "Commands.h"
#include "Input.h"
#include "core/bot/YatzyBot.h"
#include "core/dice/DiceCup.h"
#include "core/dice/DiceRoller.h"
#include "core/dice/SteerTargets.h"
#include "core/math/Random.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"

namespace YatzyCli {
namespace {

using Tesk::ScoreCategory;
using Tesk::SteerSettings;
using Tesk::YatzyType;
using Tesk::Save::Difficulty;
using Tesk::Save::PlayMode;

constexpr std::string_view kSteerUsage =
    "usage: yatzy-cli steer --variant yatzy|yahtzee --mode Solo|Multi --diff Easy|Normal|Hard\n"
    "                       --level L [--lucky] --side player|bot [--seed S] [--trials N]\n"
    "Reads one position per line, a JSON object with the keys (each at most once):\n"
    "  \"dice\"      the five dice before the roll, 1 to 6 (required)\n"
    "  \"locked\"    five booleans, the dice held (default none)\n"
    "  \"recorded\"  the categories already recorded on the rolling side's sheet\n"
    "and answers how that side's next roll would be steered, one JSON object per line:\n"
    "  \"Chance\"      the chance value a: the roll is steered with probability (a + 1) / 100\n"
    "                (null when every die is held: nothing is rolled)\n"
    "  \"Tickets\"     the lottery tickets of each target that can still be completed\n"
    "  \"Candidates\"  each such target's candidates, the values of the rolled dice in cup\n"
    "                order (with nothing held, one hand drawn from the seed)\n"
    "  \"Results\"     with --trials N: N steered-roll attempts from one source seeded with S,\n"
    "                counted by result (\"none\", or the five values after the roll)\n"
    "--level is the player's level, which steers the opponent's rolls too. Each line starts\n"
    "from the seed (default 1), so a line's answer does not depend on the lines before it.\n";

constexpr std::string_view kVersusUsage =
    "usage: yatzy-cli simulate --versus --variant yatzy|yahtzee --diff Easy|Normal|Hard\n"
    "                          --level L [--lucky] --games N [--seed S]\n"
    "Plays N matches against the computer, the opponent's bot playing both sides, the player\n"
    "side moving first; each side's rolls are steered as that side's would be at the\n"
    "difficulty and the player's level. Prints the player side's win, tie and loss rates,\n"
    "both sides' mean totals and matches per second. The same seed (default 1) gives the\n"
    "same matches.\n";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Require(const Options& options, std::string_view name, std::string_view what) {
    const auto text = options.Get(name);
    if (!text) {
        throw UsageError("missing " + std::string(name) + " " + std::string(what));
    }
    return *text;
}

PlayMode RequireMode(const Options& options) {
    const std::string text = Lower(Require(options, "--mode", "Solo|Multi"));
    if (text == "solo") {
        return PlayMode::Solo;
    }
    if (text == "multi") {
        return PlayMode::Multi;
    }
    throw UsageError("unknown mode '" + std::string(*options.Get("--mode")) + "' (Solo or Multi)");
}

Difficulty RequireDifficulty(const Options& options) {
    const std::string text = Lower(Require(options, "--diff", "Easy|Normal|Hard"));
    for (const auto& [name, diff] :
         {std::pair{"easy", Difficulty::Easy}, std::pair{"normal", Difficulty::Normal},
          std::pair{"hard", Difficulty::Hard}}) {
        if (text == name) {
            return diff;
        }
    }
    throw UsageError("unknown difficulty '" + std::string(*options.Get("--diff")) +
                     "' (Easy, Normal or Hard)");
}

std::string_view DifficultyName(Difficulty diff) {
    return diff == Difficulty::Easy ? "Easy" : diff == Difficulty::Normal ? "Normal" : "Hard";
}

int32_t RequireLevel(const Options& options) {
    const std::string_view text = Require(options, "--level", "L");
    const auto level = ParseNumber<int32_t>(text);
    if (!level || *level < 1) {
        throw UsageError("--level must be a whole number from 1, got '" + std::string(text) + "'");
    }
    return *level;
}

bool RequireIsBot(const Options& options) {
    const std::string text = Lower(Require(options, "--side", "player|bot"));
    if (text != "player" && text != "bot") {
        throw UsageError("unknown side '" + std::string(*options.Get("--side")) +
                         "' (player or bot)");
    }
    return text == "bot";
}

int64_t CountOption(std::string_view text, std::string_view name) {
    const auto n = ParseNumber<int64_t>(text);
    if (!n || *n < 1 || *n > 100'000'000) {
        throw UsageError(std::string(name) + " must be a whole number 1..100000000");
    }
    return *n;
}

void RefusePositional(const Options& options) {
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
}

struct SteerRequest {
    YatzyType type{};
    SteerSettings settings;
    int32_t level = 1;
    bool isBot = false;
    uint64_t seed = 1;
    int64_t trials = 0;
};

// A cup with no presentation, and the rolling side's sheet.
struct Position {
    Tesk::NullDiceCupView view;
    Tesk::DiceCup cup{view};
    Tesk::ScoreSheet sheet;

    explicit Position(YatzyType type) : sheet(type) {}
};

void ReadPosition(const std::string& line, Position& position) {
    const Json j = ParseJsonLine(line);
    RefuseUnknownKeys(j, {"dice", "locked", "recorded"});
    const Dice dice = ParseDiceKey(j);
    std::array<bool, 5> locked{};
    if (const auto field = j.find("locked"); field != j.end()) {
        if (!field->is_array() || field->size() != 5 ||
            !std::all_of(field->begin(), field->end(),
                         [](const Json& b) { return b.is_boolean(); })) {
            throw UsageError("\"locked\" must be an array of five booleans");
        }
        for (size_t i = 0; i < 5; ++i) {
            locked[i] = (*field)[i].get<bool>();
        }
    }
    for (const auto& [category, value] : ParseRecordedKey(j, position.sheet.Type())) {
        position.sheet.RecordScore(category, value);
    }
    for (size_t i = 0; i < 5; ++i) {
        position.cup.Die[i].Digit = dice[i];
        position.cup.Die[i].State = locked[i] ? Tesk::DiceState::Locked : Tesk::DiceState::Default;
    }
}

std::string SteerLine(const SteerRequest& request, const std::string& line) {
    Position position(request.type);
    ReadPosition(line, position);
    const int32_t rolled = position.cup.FreeDieCount();

    Json out = Json::object();
    out["Chance"] =
        rolled == 0
            ? Json(nullptr)
            : Json(Tesk::SteerChance(request.settings, request.level, rolled, request.isBot));
    Tesk::Random random(request.seed);
    Tesk::DiceRoller roller(random);
    const Tesk::CandidateTable& table = roller.BestScoreListValues(position.cup, 1, position.sheet);
    Json tickets = Json::object();
    Json candidates = Json::object();
    for (const Tesk::SteerTarget& target : Tesk::kSteerTargets) {
        if (table.Has(target.Category)) {
            const std::string name(Tesk::CategoryName(target.Category));
            tickets[name] = target.Tickets;
            candidates[name] = table.AllValues(target.Category);
        }
    }
    out["Tickets"] = std::move(tickets);
    out["Candidates"] = std::move(candidates);

    if (request.trials > 0) {
        Tesk::Random trialRandom(request.seed);
        Tesk::DiceRoller trialRoller(trialRandom);
        int64_t none = 0;
        std::map<std::string, int64_t> steered;
        for (int64_t i = 0; i < request.trials; ++i) {
            const auto values = trialRoller.HocusPocus(
                position.cup, 1, position.sheet, request.level, request.isBot, request.settings);
            if (!values) {
                ++none;
                continue;
            }
            std::string key;
            for (int32_t v : *values) {
                key += static_cast<char>('0' + v);
            }
            ++steered[key];
        }
        Json results = Json::object();
        results["none"] = none;
        for (const auto& [key, n] : steered) {
            results[key] = n;
        }
        out["Results"] = std::move(results);
    }
    return out.dump();
}

// One turn of one side: each roll steered as that side's would be, else fair.
void PlayTurn(Tesk::ScoreSheet& sheet, Tesk::DiceCup& cup, Tesk::YatzyBot& bot,
              Tesk::DiceRoller& roller, const SteerRequest& request, bool isBot) {
    PlayBotTurn(sheet, cup, bot, [&] {
        const auto steered =
            roller.HocusPocus(cup, 1, sheet, request.level, isBot, request.settings);
        return steered ? *steered : roller.RegularRoll();
    });
}

}  // namespace

int RunSteer(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(
        args, {"--variant", "--mode", "--diff", "--level", "--side", "--seed", "--trials"},
        {"--lucky"});
    if (options.help) {
        io.out << kSteerUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("steer reads its positions from standard input");
    }
    SteerRequest request;
    request.type = RequireVariant(options);
    request.settings.Mode = RequireMode(options);
    request.settings.Diff = RequireDifficulty(options);
    request.settings.Lucky = options.Has("--lucky");
    request.level = RequireLevel(options);
    request.isBot = RequireIsBot(options);
    request.seed = SeedOption(options);
    if (const auto trials = options.Get("--trials")) {
        request.trials = CountOption(*trials, "--trials");
    }
    ForEachLine(io.in, io.out, [&](const std::string& line) { return SteerLine(request, line); });
    return 0;
}

int RunSimulateVersus(std::span<const std::string_view> args, Io io) {
    const Options options = ParseOptions(
        args, {"--variant", "--diff", "--level", "--games", "--seed"}, {"--versus", "--lucky"});
    if (options.help) {
        io.out << kVersusUsage;
        return 0;
    }
    RefusePositional(options);
    SteerRequest request;
    request.type = RequireVariant(options);
    request.settings.Mode = PlayMode::Multi;
    request.settings.Diff = RequireDifficulty(options);
    request.settings.Lucky = options.Has("--lucky");
    request.level = RequireLevel(options);
    request.seed = SeedOption(options);
    const int64_t games = CountOption(Require(options, "--games", "N"), "--games");

    Tesk::Random random(request.seed);
    Tesk::DiceRoller roller(random);
    Tesk::YatzyBot bot(request.type);
    Tesk::NullDiceCupView view;
    Tesk::DiceCup playerCup(view);
    Tesk::DiceCup botCup(view);

    int64_t wins = 0;
    int64_t ties = 0;
    double playerSum = 0;
    double botSum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int64_t g = 0; g < games; ++g) {
        Tesk::ScoreSheet playerSheet(request.type);
        Tesk::ScoreSheet botSheet(request.type);
        while (!playerSheet.IsCompleted()) {
            PlayTurn(playerSheet, playerCup, bot, roller, request, false);
            PlayTurn(botSheet, botCup, bot, roller, request, true);
        }
        const int32_t player = playerSheet.GrandTotal();
        const int32_t opponent = botSheet.GrandTotal();
        wins += player > opponent ? 1 : 0;
        ties += player == opponent ? 1 : 0;
        playerSum += player;
        botSum += opponent;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto n = static_cast<double>(games);

    Json out = Json::object();
    out["variant"] = std::string(Tesk::VariantName(request.type));
    out["diff"] = std::string(DifficultyName(request.settings.Diff));
    out["level"] = request.level;
    out["lucky"] = request.settings.Lucky;
    out["games"] = games;
    out["seed"] = request.seed;
    out["winRate"] = static_cast<double>(wins) / n;
    out["tieRate"] = static_cast<double>(ties) / n;
    out["lossRate"] = static_cast<double>(games - wins - ties) / n;
    out["playerMean"] = playerSum / n;
    out["botMean"] = botSum / n;
    out["matchesPerSecond"] = seconds > 0 ? std::round(n / seconds) : 0.0;
    io.out << out.dump() << '\n';
    return 0;
}

}  // namespace YatzyCli

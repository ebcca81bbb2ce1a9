#include "CommandOptions.h"
#include "Commands.h"
#include "Input.h"
#include "OptimalPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/dice/DiceRoller.h"
#include "core/math/Random.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/util/DataPath.h"

namespace YatzyCli {
namespace {

using Tesk::OptimalRules;
using Tesk::ScoreCategory;
using Tesk::YatzyType;

constexpr std::string_view kOptimalUsage =
    "usage: yatzy-cli optimal --variant yatzy|yahtzee [--rules game|standard] [--data-dir D]\n"
    "       yatzy-cli optimal query --variant V [--rules R] [--data-dir D] < positions\n"
    "The expected final score of optimal solo play. The rules are the game's (default) or, for\n"
    "yahtzee, the American sheet's standard ones (35 at 63, 100 for every further Yahtzee while\n"
    "the Yahtzee entry holds 50, the joker rule). The table is solved on first use and kept in\n"
    "the data folder (--data-dir, else the game's own).\n"
    "'query' reads positions as 'decide' does (\"dice\", \"rollsLeft\", \"recorded\") and answers\n"
    "one line each, every choice valued as the expected final total with optimal play after it,\n"
    "best first:\n"
    "  {\"Best\":{...},\"Actions\":[{\"Hold\":[cup positions kept],\"Value\":v} or\n"
    "                            {\"Category\":name,\"Value\":v}, ...]}\n";

constexpr std::string_view kSimulateOptimalUsage =
    "usage: yatzy-cli simulate --optimal --variant yatzy|yahtzee --games N [--seed S]\n"
    "                          [--data-dir D]\n"
    "Plays N solo games with fair dice and optimal holds and categories under the game's rules\n"
    "and prints the same summary as 'simulate'. The same seed (default 1) gives the same games.\n";

double Rounded(double v) {
    return std::round(v * 1e4) / 1e4;
}

Json ActionJson(const Tesk::OptimalAction& a, double base) {
    Json out = Json::object();
    if (a.IsHold()) {
        Json held = Json::array();
        for (int32_t i = 0; i < 5; ++i) {
            if ((a.Hold >> i & 1u) != 0) {
                held.push_back(i);
            }
        }
        out["Hold"] = held;
    } else {
        out["Category"] = std::string(Tesk::CategoryName(a.Category));
    }
    out["Value"] = Rounded(base + a.Value);
    return out;
}

std::string QueryLine(const std::string& line, YatzyType type, Tesk::OptimalAdvisor& advisor) {
    const DecideInput input = ParseDecideLine(line, type);
    Tesk::ScoreSheet sheet(type);
    for (auto [c, v] : input.recorded) {
        // A value no dice score would be a sheet play never reaches, which the table lacks.
        if (!Tesk::IsScorable(type, c, v)) {
            throw UsageError("no five dice score " + std::to_string(v) + " in '" +
                             std::string(Tesk::CategoryName(c)) + "'");
        }
        sheet.RecordScore(c, v);
    }
    advisor.BeginTurn(Tesk::OptimalState::Of(sheet));
    const double base =
        sheet.UpperSectionTotal() + sheet.UpperSectionBonus() + sheet.LowerSectionTotal();
    const auto actions = advisor.Actions(input.dice, input.rollsLeft);
    Json out = Json::object();
    out["Best"] = ActionJson(actions.front(), base);
    Json list = Json::array();
    for (const Tesk::OptimalAction& a : actions) {
        list.push_back(ActionJson(a, base));
    }
    out["Actions"] = std::move(list);
    return out.dump();
}

struct OptimalOutcome {
    int32_t total = 0;
    bool upperBonus = false;
    bool yatzy = false;
};

// One solo game as the bot's are played, each choice the best the table knows.
OptimalOutcome PlayOptimalGame(YatzyType type, Tesk::OptimalAdvisor& advisor,
                               Tesk::DiceRoller& roller, Tesk::DiceCup& cup) {
    Tesk::ScoreSheet sheet(type);
    while (!sheet.IsCompleted()) {
        advisor.BeginTurn(Tesk::OptimalState::Of(sheet));
        for (Tesk::DiceUI& die : cup.Die) {
            die.State = Tesk::DiceState::Default;
        }
        cup.RollCount = 3;
        while (true) {
            --cup.RollCount;
            cup.Roll(roller.RegularRoll());
            cup.CancelPending();
            const Tesk::OptimalAction best = advisor.Actions(FacesOf(cup), cup.RollCount).front();
            if (best.IsHold()) {
                for (size_t i = 0; i < 5; ++i) {
                    cup.Die[i].State = (best.Hold >> i & 1u) != 0 ? Tesk::DiceState::Locked
                                                                  : Tesk::DiceState::Default;
                }
                continue;
            }
            Tesk::GrantExtraYatzyBonus(sheet, cup);
            sheet.RecordScore(best.Category, sheet.GetCategoryScore(best.Category, cup));
            break;
        }
    }
    return {sheet.GrandTotal(), sheet.UpperSectionBonus() > 0,
            sheet.GetRecordedScore(ScoreCategory::Yatzy) == 50};
}

}  // namespace

OptimalRules RulesOption(const Options& options, YatzyType type) {
    const auto text = options.Get("--rules");
    if (!text || *text == "game") {
        return OptimalRules::Game;
    }
    if (*text != "standard") {
        throw UsageError("unknown rules '" + std::string(*text) + "' (game or standard)");
    }
    if (type != YatzyType::Yahtzee) {
        throw UsageError("the standard rules are the American sheet's: use --variant yahtzee");
    }
    return OptimalRules::Standard;
}

Tesk::OptimalTable OptimalTableFor(const Options& options, YatzyType type, OptimalRules rules) {
    std::optional<std::filesystem::path> dir;
    if (const auto given = options.Get("--data-dir")) {
        if (given->empty()) {
            throw UsageError("--data-dir needs a folder, not an empty name");
        }
        dir = std::filesystem::path(*given);
    }
    return Tesk::OptimalTable::LoadOrSolve(Tesk::PersistentDataPath(dir), type, rules);
}

std::array<int32_t, 5> FacesOf(const Tesk::DiceCup& cup) {
    std::array<int32_t, 5> faces{};
    for (size_t i = 0; i < 5; ++i) {
        faces[i] = cup.Die[i].Digit;
    }
    return faces;
}

void LossMeter::Weigh(const Tesk::DiceCup& cup, const Tesk::Result& r) {
    const std::array<int32_t, 5> faces = FacesOf(cup);
    const double best = advisor.Actions(faces, cup.RollCount).front().Value;
    double chosen = 0;
    if (r.Type == Tesk::ResultType::Reroll && cup.RollCount > 0) {
        uint32_t hold = 0;
        for (int32_t index : r.KeepInfo->Indexes) {
            hold |= 1u << index;
        }
        chosen = advisor.HoldValue(faces, hold, cup.RollCount);
    } else {
        chosen = advisor.CategoryValue(faces, r.Category).value_or(0.0);
    }
    ++decisions;
    total += std::max(0.0, best - chosen);
}

int RunOptimal(std::span<const std::string_view> args, Io io) {
    const bool query = !args.empty() && args[0] == "query";
    const Options options =
        ParseOptions(query ? args.subspan(1) : args, {"--variant", "--rules", "--data-dir"});
    if (options.help) {
        io.out << kOptimalUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const YatzyType type = RequireVariant(options);
    const OptimalRules rules = RulesOption(options, type);
    const auto start = std::chrono::steady_clock::now();
    const Tesk::OptimalTable table = OptimalTableFor(options, type, rules);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (query) {
        Tesk::OptimalAdvisor advisor(table);
        ForEachLine(io.in, io.out,
                    [&](const std::string& line) { return QueryLine(line, type, advisor); });
        return 0;
    }
    Json out = Json::object();
    out["variant"] = std::string(Tesk::VariantName(type));
    out["rules"] = rules == OptimalRules::Game ? "game" : "standard";
    out["expectedScore"] = table.ExpectedScore();
    out["tableSeconds"] = Rounded(seconds);
    io.out << out.dump() << '\n';
    return 0;
}

int RunSimulateOptimal(std::span<const std::string_view> args, Io io) {
    const Options options =
        ParseOptions(args, {"--variant", "--games", "--seed", "--data-dir"}, {"--optimal"});
    if (options.help) {
        io.out << kSimulateOptimalUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const YatzyType type = RequireVariant(options);
    const int64_t games = RequireCount(options, "--games");
    const uint64_t seed = SeedOption(options);
    const Tesk::OptimalTable table = OptimalTableFor(options, type, OptimalRules::Game);

    Tesk::Random random(seed);
    Tesk::DiceRoller roller(random);
    Tesk::OptimalAdvisor advisor(table);
    Tesk::NullDiceCupView view;
    Tesk::DiceCup cup(view);
    SeasonTally tally;
    for (int64_t g = 0; g < games; ++g) {
        const OptimalOutcome o = PlayOptimalGame(type, advisor, roller, cup);
        tally.Add(o.total, o.upperBonus, o.yatzy);
    }
    Json out = Json::object();
    out["variant"] = std::string(Tesk::VariantName(type));
    out["policy"] = "optimal";
    out["games"] = games;
    out["seed"] = seed;
    tally.WriteTo(out, games);
    out["expectedScore"] = table.ExpectedScore();
    out["gamesPerSecond"] = tally.GamesPerSecond(games);
    io.out << out.dump() << '\n';
    return 0;
}

}  // namespace YatzyCli

// yatzy-cli settle: the payout of a match end for given totals, without any save.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommandOptions.h"
#include "Commands.h"
#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/match/Settlement.h"
#include "core/save/PlayerData.h"
#include "services/analytics/AnalyticsReporter.h"

namespace YatzyCli {
namespace {

using Json = nlohmann::ordered_json;
using Tesk::Save::PlayMode;
namespace Analytics = Tesk::Analytics;

constexpr std::string_view kSettleUsage =
    "usage: yatzy-cli settle --mode Solo|Multi --bet B --player P [--opponent O]\n"
    "                        [--target T --reward R] [--tutorial]\n"
    "The result of a match end for these totals as one JSON object: Winner (0 the player,\n"
    "1 the opponent or a missed target, -1 a tie), Scores, Target, Gold, Xp, Multiplier, and\n"
    "Events, what the settlement reports in order (the outcome, the progression and, when gold\n"
    "is paid, the income). A level-up depends on the player's record and is not listed.\n"
    "  --bet B        the stake, a whole number of gold\n"
    "  --player P     the player's grand total; --opponent O the computer's (Multi only)\n"
    "  --target T --reward R   a solo match's target score and gold multiplier (default 0)\n"
    "  --tutorial     the tutorial's match: always alone (--mode may be left out)\n"
    "Nothing is read or written: no save is touched.\n";

/// Collects what the settlement sends, as JSON objects in order.
class JsonEvents final : public Analytics::IAnalyticsSink {
public:
    Json Events = Json::array();

    void SendCustomEvent(std::string_view name, std::string_view param, std::string_view s,
                         double d, int32_t i) override {
        Json e{{"To", "primary"}, {"Kind", "custom"}, {"Name", name}};
        if (!param.empty()) {
            e["Params"] = Json::object();
            if (!s.empty()) {
                e["Params"][std::string(param)] = s;
            } else if (d != Analytics::kNoDouble) {
                e["Params"][std::string(param)] = d;
            } else {
                e["Params"][std::string(param)] = i;
            }
        }
        Events.push_back(std::move(e));
    }
    void SendCustomEventParam(std::string_view name, const Analytics::CustomParams& p) override {
        Json params = Json::object();
        for (size_t k = 0; k < p.EventParams.size() && k < p.ParamValueStrings.size(); ++k) {
            params[p.EventParams[k]] = p.ParamValueStrings[k];
        }
        Events.push_back(
            {{"To", "primary"}, {"Kind", "custom"}, {"Name", name}, {"Params", params}});
    }
    void SendMoneyEarnEvent(Analytics::ItemTypes item, Analytics::Currency c, double v) override {
        Money("earn", item, c, v);
    }
    void SendMoneySpendEvent(Analytics::ItemTypes item, Analytics::Currency c, double v) override {
        Money("spend", item, c, v);
    }
    void SendDesignEvent(std::string_view name, float value) override {
        Json e{{"To", "secondary"}, {"Kind", "design"}, {"Name", name}};
        if (value != -1.0f) {
            e["Value"] = value;
        }
        Events.push_back(std::move(e));
    }
    void SendDesignEvent(std::string_view name, const std::vector<std::string>& fields,
                         const std::vector<std::string>& values) override {
        Json params = Json::object();
        for (size_t k = 0; k < fields.size() && k < values.size(); ++k) {
            params[fields[k]] = values[k];
        }
        Events.push_back(
            {{"To", "secondary"}, {"Kind", "design"}, {"Name", name}, {"Params", params}});
    }
    void SendResourcesEvent(Analytics::ResourceFlow flow, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view id) override {
        Events.push_back({{"To", "secondary"},
                          {"Kind", "resource"},
                          {"Flow", flow == Analytics::ResourceFlow::Source ? "Source" : "Sink"},
                          {"Currency", currency},
                          {"Amount", amount},
                          {"ItemType", itemType},
                          {"Id", id}});
    }
    void SendProgressionEvent(std::string_view progression, std::string_view p1,
                              std::string_view p2, std::string_view p3, int32_t score) override {
        Json levels = Json::array();
        for (std::string_view level : {p1, p2, p3}) {
            if (!level.empty()) {
                levels.push_back(level);
            }
        }
        Json e{{"To", "secondary"},
               {"Kind", "progression"},
               {"Status", progression},
               {"Levels", levels}};
        if (score != -1) {
            e["Score"] = score;
        }
        Events.push_back(std::move(e));
    }
    // A settlement shows no advertisement.
    void SendAdImpressionEvent(std::string_view, std::string_view, std::string_view,
                               std::string_view, std::string_view, double) override {}

private:
    void Money(std::string_view kind, Analytics::ItemTypes item, Analytics::Currency c, double v) {
        Events.push_back({{"To", "primary"},
                          {"Kind", kind},
                          {"Item", Analytics::ItemTypeName(item)},
                          {"Currency", Analytics::CurrencyName(c)},
                          {"Value", v}});
    }
};

template <typename T>
T WholeOption(const Options& options, std::string_view name, T max, const char* what) {
    const auto text = options.Get(name);
    if (!text) {
        throw UsageError("missing " + std::string(name) + " N");
    }
    const auto value = ParseNumber<T>(*text);
    if (!value || *value < 0 || *value > max) {
        throw UsageError(std::string(name) + " must be " + what + ", not '" + std::string(*text) +
                         "'");
    }
    return *value;
}

float RewardOption(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0.0f || value > 1000.0f) {
        throw UsageError("--reward must be a multiplier from 0 to 1000, not '" + std::string(text) +
                         "'");
    }
    return value;
}

PlayMode ModeOption(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == "solo") {
        return PlayMode::Solo;
    }
    if (lower == "multi") {
        return PlayMode::Multi;
    }
    throw UsageError("--mode must be Solo or Multi, not '" + std::string(text) + "'");
}

/// A float in its shortest decimal form (1.1, not 1.100000023841858).
Json ShortestNumber(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, end, shortest);
    return shortest;
}

/// The totals and the stake the options give a match of `mode`.
Tesk::MatchTotals TotalsOption(const Options& options, PlayMode mode) {
    Tesk::MatchTotals totals;
    totals.Mode = mode;
    totals.Bet = Tesk::InfNumber(static_cast<double>(WholeOption<int64_t>(
        options, "--bet", 1'000'000'000'000'000, "a whole number of gold up to 10^18")));
    constexpr int32_t kMaxTotal = 100'000;
    totals.PlayerTotal = WholeOption<int32_t>(options, "--player", kMaxTotal, "a total 0..100000");
    if (mode == PlayMode::Multi) {
        totals.OpponentTotal =
            WholeOption<int32_t>(options, "--opponent", kMaxTotal, "a total 0..100000");
        if (options.Get("--target") || options.Get("--reward")) {
            throw UsageError("--target and --reward are for Solo matches");
        }
    } else {
        if (options.Get("--opponent")) {
            throw UsageError("--opponent is for Multi matches");
        }
        if (options.Get("--target").has_value() != options.Get("--reward").has_value()) {
            throw UsageError("--target and --reward go together");
        }
        if (options.Get("--target")) {
            totals.Target =
                WholeOption<int32_t>(options, "--target", kMaxTotal, "a score 0..100000");
            totals.Reward = RewardOption(*options.Get("--reward"));
        }
    }

    return totals;
}

}  // namespace

int RunSettle(std::span<const std::string_view> args, Io io) {
    // "--tutorial" is a switch; the other options all take a value.
    std::vector<std::string_view> rest;
    int tutorialFlags = 0;
    for (std::string_view a : args) {
        if (a == "--tutorial") {
            ++tutorialFlags;
        } else {
            rest.push_back(a);
        }
    }
    const Options options =
        ParseOptions(rest, {"--mode", "--bet", "--player", "--opponent", "--target", "--reward"});
    if (options.help) {
        io.out << kSettleUsage;
        return 0;
    }
    if (tutorialFlags > 1) {
        throw UsageError("option --tutorial is given twice");
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    const bool tutorial = tutorialFlags == 1;
    const auto modeText = options.Get("--mode");
    if (!modeText && !tutorial) {
        throw UsageError("missing --mode Solo|Multi");
    }
    const PlayMode mode = modeText ? ModeOption(*modeText) : PlayMode::Solo;
    if (tutorial && mode != PlayMode::Solo) {
        throw UsageError("the tutorial's match is a Solo match");
    }

    const Tesk::MatchTotals totals = TotalsOption(options, mode);
    const Tesk::Settlement settlement = Tesk::DecideSettlement(totals);
    JsonEvents events;
    {
        Tesk::Events::EventBus bus;
        const Analytics::AnalyticsReporter reporter(bus, events);
        Tesk::ReportOutcome(settlement, &bus);
        // A scratch record stands in for the player's: it shows the income events.
        Tesk::Save::PlayerData scratch;
        scratch.AttachEvents(&bus);
        Tesk::PayGold(settlement, scratch);
    }
    const Tesk::MatchResult& r = settlement.Result;
    Json out{{"Winner", r.Winner},
             {"Scores", r.Scores},
             {"Target", r.Target},
             {"Gold", r.Gold},
             {"Xp", r.Xp},
             {"Multiplier", ShortestNumber(r.Multiplier)},
             {"Events", events.Events}};
    io.out << out.dump() << '\n';
    return 0;
}

}  // namespace YatzyCli

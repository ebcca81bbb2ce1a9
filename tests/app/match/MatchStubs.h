#pragma once

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/match/GameController.h"
#include "core/dice/DiceRoller.h"
#include "core/math/Random.h"
#include "engine/time/Clock.h"

namespace Tesk::Testing {

/// What the views were asked to do, each with the game time it happened at.
class MatchJournal {
public:
    struct Entry {
        double Time;
        std::string What;
    };

    const Engine::Clock* Clock = nullptr;
    std::vector<Entry> Entries;

    void Add(std::string what) { Entries.push_back({Now(), std::move(what)}); }
    double Now() const { return Clock != nullptr ? Clock->Time() : 0.0; }

    /// The times of every entry that starts with `prefix`.
    std::vector<double> TimesOf(std::string_view prefix) const {
        std::vector<double> times;
        for (const Entry& e : Entries) {
            if (e.What.starts_with(prefix)) {
                times.push_back(e.Time);
            }
        }
        return times;
    }
    size_t Count(std::string_view prefix) const { return TimesOf(prefix).size(); }
    /// The first entry with `prefix` at or after `from`; NaN when there is none.
    double FirstAfter(std::string_view prefix, double from) const {
        for (const Entry& e : Entries) {
            if (e.Time >= from && e.What.starts_with(prefix)) {
                return e.Time;
            }
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
};

/// One side's dice: lock lights and buttons as state, rolls and light changes in the journal.
class StubCupView : public IDiceCupView {
public:
    StubCupView(MatchJournal& journal, int side) : _journal(journal), _side(side) {}

    std::array<bool, 5> Light{};
    std::array<bool, 5> Pressable{};
    std::array<bool, 5> Visible{};

    void RollBody(int index, int digit) override {
        _journal.Add(Name("body ") + std::to_string(index) + " " + std::to_string(digit));
    }
    void SetBodyVisible(int index, bool visible) override { Visible[Slot(index)] = visible; }
    void SetLockLight(int index, bool visible) override {
        if (Light[Slot(index)] != visible) {
            Light[Slot(index)] = visible;
            _journal.Add(Name("light ") + std::to_string(index) + (visible ? " on" : " off"));
        }
    }
    void StartHintGlow(int) override {}
    void StopHintGlow(int) override {}
    void SetButtonInteractable(int index, bool interactable) override {
        Pressable[Slot(index)] = interactable;
    }
    void PlaySound(DiceSound) override {}
    void PlayDiceRoll(int count) override {
        _journal.Add(Name("rolling ") + std::to_string(count));
    }

private:
    static size_t Slot(int index) { return static_cast<size_t>(index); }
    std::string Name(std::string_view what) const {
        return "cup" + std::to_string(_side) + "." + std::string(what);
    }
    MatchJournal& _journal;
    int _side;
};

class StubBodies : public App::IMatchDice {
public:
    explicit StubBodies(MatchJournal& journal) : _journal(journal) {}
    bool HasTextures = true;

    bool SetDiceTexture(int side, int32_t diceId) override {
        _journal.Add("dice.texture " + std::to_string(side) + " " + std::to_string(diceId));
        return HasTextures;
    }
    void SetDefaultDiceTexture(int side) override {
        _journal.Add("dice.default " + std::to_string(side));
    }
    void FlyToScore(int side, int index, Engine::Vec3, std::function<void()> arrived) override {
        _journal.Add("dice.fly " + std::to_string(side) + " " + std::to_string(index));
        if (arrived) {
            arrived();
        }
    }
    void SetCupShown(int side, bool shown) override {
        _journal.Add("dice.cup " + std::to_string(side) + (shown ? " shown" : " hidden"));
    }

private:
    MatchJournal& _journal;
};

/// The head-up display, with the roll button as a player would see it.
class StubHud : public App::IMatchHud {
public:
    explicit StubHud(MatchJournal& journal) : _journal(journal) {}

    static constexpr double kHidden = std::numeric_limits<double>::infinity();
    /// When the roll button shows (kHidden: not at all) and its label.
    double RollShowsAt = 0.0;
    int32_t RollLabel = 3;
    bool WatchEarn = false;
    std::array<int32_t, 2> Score{};
    std::array<int32_t, 2> Bonus{};
    int Turn = -1;

    bool RollButtonShown() const { return RollShowsAt <= _journal.Now(); }

    void SetPlayerTurn(int side) override {
        Turn = side;
        _journal.Add("hud.turn " + std::to_string(side));
    }
    void SetRollButton(int32_t roll, float time) override {
        _journal.Add("hud.roll " + std::to_string(roll) + " " + std::to_string(time));
        RollShowsAt = roll > 0 ? _journal.Now() + time : kHidden;
        RollLabel = roll;
    }
    void CancelButtonInvoke() override {
        if (RollShowsAt > _journal.Now()) {
            RollShowsAt = kHidden;
        }
    }
    /// The extra-roll face shows again after 1.5 s, offering 3.
    void SetWatchEarn(bool b) override {
        WatchEarn = b;
        _journal.Add(std::string("hud.watch ") + (b ? "on" : "off"));
        if (b) {
            RollShowsAt = _journal.Now() + 1.5;
            RollLabel = 3;
        }
    }
    void HideRollButton() override { RollShowsAt = kHidden; }
    void SetScoreText(int side, int32_t total) override {
        Score[static_cast<size_t>(side)] = total;
    }
    void SetYatzyBonusText(int side, int32_t bonus) override {
        Bonus[static_cast<size_t>(side)] = bonus;
        _journal.Add("hud.bonus " + std::to_string(side) + " " + std::to_string(bonus));
    }
    void StartRollButtonAnimation() override {}

private:
    MatchJournal& _journal;
};

class StubTable : public App::IScoreTable {
public:
    StubTable(MatchJournal& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}

    struct Record {
        int Side;
        ScoreCategory Category;
        int32_t Score;
    };
    bool Shown = false;
    std::array<bool, 2> Active{};
    std::vector<Record> Records;

    void SetShown(bool shown) override { Shown = shown; }
    void DisableAllScores() override { _journal.Add(_name + ".disableall"); }
    void DisableBot() override { _journal.Add(_name + ".disablebot"); }
    void SetScoresActive(int side, bool b) override { Active[static_cast<size_t>(side)] = b; }
    void FillTable(const ScoreSheet&, const DiceCup&, int side) override {
        _journal.Add(_name + ".fill " + std::to_string(side));
    }
    void RecordScore(int side, ScoreCategory category, int32_t score) override {
        Records.push_back({side, category, score});
        _journal.Add(_name + ".record " + std::to_string(side) + " " +
                     std::string(CategoryName(category)) + " " + std::to_string(score));
    }
    void SetUpperTotal(int, int32_t, int32_t) override {}
    Engine::Vec3 GetScorePos(ScoreCategory, int) const override { return {}; }
    void ShowLastMoveIndicator(ScoreCategory category) override {
        _journal.Add(_name + ".last " + std::string(CategoryName(category)));
    }
    void SetTableSolo() override { _journal.Add(_name + ".solo"); }
    void PlayScoreEffect(Engine::Vec3) override { _journal.Add(_name + ".effect"); }

private:
    MatchJournal& _journal;
    std::string _name;
};

class StubCelebration : public App::ICelebration {
public:
    explicit StubCelebration(MatchJournal& journal) : _journal(journal) {}
    void PlayYatzyAnim() override { _journal.Add("yatzy.anim"); }

private:
    MatchJournal& _journal;
};

class StubPanel : public App::IEndPanel {
public:
    explicit StubPanel(MatchJournal& journal) : _journal(journal) {}
    std::optional<MatchResult> Result;
    void ShowWinLose(const MatchResult& result) override {
        Result = result;
        _journal.Add("panel");
    }

private:
    MatchJournal& _journal;
};

class StubTutorial : public App::ITutorial {
public:
    bool Running = false;
    void SetTutorial() override {}
    bool IsTutorial() const override { return Running; }
};

/// Advertisements the test loads and pays by hand.
class StubAds : public IRewardedAds {
public:
    explicit StubAds(MatchJournal& journal) : _journal(journal) {}
    bool Loaded = false;
    std::function<void()> Pending;

    bool IsRewardedLoaded() const override { return Loaded; }
    void ShowRewarded(std::function<void()> callback) override {
        _journal.Add("ads.show");
        if (Loaded) {
            Pending = std::move(callback);
        }
    }
    /// The player watched to the end.
    void Reward() {
        auto callback = std::exchange(Pending, nullptr);
        if (callback) {
            callback();
        }
    }

private:
    MatchJournal& _journal;
};

/// Fair rolls, unless the test queued the values of a side's next rolls.
class ScriptedRolls : public App::IRollSource {
public:
    explicit ScriptedRolls(uint64_t seed) : _random(seed), _roller(_random) {}
    std::deque<std::array<int32_t, 5>> Player;
    std::deque<std::array<int32_t, 5>> Bot;

    std::optional<std::array<int32_t, 5>> HocusPocus(const DiceCup&, int32_t, const ScoreSheet&,
                                                     int32_t, bool isBot) override {
        auto& queue = isBot ? Bot : Player;
        if (queue.empty()) {
            return std::nullopt;
        }
        const auto values = queue.front();
        queue.pop_front();
        return values;
    }
    std::array<int32_t, 5> RegularRoll() override { return _roller.RegularRoll(); }

private:
    Random _random;
    DiceRoller _roller;
};

/// The stand-ins of every view a match needs, and what they journal to; `PlayerCup` is the
/// player's cup view (a test that watches the dice more closely brings its own).
template <typename PlayerCup = StubCupView>
struct StubMatchViews {
    MatchJournal journal;
    PlayerCup playerDice{journal, 0};
    StubCupView opponentDice{journal, 1};
    StubBodies bodies{journal};
    StubHud hud{journal};
    StubTable yatzyTable{journal, "yatzy"};
    StubTable yahtzeeTable{journal, "yahtzee"};
    StubCelebration celebration{journal};
    StubPanel panel{journal};
    StubTutorial tutorial;
    StubAds ads{journal};
    ScriptedRolls rolls{7};
    Random delays{42};

    App::GameController::Views Views() { return Views(playerDice, opponentDice, bodies); }
    /// The same stand-ins around other dice (the real cups, say).
    App::GameController::Views Views(IDiceCupView& player, IDiceCupView& opponent,
                                     App::IMatchDice& dice) {
        return {.PlayerDice = player,
                .OpponentDice = opponent,
                .Bodies = dice,
                .Hud = hud,
                .YatzyTable = yatzyTable,
                .YahtzeeTable = yahtzeeTable,
                .Celebration = celebration,
                .EndPanel = panel,
                .Tutorial = tutorial,
                .Ads = ads,
                .Rolls = rolls};
    }
};

}  // namespace Tesk::Testing

// A match cut short at any step and picked up from its saved state plays exactly as the match
// played through: the same rolls, the same choices on both sides, the same payout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/match/GameController.h"
#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/support/AppTesting.h"
#include "core/dice/DiceRoller.h"
#include "core/match/SavedMatch.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

using Save::PlayMode;
using namespace Testing;

constexpr float kFrame = 1.0f / 64.0f;

/// The match's rolls, each written down with what it was rolled on.
class LoggedRolls : public IRollSource {
public:
    explicit LoggedRolls(IRollSource& inner) : _inner(inner) {}
    std::vector<std::string> Log;

    std::optional<std::array<int32_t, 5>> HocusPocus(const DiceCup& cup, int32_t type,
                                                     const ScoreSheet& sheet, int32_t level,
                                                     bool isBot) override {
        auto values = _inner.HocusPocus(cup, type, sheet, level, isBot);
        Write(cup, sheet, isBot, values ? *values : std::array<int32_t, 5>{});
        return values;
    }
    std::array<int32_t, 5> RegularRoll() override {
        const auto values = _inner.RegularRoll();
        Log.back() += " fair " + Digits(values);
        return values;
    }

private:
    static std::string Digits(const std::array<int32_t, 5>& values) {
        std::string text;
        for (int32_t v : values) {
            text += std::to_string(v);
        }
        return text;
    }
    void Write(const DiceCup& cup, const ScoreSheet& sheet, bool isBot,
               const std::array<int32_t, 5>& values) {
        std::string locks;
        for (const DiceUI& die : cup.Die) {
            locks += die.IsLocked() ? 'L' : '-';
        }
        Log.push_back(std::string(isBot ? "bot " : "player ") +
                      std::to_string(sheet.FilledCategoryCount()) + " " + locks + " " +
                      std::to_string(cup.RollCount) + " -> " + Digits(values));
    }
    IRollSource& _inner;
};

/// Keeps the last state the match handed over, as its file's text.
class MemoryRecorder : public IMatchRecorder {
public:
    std::optional<std::string> Text;
    int Records = 0;
    int Ends = 0;
    void Record(const SavedMatch& match) override {
        Text = ToJson(match);
        ++Records;
    }
    void Ended() override {
        Text.reset();
        ++Ends;
    }
};

struct Case {
    const char* Name;
    PlayMode Mode;
    YatzyType Variant;
    int32_t StartingPlayer;
    bool Ads;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

/// What a match did, to compare.
struct Transcript {
    std::vector<std::string> Rolls;
    std::vector<std::string> Sheets;
    std::string Result;
    int32_t Gold = 0;
    int64_t Experience = 0;
    int64_t GamesPlayed = 0;
    int Resumes = 0;
    int ExtraRolls = 0;

    bool operator==(const Transcript& o) const {
        return Rolls == o.Rolls && Sheets == o.Sheets && Result == o.Result && Gold == o.Gold &&
               ExtraRolls == o.ExtraRolls && Experience == o.Experience &&
               GamesPlayed == o.GamesPlayed;
    }
};

/// One match from the play set-up to its payout, the player played by the computer's rules.
class MatchRun {
public:
    explicit MatchRun(const Case& c) : _case(c) {
        Save::GameData& game = _live.Store().GameData();
        game.PlayModeType = c.Mode;
        game.GameYatzyType = c.Variant;
        game.Bet = InfNumber(100);
        game.Score = 150;
        game.Reward = 2.0f;
        game.Diff = Save::Difficulty::Hard;
        game.StartingPlayer = c.StartingPlayer;
        game.SetOpponent("Ada", 3, false);
        _live.Store().PlayerData().ChangeGold(-game.Bet, Analytics::ItemTypes::EnterMatch);
        h.GetWorld().RegisterScene("Away", [](Engine::World&) {});
        h.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            MatchSettings settings;
            settings.Delays = &_delays;
            settings.Rolls = &_rollRandom;
            settings.Recorder = &_recorder;
            settings.Resume = _resume ? &*_resume : nullptr;
            world.CreateObject("GameController")
                .AddComponent<GameController>(ViewsOf(*_views), settings, &_live.Store());
        });
    }

    /// Plays to the end panel; with `resumeEachStep`, the match is ended after every step it
    /// saved and picked up from the saved text, its random sources scrambled in between.
    Transcript Play(bool resumeEachStep) {
        NewViews();
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
        Transcript t;
        int seen = 0;
        for (int frame = 0; frame < 200000 && !_views->panel.Result; ++frame) {
            Act();
            h.Step(kFrame);
            // A match picked up saves where it stands again: no step of its own.
            if (resumeEachStep && _recorder.Records != seen && _recorder.Text &&
                *_recorder.Text != _resumedFrom) {
                seen = _recorder.Records;
                _resumedFrom = *_recorder.Text;
                Resume(++t.Resumes);
                // As played through: no roll button to press while the opponent plays.
                if (C().State() == MatchState::OpponentTurn) {
                    EXPECT_FALSE(_views->hud.RollButtonShown()) << "resumed " << t.Resumes;
                }
            }
        }
        EXPECT_TRUE(_views->panel.Result.has_value()) << _case.Name;
        EXPECT_EQ(_recorder.Ends, 1);
        EXPECT_FALSE(_recorder.Text.has_value());
        GameController& c = C();
        t.Rolls = _logged.Log;
        t.ExtraRolls = _extraRolls;
        for (const ScoreSheet* sheet : {c.PlayerSheet.get(), c.OpponentSheet.get()}) {
            if (sheet == nullptr) {
                continue;
            }
            std::string line = "bonus " + std::to_string(sheet->Bonus);
            for (ScoreCategory category : CategoriesOf(_case.Variant)) {
                line += " " + std::to_string(sheet->GetRecordedScore(category));
            }
            t.Sheets.push_back(line);
        }
        if (_views->panel.Result) {
            const MatchResult& r = *_views->panel.Result;
            t.Result = std::to_string(r.Winner) + " " + std::to_string(r.Scores[0]) + ":" +
                       std::to_string(r.Scores[1]) + " gold " + std::to_string(r.Gold) + " xp " +
                       std::to_string(r.Xp);
        }
        t.Gold = InfNumber::ToInt(_live.Store().PlayerData().Gold);
        t.Experience = _live.Store().PlayerData().Experience;
        const auto& stats = _live.Store().StatsData();
        t.GamesPlayed = stats.SoloGameStats.GamesPlayed + stats.MultiplayerGameStats.GamesPlayed;
        return t;
    }

    /// Begins the match from `staked`, as a start after an end of the app while the match's
    /// screen loaded would.
    Transcript PlayFrom(const SavedMatch& staked, uint64_t scramble) {
        _rollRandom.Seed(scramble);
        _delays.Seed(scramble + 1);
        _resume = staked;
        return Play(false);
    }
    Save::SaveGame& Store() { return _live.Store(); }

    /// The player leaves once the opponent's turn is under way: nothing of the match is kept,
    /// and nothing saves it again while the scene lives on.
    void LeaveMidMatch() {
        NewViews();
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
        for (int frame = 0; frame < 2000 && C().State() != MatchState::OpponentTurn; ++frame) {
            Act();
            h.Step(kFrame);
        }
        ASSERT_EQ(C().State(), MatchState::OpponentTurn);
        ASSERT_TRUE(_recorder.Text.has_value());
        C().Forfeit();
        const int records = _recorder.Records;
        EXPECT_EQ(_recorder.Ends, 1);
        EXPECT_FALSE(_recorder.Text.has_value());
        h.Advance(20.0f, kFrame);
        EXPECT_EQ(_recorder.Records, records);
        EXPECT_FALSE(_views->panel.Result.has_value()) << "a forfeit is no settlement";
        EXPECT_EQ(InfNumber::ToInt(_live.Store().PlayerData().Gold), 4900);
    }

private:
    GameController& C() { return *h.GetWorld().FindObjectOfType<GameController>(); }
    StubTable& Table() {
        return _case.Variant == YatzyType::Yatzy ? _views->yatzyTable : _views->yahtzeeTable;
    }

    void NewViews() {
        _views = std::make_unique<StubMatchViews<>>();
        _views->journal.Clock = &h.GetEngine().GetTime();
        _views->ads.Loaded = _case.Ads;
    }

    GameController::Views ViewsOf(StubMatchViews<>& v) {
        return {.PlayerDice = v.playerDice,
                .OpponentDice = v.opponentDice,
                .Bodies = v.bodies,
                .Hud = v.hud,
                .YatzyTable = v.yatzyTable,
                .YahtzeeTable = v.yahtzeeTable,
                .Celebration = v.celebration,
                .EndPanel = v.panel,
                .Tutorial = v.tutorial,
                .Ads = v.ads,
                .Rolls = _logged};
    }

    // As a kill would: the match and its screens go, the random sources lose their state.
    void Resume(int count) {
        auto saved = ReadSavedMatch(*_recorder.Text);
        ASSERT_TRUE(saved) << saved.Error() << "\n" << *_recorder.Text;
        h.GetWorld().LoadScene("Away");
        h.Step(kFrame);
        ASSERT_EQ(h.GetWorld().FindObjectOfType<GameController>(), nullptr);
        _rollRandom.Seed(1000 + static_cast<uint64_t>(count));
        _delays.Seed(2000 + static_cast<uint64_t>(count));
        _resume = std::move(saved).Value();
        NewViews();
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
    }

    /// Locks exactly the dice at `hold`.
    bool Hold(const std::vector<int32_t>& hold) {
        bool changed = false;
        for (DiceUI& die : C().PlayerCup.Die) {
            const bool want = std::ranges::find(hold, die.Index) != hold.end();
            if (want != die.IsLocked() &&
                _views->playerDice.Pressable[static_cast<size_t>(die.Index)]) {
                die.OnDiceButton();
                changed = true;
            }
        }
        return changed;
    }

    // One action a frame at most, so that every hold is a step of its own.
    void Act() {
        GameController& c = C();
        if (c.State() == MatchState::WatchingAd) {
            _extraRolls += _views->ads.Pending ? 1 : 0;
            _views->ads.Reward();
            return;
        }
        if (c.State() != MatchState::PlayerTurn || c.PlayerCup.IsRolling()) {
            return;
        }
        const bool shown = _views->hud.RollButtonShown();
        if (!Table().Active[0]) {
            if (shown && c.PlayerCup.RollCount == 3) {
                c.RollPlayer();
            }
            return;
        }
        // Every other turn takes the extra roll on offer.
        if (c.PlayerCup.RollCount == 0 && c.WatchEarn == 3 &&
            c.PlayerSheet->FilledCategoryCount() % 2 == 0) {
            if (shown) {
                c.RollPlayer();
            }
            return;
        }
        const Result& r = _brain.Decide(*c.PlayerSheet, c.PlayerCup);
        if (r.Type == ResultType::Reroll && c.PlayerCup.RollCount > 0) {
            const std::vector<int32_t> hold = r.KeepInfo->Indexes;
            if (!Hold(hold) && shown) {
                c.RollPlayer();
            }
            return;
        }
        ScoreCard::OnScoreChosen().Emit(r.Category);
    }

    Case _case;
    Engine::Harness h;
    LiveStore _live;
    Random _rollRandom{77};
    Random _delays{42};
    DiceRoller _roller{_rollRandom};
    NoTutorial _noTutorial;
    SteeredRolls _steered{_roller, _noTutorial, &_live.Store()};
    LoggedRolls _logged{_steered};
    MemoryRecorder _recorder;
    YatzyBot _brain{_case.Variant};
    std::optional<SavedMatch> _resume;
    std::string _resumedFrom;
    int _extraRolls = 0;
    std::unique_ptr<StubMatchViews<>> _views;
};

class MatchResume : public ::testing::TestWithParam<Case> {};

TEST_P(MatchResume, ResumedAfterEveryStepPlaysAsTheMatchPlayedThrough) {
    const Transcript through = MatchRun(GetParam()).Play(false);
    const Transcript resumed = MatchRun(GetParam()).Play(true);
    EXPECT_EQ(through.GamesPlayed, 1);
    EXPECT_EQ(through.ExtraRolls > 0, GetParam().Ads);
    EXPECT_GE(resumed.Resumes, static_cast<int>(through.Rolls.size()));
    EXPECT_EQ(resumed.Rolls, through.Rolls);
    EXPECT_EQ(resumed.Sheets, through.Sheets);
    EXPECT_EQ(resumed.Result, through.Result);
    EXPECT_TRUE(resumed == through);
}

TEST(MatchResumeStaked, AMatchKeptAtItsStakeBeginsOnItsSourcesAndCountsOnce) {
    const Case multi{"Multi", PlayMode::Multi, YatzyType::Yatzy, 1, false};
    std::optional<SavedMatch> staked;
    std::vector<Transcript> plays;
    for (int i = 0; i < 2; ++i) {
        MatchRun run(multi);
        if (!staked) {
            Random seeds(123);
            staked = StakedMatch(run.Store().GameData(), run.Store().PlayerData(), seeds);
        }
        plays.push_back(run.PlayFrom(*staked, 500 + static_cast<uint64_t>(i)));
        EXPECT_EQ(plays.back().GamesPlayed, 1);
        EXPECT_FALSE(plays.back().Result.empty());
    }
    EXPECT_TRUE(plays[0] == plays[1])
        << "the kept sources, not the ones the screen was given, play the match";

    // Kept at a count of 0, the match's own count reached the disk before its begun state: it
    // is not counted again.
    staked->Played = 0;
    MatchRun counted(multi);
    counted.Store().StatsData().MultiplayerGameStats.GamesPlayed = 1;
    EXPECT_EQ(counted.PlayFrom(*staked, 700).GamesPlayed, 1);
    MatchRun uncounted(multi);
    EXPECT_EQ(uncounted.PlayFrom(*staked, 701).GamesPlayed, 1);
}

TEST(MatchLeave, LeavingForfeitsAndKeepsNothingToResume) {
    MatchRun(Case{"Multi", PlayMode::Multi, YatzyType::Yatzy, 0, false}).LeaveMidMatch();
}

INSTANTIATE_TEST_SUITE_P(Matches, MatchResume,
                         ::testing::Values(Case{"MultiYatzyOpponentFirst", PlayMode::Multi,
                                                YatzyType::Yatzy, 1, false},
                                           Case{"RoomsYahtzeeWithExtraRolls", PlayMode::Rooms,
                                                YatzyType::Yahtzee, 0, true},
                                           Case{"SoloYahtzeeWithExtraRolls", PlayMode::Solo,
                                                YatzyType::Yahtzee, 0, true}),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace Tesk::App

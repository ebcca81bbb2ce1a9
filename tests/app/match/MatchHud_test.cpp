#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/match/MatchHud.h"
#include "app/match/WinLosePanel.h"
#include "app/match/YatzyCelebration.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/bot/BotConfig.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/match/Settlement.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using Save::PlayMode;
namespace Colors = App::Theme::Colors;

constexpr float kStep = 0.125f;
constexpr const char* kRoll = "Canvas/Hud/RollButton";
constexpr const char* kCount = "Canvas/Hud/RollButton/Letters/CountBadge/Count";

/// A text as a failure shows it: a long one by its start and its length.
std::string Abridged(const std::string& text) {
    return text.size() <= 120 ? text
                              : text.substr(0, 120) + "... (" + std::to_string(text.size()) + ")";
}

class TutorialSwitch : public ITutorial {
public:
    bool Running = false;
    void SetTutorial() override {}
    bool IsTutorial() const override { return Running; }
};

/// The display, both end panels and the celebration on a canvas, over the shipped tables and
/// texts, with the records in memory.
class MatchHudTest : public ::testing::Test {
protected:
    MatchHudTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        auto tables =
            Configuration::LoadConfigs(std::filesystem::path(YATZY_SOURCE_ASSETS_DIR) / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
            Ctx.Context.Tables = Tables.get();
        }
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.Step(kStep);
        Game().Bet = InfNumber(100);
        Game().Reward = 1.5f;
    }

    Save::GameData& Game() { return Store.Store().GameData(); }
    Save::PlayerData& Player() { return Store.Store().PlayerData(); }

    MatchHud& Open(PlayMode mode) {
        Game().PlayModeType = mode;
        H.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            App::SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
            Solo = &BuildWinLosePanel(world, canvas, PlayMode::Solo, Tutorial, Ctx);
            Multi = &BuildWinLosePanel(world, canvas, PlayMode::Multi, Tutorial, Ctx);
            Hud = &BuildMatchHud(world, canvas, Tutorial, *Solo, *Multi, Ctx);
            // The match's own overlay stack, as the game scene sets it up.
            auto& overlays = canvas.AddComponent<App::OverlayStack>();
            overlays.Reorders = false;
            overlays.Fallback = [this] { Hud->BackWithNothingOpen(); };
            Hud->SetTableSolo = [this] { SoloLayout = true; };
            Hud->GetParts().RollButton->OnClick.AddListener([this] { ++Rolls; });
            Celebration = &BuildYatzyCelebration(world, canvas, &Store.Store());
        });
        H.LoadScene("2_Game");
        return *Hud;
    }
    Engine::GameObject& Get(const std::string& path) {
        Engine::GameObject* o = H.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Shown(const std::string& path) { return Get(path).ActiveInHierarchy(); }
    UI::Text& TextAt(const std::string& path) { return *Get(path).GetComponent<UI::Text>(); }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    std::unique_ptr<Configuration::Configs> Tables;
    TutorialSwitch Tutorial;
    int Rolls = 0;
    bool SoloLayout = false;
    MatchHud* Hud = nullptr;
    WinLosePanel* Solo = nullptr;
    WinLosePanel* Multi = nullptr;
    YatzyCelebration* Celebration = nullptr;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
};

TEST_F(MatchHudTest, RollButtonComesBackWithItsCountOnlyWhileRollsRemain) {
    MatchHud& hud = Open(PlayMode::Multi);
    hud.SetRollButton(2, 1.5f);
    EXPECT_FALSE(Shown(kRoll));
    H.Advance(1.375f, kStep);
    EXPECT_FALSE(Shown(kRoll));
    H.Advance(0.125f, kStep);
    EXPECT_TRUE(Shown(kRoll));
    EXPECT_EQ(H.TextOf(kCount), "2");
    EXPECT_TRUE(H.Tap(kRoll));
    EXPECT_EQ(Rolls, 1);

    // A pending return is dropped by the next call: the last roll never comes back.
    hud.SetRollButton(1, 1.5f);
    hud.SetRollButton(0, 1.5f);
    H.Advance(3.0f, kStep);
    EXPECT_FALSE(Shown(kRoll));
    hud.SetRollButton(1, 1.5f);
    hud.CancelButtonInvoke();
    H.Advance(3.0f, kStep);
    EXPECT_FALSE(Shown(kRoll));
}

TEST_F(MatchHudTest, ExtraRollFaceOffersThreeRollsAfterItsDelay) {
    MatchHud& hud = Open(PlayMode::Solo);
    hud.SetWatchEarn(true);
    EXPECT_FALSE(Shown(kRoll));
    EXPECT_TRUE(Get("Canvas/Hud/RollButton/WatchRoll").ActiveSelf());
    EXPECT_FALSE(Get("Canvas/Hud/RollButton/Letters").ActiveSelf());
    EXPECT_EQ(H.TextOf("Canvas/Hud/RollButton/WatchRoll/Label"), "Extra roll");
    H.Advance(1.5f, kStep);
    EXPECT_TRUE(Shown(kRoll));
    EXPECT_EQ(H.TextOf(kCount), "3");
    hud.SetWatchEarn(false);
    EXPECT_FALSE(Get("Canvas/Hud/RollButton/WatchRoll").ActiveSelf());
    EXPECT_TRUE(Get("Canvas/Hud/RollButton/Letters").ActiveSelf());
}

TEST_F(MatchHudTest, TurnColoursMarkTheSidePlaying) {
    MatchHud& hud = Open(PlayMode::Multi);
    const std::string p = "Canvas/Hud/MultiScore/Player";
    const std::string o = "Canvas/Hud/MultiScore/Opponent";
    hud.SetPlayerTurn(1);
    EXPECT_TRUE(Get(o + "Turn").ActiveSelf());
    EXPECT_FALSE(Get(p + "Turn").ActiveSelf());
    EXPECT_EQ(TextAt(o + "Name").Color, Colors::Opponent);
    EXPECT_EQ(TextAt(o + "Score").Color, Colors::Opponent);
    EXPECT_EQ(TextAt(p + "Name").Color, Colors::InkMuted);
    hud.SetPlayerTurn(0);
    EXPECT_TRUE(Get(p + "Turn").ActiveSelf());
    EXPECT_FALSE(Get(o + "Turn").ActiveSelf());
    EXPECT_EQ(TextAt(p + "Score").Color, Colors::Player);
    EXPECT_EQ(TextAt(o + "Score").Color, Colors::InkMuted);
}

TEST_F(MatchHudTest, ScoresAndBonusLabelsGoToTheActivePanel) {
    MatchHud& hud = Open(PlayMode::Multi);
    EXPECT_FALSE(Shown("Canvas/Hud/SoloScore"));
    EXPECT_TRUE(Shown("Canvas/Hud/MultiScore"));
    hud.SetScoreText(1, 187);
    hud.SetYatzyBonusText(0, 100);
    EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/OpponentScore"), "187");
    EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/PlayerYatzyBonus"), "+100");
    EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/OpponentYatzyBonus"), "");
    // What a win pays: twice the bet against the computer, whatever the last solo target's
    // multiplier (1.5 here) was.
    EXPECT_NE(H.TextOf("Canvas/Hud/MultiScore/Reward").find("200"), std::string::npos);
}

TEST_F(MatchHudTest, SoloMatchShowsOnePanelLaysTheTableOutForOneSideAndHidesChat) {
    Player().PlayerName = "Robin";
    Open(PlayMode::Solo);
    EXPECT_TRUE(Shown("Canvas/Hud/SoloScore"));
    EXPECT_FALSE(Shown("Canvas/Hud/MultiScore"));
    EXPECT_FALSE(Shown("Canvas/Hud/MultiScoreShadow")) << "a hidden panel's shadow dims the other";
    EXPECT_FALSE(Shown("Canvas/Hud/ChatButton"));
    EXPECT_TRUE(Shown("Canvas/Hud/HelpButton"));
    EXPECT_TRUE(SoloLayout);
    EXPECT_EQ(H.TextOf("Canvas/Hud/SoloScore/PlayerName"), "Robin");
    EXPECT_EQ(H.TextOf("Canvas/Hud/SoloScore/PlayerAvatar/Initial"), "R");
    // A solo win pays the target's multiplier times the bet.
    EXPECT_NE(H.TextOf("Canvas/Hud/SoloScore/Reward").find("150"), std::string::npos);
}

// A bet of 3e9 in the game record once ended the match's set-up with an uncaught exception.
// However the record came to hold it (the loaders refuse it, a script may set it), the match
// sets up and shows what a win pays.
TEST_F(MatchHudTest, BetsBeyondTheIntegerRangeStillSetTheMatchUp) {
    struct Case {
        PlayMode Mode;
        double Bet;
        const char* Reward;
    };
    for (const Case& c : {Case{PlayMode::Solo, 3e9, "4.5B"}, Case{PlayMode::Multi, 3e9, "6B"},
                          Case{PlayMode::Multi, 1e300, "2"}}) {
        Game().Bet = InfNumber(c.Bet);
        Open(c.Mode);
        const std::string panel = c.Mode == PlayMode::Solo ? "SoloScore" : "MultiScore";
        EXPECT_NE(H.TextOf("Canvas/Hud/" + panel + "/Reward").find(c.Reward), std::string::npos)
            << H.TextOf("Canvas/Hud/" + panel + "/Reward");
    }
}

TEST_F(MatchHudTest, EachVersusMatchDrawsAnOpponentWhoseNameAndAvatarShareAGender) {
    const auto& profiles = Tables->Profiles();
    for (int match = 0; match < 12; ++match) {
        Open(PlayMode::Multi);
        const Save::GameData& game = Game();
        ASSERT_TRUE(game.OpponentName.has_value());
        const auto names = game.OpponentMale ? BotConfig::MaleNames() : BotConfig::FemaleNames();
        EXPECT_NE(std::find(names.begin(), names.end(), *game.OpponentName), names.end());
        const auto& own = game.OpponentMale ? profiles.MaleSprites : profiles.FemaleSprites;
        EXPECT_LT(game.OpponentAvatarIndex,
                  static_cast<int32_t>(own.size() + profiles.GeneralSprites.size()));
        EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/OpponentName"), *game.OpponentName);
        EXPECT_EQ(Hud->ActiveScoreUI()->SlotAt(1).Avatar.Picture,
                  profiles.GetSpriteAtIndex(game.OpponentAvatarIndex, game.OpponentMale));
    }
}

TEST_F(MatchHudTest, AMatchPickedUpAgainKeepsTheOpponentItWasPlayedAgainst) {
    Game().SetOpponent("Ada", 3, false);
    Hud = nullptr;
    H.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
        App::SceneKit::MakeEventSystem(world);
        Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
        Solo = &BuildWinLosePanel(world, canvas, PlayMode::Solo, Tutorial, Ctx);
        Multi = &BuildWinLosePanel(world, canvas, PlayMode::Multi, Tutorial, Ctx);
        Hud = &BuildMatchHud(world, canvas, Tutorial, *Solo, *Multi, Ctx);
        Hud->KeepsOpponent = true;
    });
    Game().PlayModeType = PlayMode::Multi;
    H.LoadScene("2_Game");
    ASSERT_NE(Hud, nullptr);
    EXPECT_EQ(Game().OpponentName, "Ada");
    EXPECT_EQ(Game().OpponentAvatarIndex, 3);
    EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/OpponentName"), "Ada");
}

TEST_F(MatchHudTest, LeaveQuestionShowsTheBetAndTheBackButtonClosesIt) {
    Open(PlayMode::Multi);
    const std::string popup = "Canvas/LeavePopup";
    EXPECT_TRUE(H.Tap("Canvas/Hud/LeaveButton"));
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(H.TextOf(popup + "/Panel/Title"), "Warning");
    EXPECT_EQ(TextAt(popup + "/Panel/Explanation").String,
              "If you leave now, you will lose <color=#8A5000>100</color><sprite=0> amount of your "
              "bet. Do you want to leave?");
    // Staying is the main action; leaving, which costs the bet, wears the warning.
    struct Role {
        const char* button;
        const char* label;
        Engine::Color face, text;
    };
    for (const Role& r :
         {Role{"NegativeButton", "Stay", Theme::Colors::Action, Theme::Colors::OnAction},
          Role{"PositiveButton", "Leave", Theme::Colors::Warning, Theme::Colors::OnWarning}}) {
        const std::string button = popup + "/Panel/" + r.button;
        EXPECT_EQ(H.TextOf(button + "/Label"), r.label);
        EXPECT_EQ(H.Find(button)->GetComponent<UI::Image>()->Color, r.face) << r.label;
        EXPECT_EQ(TextAt(button + "/Label").Color, r.text) << r.label;
    }
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Shown(popup));
    // The back button asks again, and declining goes back to the match.
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_TRUE(Shown(popup));
    EXPECT_TRUE(H.Tap(popup + "/Panel/NegativeButton"));
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Shown(popup));
    EXPECT_FALSE(Player().TutorialCompleted);
    EXPECT_TRUE(Analytics.Lines.empty());
}

TEST_F(MatchHudTest, LeavingCountsTheTutorialDoneAndReportsIt) {
    Open(PlayMode::Solo);
    H.Tap("Canvas/Hud/LeaveButton");
    H.Advance(0.5f, kStep);
    EXPECT_TRUE(H.Tap("Canvas/LeavePopup/Panel/PositiveButton"));
    EXPECT_TRUE(Player().TutorialCompleted);
    EXPECT_EQ(Analytics.Lines,
              (std::vector<std::string>{"custom game_leave", "design GameLeave -1"}));
}

TEST_F(MatchHudTest, TutorialMatchHasNoWayOutHelpSoundOrChat) {
    Tutorial.Running = true;
    Open(PlayMode::Solo);
    for (const char* button : {"LeaveButton", "HelpButton", "SoundButton", "ChatButton"}) {
        EXPECT_FALSE(Shown(std::string("Canvas/Hud/") + button)) << button;
    }
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Shown("Canvas/LeavePopup"));
}

TEST_F(MatchHudTest, SoundButtonSwitchesBothOffThenOnlySoundEffectsOn) {
    struct Case {
        bool music, sounds;
        bool musicAfter, soundsAfter;
        const char* icon;
    };
    const Case cases[] = {{true, false, false, false, SoundButton::kOff},
                          {true, true, false, false, SoundButton::kOff},
                          {false, true, false, false, SoundButton::kOff},
                          {false, false, false, true, SoundButton::kOn}};
    for (const Case& c : cases) {
        Store.Settings().IsMusicOn = c.music;
        Store.Settings().IsSoundsOn = c.sounds;
        Open(PlayMode::Multi);
        EXPECT_TRUE(H.Tap("Canvas/Hud/SoundButton"));
        EXPECT_EQ(Store.Settings().IsMusicOn, c.musicAfter);
        EXPECT_EQ(Store.Settings().IsSoundsOn, c.soundsAfter);
        EXPECT_EQ(Get("Canvas/Hud/SoundButton/Icon").GetComponent<UI::Image>()->Sprite, c.icon);
    }
}

TEST_F(MatchHudTest, AttentionRoutineShakesEachLetterInTurnWhileTheButtonShows) {
    MatchHud& hud = Open(PlayMode::Multi);
    const auto& letters = hud.GetParts().RollLetters;
    ASSERT_EQ(letters.size(), 4u);  // "Roll"
    auto moved = [&](size_t i) {
        return letters[i]->GetTransform().LocalPosition != Engine::Vec3(0.0f);
    };
    H.Advance(1.875f, kStep);
    EXPECT_FALSE(moved(0));
    H.Advance(0.125f + 0.0625f, 0.0625f);
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    EXPECT_EQ(letters[0]->GetTransform().LocalPosition.x, 0.0f) << "only up and down";
    H.Advance(0.25f, 0.0625f);  // 2.3 s: the second letter's turn
    EXPECT_FALSE(moved(0));
    EXPECT_TRUE(moved(1));
    // A hidden button ends the routine.
    hud.HideRollButton();
    H.Advance(6.0f, kStep);
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_FALSE(moved(i)) << i;
    }
}

TEST_F(MatchHudTest, HintTiltsTheRollButtonBothWaysAndBack) {
    MatchHud& hud = Open(PlayMode::Multi);
    hud.HintRoll();
    const Engine::Transform& t = Get(kRoll).GetTransform();
    auto angle = [&t] { return std::fmod(t.LocalEulerAngles().z + 180.0f, 360.0f) - 180.0f; };
    H.Advance(0.2f, 0.05f);
    EXPECT_NEAR(angle(), -MatchHud::kTiltAngle, 0.01f);
    H.Advance(0.2f, 0.05f);
    EXPECT_NEAR(angle(), MatchHud::kTiltAngle, 0.01f);
    H.Advance(0.25f, 0.05f);
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
}

struct EndCase {
    const char* name;
    bool tutorial;
    MatchTotals totals;   // settled as the match settles them
    const char* outcome;  // the one of WinText, LoseText, TieText shown
    const char* gold;     // the change, the stake counted, after the coin
    const char* detail;   // what was paid and staked
    const char* xp;
};

MatchResult Result(int32_t winner, int32_t player, int32_t opponent, int32_t target, int64_t gold,
                   int32_t xp, float multiplier) {
    MatchResult r;
    r.Winner = winner;
    r.Scores = {player, opponent};
    r.Target = target;
    r.Gold = gold;
    r.Xp = xp;
    r.Multiplier = multiplier;
    return r;
}

TEST_F(MatchHudTest, LongStoredNamesShowTheirFirstTwentyFourCharactersOnOneLine) {
    const std::string stored = "Ötü" + std::string(100000, 'x');
    const std::string shown = "Ötü" + std::string(21, 'x');
    // A name keeps to one line of its box: the start of its first 24 characters, and an
    // ellipsis where the box cannot hold them all.
    auto onOneLine = [this](const std::string& path, const std::string& first24) {
        const std::string text = Abridged(H.TextOf(path));
        const std::string ellipsis = "\u2026";
        EXPECT_TRUE(text == first24 ||
                    (text.ends_with(ellipsis) &&
                     first24.starts_with(text.substr(0, text.size() - ellipsis.size()))))
            << path << ": " << text;
        const auto& label = *H.Find(path)->GetComponent<UI::Text>();
        EXPECT_LE(label.PreferredSize().x,
                  H.Find(path)->GetComponent<UI::RectTransform>()->LocalRect().Size.x)
            << path;
    };
    Player().PlayerName = stored;
    Open(PlayMode::Multi);
    onOneLine("Canvas/Hud/MultiScore/PlayerName", shown);
    EXPECT_EQ(H.TextOf("Canvas/Hud/MultiScore/PlayerAvatar/Initial"), "Ö");

    Game().OpponentName = "Şule" + std::string(100000, 'y');
    Hud->ShowWinLose(Result(0, 260, 210, 0, 200, 20, 0));
    H.Advance(0.5f, kStep);
    onOneLine("Canvas/WinLoseMulti/Panel/PlayerName", shown);
    onOneLine("Canvas/WinLoseMulti/Panel/OpponentName", "Şule" + std::string(20, 'y'));
    EXPECT_TRUE(Player().PlayerName == stored) << "the record keeps the whole name";
}

class EndPanelTest : public MatchHudTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndPanelTest, ShowsTheOutcomeTheGoldNetOfTheStakeAndTheModesColumns) {
    const EndCase& c = GetParam();
    Tutorial.Running = c.tutorial;
    Game().GameYatzyType = YatzyType::Yatzy;
    const PlayMode mode = c.totals.Mode;
    MatchHud& hud = Open(mode);
    const MatchResult result = DecideSettlement(c.totals).Result;
    hud.ShowWinLose(result);
    H.Advance(0.5f, kStep);
    const bool versus = mode == PlayMode::Multi;
    const std::string panel = versus ? "Canvas/WinLoseMulti" : "Canvas/WinLoseSolo";
    EXPECT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(versus ? "Canvas/WinLoseSolo" : "Canvas/WinLoseMulti"));
    for (const char* o : {"WinText", "LoseText", "TieText"}) {
        EXPECT_EQ(Shown(panel + "/Panel/" + o), std::string(o) == c.outcome) << o;
    }
    const bool win = std::string(c.outcome) == "WinText";
    EXPECT_EQ(Shown(panel + "/Panel/Congrats"), win);
    // Rays for a win alone; a loss or a tie gets its calm line instead.
    EXPECT_EQ(Shown(panel + "/Panel/Light"), win);
    EXPECT_EQ(Shown(panel + "/Panel/Note"), !win);
    EXPECT_EQ(H.TextOf(panel + "/Panel/PlayerScore"), std::to_string(result.Scores[0]));
    EXPECT_EQ(H.TextOf(panel + "/Panel/GoldBox/Value"), c.gold);
    EXPECT_EQ(H.TextOf(panel + "/Panel/GoldBox/Detail"), c.detail);
    EXPECT_EQ(H.TextOf(panel + "/Panel/XpBox/Value"), c.xp);
    if (versus) {
        EXPECT_EQ(H.TextOf(panel + "/Panel/OpponentScore"), std::to_string(result.Scores[1]));
        EXPECT_EQ(H.Find(panel + "/Panel/TargetBox"), nullptr);
    } else {
        EXPECT_EQ(H.Find(panel + "/Panel/OpponentScore"), nullptr);
        EXPECT_EQ(H.TextOf(panel + "/Panel/TargetBox/Value"), std::to_string(result.Target));
    }
    if (c.tutorial) {
        EXPECT_FALSE(Shown(panel + "/Panel/GoldBox"));
        EXPECT_FALSE(Shown(panel + "/Panel/TargetBox"));
        EXPECT_FALSE(Shown(panel + "/Panel/MultiplierBox"));
        EXPECT_FALSE(Shown(panel + "/Panel/NewGameButton"));
        EXPECT_EQ(Get(panel + "/Panel/XpBox").GetComponent<UI::RectTransform>()->AnchoredPosition.x,
                  0.0f);
    } else {
        EXPECT_TRUE(Shown(panel + "/Panel/GoldBox"));
        EXPECT_TRUE(Shown(panel + "/Panel/NewGameButton"));
    }
    EXPECT_TRUE(Shown(panel + "/Panel/MenuButton"));
    const std::string success = result.Winner == 0 ? "win" : result.Winner == 1 ? "lose" : "tie";
    const std::string line =
        "custom game_start play_mode=" + std::string(versus ? "Multi" : "Solo") +
        " game_mode=Yatzy success=" + success;
    EXPECT_NE(std::find(Analytics.Lines.begin(), Analytics.Lines.end(), line),
              Analytics.Lines.end())
        << ::testing::PrintToString(Analytics.Lines);
    // Nothing in the match answers the back button once it has ended.
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Shown("Canvas/LeavePopup"));
}

INSTANTIATE_TEST_SUITE_P(
    Results, EndPanelTest,
    // A versus win pays twice the bet, so it is up by the bet; a tie gives the bet back.
    ::testing::Values(EndCase{"VersusWin",
                              false,
                              {PlayMode::Multi, 260, 210, InfNumber(100)},
                              "WinText",
                              " +100",
                              "Won 200 \u00b7 bet 100",
                              "+20"},
                      EndCase{"VersusBigWin",
                              false,
                              {PlayMode::Multi, 260, 210, InfNumber(25000)},
                              "WinText",
                              " +25K",
                              "Won 50K \u00b7 bet 25K",
                              "+20"},
                      EndCase{"VersusLoss",
                              false,
                              {PlayMode::Multi, 150, 210, InfNumber(100)},
                              "LoseText",
                              " \u2212100",
                              "Bet 100 lost",
                              "+5"},
                      EndCase{"VersusTie",
                              false,
                              {PlayMode::Multi, 250, 250, InfNumber(100)},
                              "TieText",
                              " \u00b10",
                              "Bet 100 returned",
                              "+10"},
                      EndCase{"SoloWin",
                              false,
                              {PlayMode::Solo, 200, 0, InfNumber(100), 200, 1.5f},
                              "WinText",
                              " +50",
                              "Won 150 \u00b7 bet 100",
                              "+10"},
                      EndCase{"SoloLoss",
                              false,
                              {PlayMode::Solo, 199, 0, InfNumber(100), 200, 1.5f},
                              "LoseText",
                              " \u2212100",
                              "Bet 100 lost",
                              "+5"},
                      EndCase{"Tutorial",
                              true,
                              {PlayMode::Solo, 120, 0, InfNumber(0), 0, 0.0f},
                              "WinText",
                              " \u00b10",
                              "",
                              "+10"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MatchHudTest, SoloPanelShowsTheMultiplierInItsShortestForm) {
    Open(PlayMode::Solo).ShowWinLose(Result(0, 230, 0, 200, 150, 10, 1.5f));
    EXPECT_EQ(H.TextOf("Canvas/WinLoseSolo/Panel/MultiplierBox/Value"), "x1.5");
    Open(PlayMode::Solo).ShowWinLose(Result(0, 230, 0, 200, 200, 10, 2.0f));
    EXPECT_EQ(H.TextOf("Canvas/WinLoseSolo/Panel/MultiplierBox/Value"), "x2");
}

TEST_F(MatchHudTest, EndPanelButtonsReportWhereThePlayerGoes) {
    struct Case {
        const char* button;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"MenuButton", {"custom menu_clicked", "design Menu_Clicked -1"}},
        // Play again takes the stake as the play set-up does, with the same events.
        {"NewGameButton",
         {"custom new_game_clicked", "design NewGame_Clicked -1", "spend EnterMatch Gold 100",
          "sink Gold 100 General Gold",
          "custom game_start play_mode=Multi game_mode=Yahtzee room_id=0 bet_amount=100",
          "design GameStart play_mode=Multi game_mode=Yahtzee room_id=0 bet_amount=100"}}};
    for (const Case& c : cases) {
        Open(PlayMode::Multi).ShowWinLose(Result(1, 150, 210, 0, 0, 5, 0));
        H.Advance(0.5f, kStep);
        Analytics.Lines.clear();
        EXPECT_TRUE(H.Tap(std::string("Canvas/WinLoseMulti/Panel/") + c.button)) << c.button;
        EXPECT_EQ(Analytics.Lines, c.lines);
    }
}

TEST_F(MatchHudTest, WinTextBobsAndTheLightBreathesAndTurns) {
    Open(PlayMode::Multi).ShowWinLose(Result(0, 260, 210, 0, 200, 20, 0));
    const Engine::Transform& win = Get("Canvas/WinLoseMulti/Panel/WinText").GetTransform();
    const Engine::GameObject& light = Get("Canvas/WinLoseMulti/Panel/Light");
    H.Advance(0.5f, kStep);
    EXPECT_NEAR(win.LocalPosition.y, -WinLosePanel::kWinBob, 0.01f);
    EXPECT_NEAR(light.GetComponent<UI::Image>()->Color.a, 0.33f, 0.01f);
    H.Advance(0.5f, kStep);
    EXPECT_NEAR(win.LocalPosition.y, 0.0f, 0.01f);
    EXPECT_NEAR(light.GetComponent<UI::Image>()->Color.a, 0.55f, 0.01f);
    // A steady 20 degrees a second.
    H.Advance(1.0f, kStep);
    EXPECT_NEAR(light.GetTransform().LocalEulerAngles().z, 40.0f, 0.5f);
}

TEST_F(MatchHudTest, CelebrationPlaysItsClipThenShrinksAwayWithoutTakingTouches) {
    Open(PlayMode::Multi);
    const Engine::AnimationClip clip = YatzyCelebration::MakeClip();
    EXPECT_EQ(Engine::CheckClip(clip), "");
    EXPECT_EQ(clip.Name, "animation");
    EXPECT_FLOAT_EQ(clip.Duration(), 3.333f);

    Game().GameYatzyType = YatzyType::Yatzy;
    Celebration->PlayYatzyAnim();
    H.Step(kStep);
    EXPECT_TRUE(Shown("Canvas/YatzyCelebration"));
    EXPECT_EQ(H.TextOf("Canvas/YatzyCelebration/Word"), "Yatzy");
    // The roll button under it still takes the player's tap.
    EXPECT_TRUE(H.Tap(kRoll));
    EXPECT_EQ(Rolls, 1);
    H.Advance(3.125f, kStep);
    EXPECT_TRUE(Shown("Canvas/YatzyCelebration"));
    EXPECT_FLOAT_EQ(Get("Canvas/YatzyCelebration").GetTransform().LocalScale.x, 1.0f);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Shown("Canvas/YatzyCelebration"));
    // The roll keeps its variant's name.
    Game().GameYatzyType = YatzyType::Yahtzee;
    Celebration->PlayYatzyAnim();
    H.Step(kStep);
    EXPECT_EQ(H.TextOf("Canvas/YatzyCelebration/Word"), "Yahtzee");
}

}  // namespace
}  // namespace Tesk::App

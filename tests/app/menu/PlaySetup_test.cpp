#include "app/menu/PlaySetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/MainMenu.h"
#include "app/menu/MenuParts.h"
#include "app/menu/References.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "core/config/Configs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using App::BetSlider;
using App::DifficultyButton;
using App::PlayPopup;
using App::References;
using Save::Difficulty;

constexpr const char* kSolo = "Canvas/Popups/SoloPlayPopup";
constexpr const char* kMulti = "Canvas/Popups/MultiPlayPopup";
constexpr const char* kRooms = "Canvas/Popups/Rooms";
constexpr const char* kList = "Canvas/Popups/Rooms/Panel/List/Content";

Configuration::Room MakeRoom(int32_t id, int32_t unlock, int64_t min, int64_t max, int64_t step) {
    Configuration::Room room;
    room.Name = "Room " + std::to_string(id);
    room.RoomId = id;
    room.MenuSprite = "rooms/table_" + std::to_string(id);
    room.UnlockLevel = unlock;
    room.MinBet = min;
    room.MaxBet = max;
    room.BetStep = step;
    return room;
}

/// Three rooms (bets from 100, 1000 and 10000; open from levels 1, 5 and 8) and two target
/// tables of four entries.
Configuration::ConfigTables Tables() {
    Configuration::ConfigTables tables;
    auto& rooms = tables.RoomTable;
    rooms.Rooms = {MakeRoom(0, 1, 100, 1000, 100), MakeRoom(1, 5, 1000, 5000, 1000),
                   MakeRoom(2, 8, 10000, 50000, 10000)};
    rooms.YaztyScoreRewad = {{160, 1.1f}, {180, 1.3f}, {200, 1.7f}, {220, 2.2f}};
    rooms.AmericanScoreReward = {{175, 1.1f}, {195, 1.3f}, {210, 1.5f}, {225, 2.5f}};
    return tables;
}

/// The menu's play set-up on its own: References, the three popups and a no-gold popup
/// stand-in, over the shipped texts, with the records in memory and sounds recorded.
class PlaySetupTest : public ::testing::Test {
protected:
    PlaySetupTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        Ctx.NewRun();
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld().RegisterScene("0_SplashScreen", [](Engine::World&) {});
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            world.CreateObject("Sound").AddComponent<SoundManager>(
                SoundManager::ClipCounts{3, 3, 3, 3}, &Store.Store());
            App::MenuLayout layout = App::LayOutMenu(world, Ctx);
            Refs = layout.References;
            App::BuildPlaySetup(world, layout);
            Engine::GameObject& noGold =
                App::SceneKit::MakeStretched(world, *layout.Canvas, "NoGold");
            Refs->_noGold = &noGold.AddComponent<App::NoGoldPopup>(
                App::Popup::Parts{}, Ctx.Context.Store, Ctx.Context.Tables);
            noGold.SetActive(false);
        });
        Player().Gold = InfNumber(5000.0);
        H.LoadScene("1_Menu");
        Effects().clear();
    }

    Save::GameData& Game() { return Store.Store().GameData(); }
    Save::PlayerData& Player() { return Store.Store().PlayerData(); }
    std::vector<std::string>& Effects() { return Testing::AudioOf(H).Effects; }
    Engine::GameObject& Get(const std::string& path) {
        Engine::GameObject* o = H.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <typename T>
    T& At(const std::string& path) {
        return *Get(path).GetComponent<T>();
    }
    UI::Slider& BetSliderOf(const std::string& popup) {
        return At<UI::Slider>(popup + "/Panel/BetSlider/Slider");
    }
    UI::Text& BetText(const std::string& popup) {
        return At<UI::Text>(popup + "/Panel/BetSlider/Bet");
    }
    PlayPopup& Open(PlayPopup* popup, int32_t room) {
        popup->OpenPopup(room);
        H.Advance(0.5f);
        return *popup;
    }
    bool SceneChangeAsked() { return Ctx.Router().Target() == App::SceneId::Game; }
    /// The menu built again over `tables` (none when null): its parts keep the tables they are
    /// built with.
    void BuildWith(Configuration::Configs* tables) {
        Ctx.Context.Tables = tables;
        H.LoadScene("1_Menu");
    }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    Configuration::Configs Configs{Tables()};
    References* Refs = nullptr;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store(), &Configs};
};

TEST_F(PlaySetupTest, RoomChoiceIsTheHighestReachedAndAffordable) {
    struct Case {
        int32_t level;
        double gold;
        int32_t room;
    } cases[] = {
        {1, 150, 0},    // a beginner
        {5, 1000, 1},   // just enough of both
        {5, 999, 0},    // the level without the gold
        {4, 50000, 0},  // the gold without the level
        {9, 20000, 2},  // the top room
        {9, 9999, 1},   // the best room short of the top one's minimum
        {1, 50, 0},     // cannot pay even room 0: still room 0
    };
    for (const Case& c : cases) {
        Player().Level = c.level;
        Player().Gold = InfNumber(c.gold);
        Game().RoomId = 2;
        Refs->_soloPlayPopup->GetCorrectRoomId();
        EXPECT_EQ(Game().RoomId, c.room) << "level " << c.level << ", gold " << c.gold;
    }

    // A room passed in is taken as it is; -1 chooses.
    Player().Level = 9;
    Player().Gold = InfNumber(20000.0);
    Open(Refs->_multiPlayPopup, 1);
    EXPECT_EQ(Game().RoomId, 1);
    EXPECT_EQ(BetText(kMulti).Plain(), " 1K");
    Refs->_multiPlayPopup->Exit();
    H.Advance(0.5f);
    Open(Refs->_soloPlayPopup, -1);
    EXPECT_EQ(Game().RoomId, 2);
    EXPECT_EQ(Game().Bet, InfNumber(10000.0));
}

TEST_F(PlaySetupTest, BetSliderRunsInRoomStepsWithCoinSoundsAfterTheFirstMove) {
    Game().Dirty = false;
    Open(Refs->_multiPlayPopup, 0);
    UI::Slider& slider = BetSliderOf(kMulti);
    EXPECT_EQ(slider.MinValue(), 1.0f);
    EXPECT_EQ(slider.MaxValue(), 10.0f);
    EXPECT_EQ(slider.Value(), 1.0f);
    EXPECT_EQ(Game().Bet, InfNumber(100.0));
    EXPECT_EQ(BetText(kMulti).String, "<sprite=0> 100");
    EXPECT_FALSE(Game().Dirty) << "setting the slider up is not a change of the player's";
    Effects().clear();

    struct Step {
        float value;
        double bet;
        std::vector<std::string> sounds;
    } steps[] = {
        {2, 200, {}},             // the first change after showing: no sound
        {3, 300, {"_coinUp"}},    // 2 steps to 3
        {2, 200, {"_coinDown"}},  // and back
        {40, 1000, {"_coinUp"}},  // clamped to the room's maximum
        {0, 100, {"_coinDown"}},  // and its minimum
    };
    for (const Step& step : steps) {
        Effects().clear();
        slider.SetValue(step.value);
        EXPECT_EQ(Game().Bet, InfNumber(step.bet)) << step.value;
        EXPECT_EQ(Effects(), step.sounds) << step.value;
    }
    EXPECT_TRUE(Game().Dirty);

    // The finger moves it too, anywhere over the finger-high strip, not only on the thin track.
    const Engine::Rect track = Get(std::string(kMulti) + "/Panel/BetSlider/Slider")
                                   .GetComponent<UI::RectTransform>()
                                   ->CanvasRect();
    EXPECT_GE(track.Size.y, 130.0f);
    H.TapAt({track.Position.x + track.Size.x - 2.0f, track.Position.y + 10.0f});
    EXPECT_EQ(Game().Bet, InfNumber(1000.0));

    // Shown again, it starts over at the minimum and its first change is silent again.
    Refs->_multiPlayPopup->Exit();
    H.Advance(0.5f);
    Open(Refs->_multiPlayPopup, 0);
    EXPECT_EQ(slider.Value(), 1.0f);
    EXPECT_EQ(Game().Bet, InfNumber(100.0));
    Effects().clear();
    slider.SetValue(5.0f);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PlaySetupTest, GoldEqualToTheBetPlaysAndOneStepMoreAsksForGold) {
    Player().Gold = InfNumber(200.0);
    Open(Refs->_multiPlayPopup, 0);
    UI::Slider& slider = BetSliderOf(kMulti);
    slider.SetValue(3.0f);
    EXPECT_EQ(BetText(kMulti).Color, BetSlider::kShortOfGold);
    ASSERT_TRUE(H.Tap(std::string(kMulti) + "/Panel/PlayButton"));
    EXPECT_TRUE(H.IsVisible("Canvas/NoGold"));
    EXPECT_EQ(Player().Gold, InfNumber(200.0));
    EXPECT_FALSE(SceneChangeAsked());

    slider.SetValue(2.0f);
    EXPECT_EQ(BetText(kMulti).Color, BetSlider::kAffordable);
    Refs->_multiPlayPopup->PlayButtonClicked();
    EXPECT_EQ(Player().Gold, InfNumber(0.0));
    EXPECT_TRUE(SceneChangeAsked());
}

TEST_F(PlaySetupTest, GoldArrivingWhileShownRecoloursTheBet) {
    Player().Gold = InfNumber(150.0);
    Open(Refs->_soloPlayPopup, 0);
    BetSliderOf(kSolo).SetValue(2.0f);
    EXPECT_EQ(BetText(kSolo).Color, BetSlider::kShortOfGold);
    Player().ChangeGold(InfNumber(100.0), Analytics::ItemTypes::NoGoldReward);
    EXPECT_EQ(BetText(kSolo).Color, BetSlider::kAffordable);
}

TEST_F(PlaySetupTest, StakeIsTakenAndAnnouncedOnceBeforeTheMatchLoads) {
    Player().Level = 5;
    Player().Gold = InfNumber(4000.0);
    Game().PlayModeType = Save::PlayMode::Multi;
    Game().GameYatzyType = YatzyType::Yatzy;
    Open(Refs->_multiPlayPopup, -1);
    BetSliderOf(kMulti).SetValue(3.0f);
    std::vector<std::string> order;
    Connection gold = Save::PlayerData::GoldChanged().Connect(
        [&] { order.push_back(SceneChangeAsked() ? "gold after load" : "gold before load"); });
    Analytics.Lines.clear();
    Effects().clear();

    ASSERT_TRUE(H.Press(std::string(kMulti) + "/Panel/PlayButton"));
    // A second press before the scene changes takes nothing more.
    Refs->_multiPlayPopup->PlayButtonClicked();
    EXPECT_EQ(order, std::vector<std::string>{"gold before load"});
    EXPECT_EQ(Player().Gold, InfNumber(1000.0));
    EXPECT_TRUE(Player().Dirty);
    const std::vector<std::string> expected = {
        "spend EnterMatch Gold 3000",
        "sink Gold 3000 General Gold",
        "custom game_start play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=3K",
        "design GameStart play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=3K",
    };
    EXPECT_EQ(Analytics.Lines, expected);
    EXPECT_EQ(std::count(Effects().begin(), Effects().end(), "_playButton"), 1);
    H.Step();
    EXPECT_EQ(H.GetWorld().ActiveScene().Name(), "0_SplashScreen");
    EXPECT_EQ(Ctx.Router().Target(), App::SceneId::Game);
}

TEST_F(PlaySetupTest, RoomIndexOutsideTheTableIsCorrectedToTheFirstRoom) {
    Game().RoomId = 7;
    Open(Refs->_multiPlayPopup, 7);
    EXPECT_TRUE(
        H.GetEngine().GetLog().Contains("room index is out of range: 7 - 3", LogLevel::Error));
    EXPECT_EQ(Game().RoomId, 0);
    EXPECT_EQ(BetSliderOf(kMulti).MaxValue(), 10.0f);
    EXPECT_EQ(Game().Bet, InfNumber(100.0));
}

TEST_F(PlaySetupTest, TargetFollowsTheVariantAtTheSamePosition) {
    Game().GameYatzyType = YatzyType::Yatzy;
    Game().Dirty = false;
    Open(Refs->_soloPlayPopup, 0);
    const std::string well = std::string(kSolo) + "/Panel/ScoreSlider";
    UI::Slider& slider = At<UI::Slider>(well + "/Slider");
    EXPECT_EQ(slider.MaxValue(), 3.0f);
    EXPECT_EQ(Game().Score, 160);
    EXPECT_FALSE(Game().Dirty);
    EXPECT_EQ(H.TextOf(well + "/Score"), "160");
    EXPECT_EQ(At<UI::Text>(std::string(kSolo) + "/Panel/Payout/Reward").String,
              "Reward: <color=#B84A0C>x1.1</color>");
    EXPECT_EQ(H.TextOf(well + "/Min"), "160");
    EXPECT_EQ(H.TextOf(well + "/Max"), "220");

    slider.SetValue(2.0f);
    EXPECT_EQ(Game().Score, 200);
    EXPECT_FLOAT_EQ(Game().Reward, 1.7f);
    Effects().clear();
    ASSERT_TRUE(H.Tap(std::string(kSolo) + "/Panel/Variant/Yahtzee"));
    EXPECT_EQ(Effects(), std::vector<std::string>{"_ruleSwitch"});
    EXPECT_EQ(Game().GameYatzyType, YatzyType::Yahtzee);
    EXPECT_EQ(Game().Score, 210);
    EXPECT_FLOAT_EQ(Game().Reward, 1.5f);
    EXPECT_EQ(H.TextOf(well + "/Score"), "210");
    EXPECT_EQ(H.TextOf(well + "/Min"), "175");
    EXPECT_EQ(H.TextOf(well + "/Max"), "225");
    EXPECT_TRUE(H.IsVisible(std::string(kSolo) + "/Panel/Variant/Yahtzee/SelectIcon"));
    EXPECT_FALSE(H.IsVisible(std::string(kSolo) + "/Panel/Variant/Yatzy/SelectIcon"));
}

TEST_F(PlaySetupTest, EachPopupSaysWhatAWinPaysAndTheBetsRange) {
    // Alone, the bet times the target's multiplier; against the computer, twice the bet.
    Game().GameYatzyType = YatzyType::Yatzy;
    Open(Refs->_soloPlayPopup, 0);
    const std::string solo = std::string(kSolo) + "/Panel/";
    H.Step();
    EXPECT_EQ(At<UI::Text>(solo + "Payout/Win").String, "Win: <sprite=0> 110");
    At<UI::Slider>(solo + "ScoreSlider/Slider").SetValue(2.0f);
    BetSliderOf(kSolo).SetValue(BetSliderOf(kSolo).MaxValue());
    H.Step();
    EXPECT_EQ(Game().Bet, InfNumber(1000.0));
    EXPECT_EQ(At<UI::Text>(solo + "Payout/Win").String, "Win: <sprite=0> 1.7K");
    EXPECT_EQ(H.TextOf(solo + "BetSlider/Min"), "100");
    EXPECT_EQ(H.TextOf(solo + "BetSlider/Max"), "1K");
    Refs->_soloPlayPopup->Exit();
    H.Advance(0.5f);

    Open(Refs->_multiPlayPopup, 0);
    const std::string versus = std::string(kMulti) + "/Panel/";
    H.Step();
    EXPECT_EQ(At<UI::Text>(versus + "Payout/Win").String, "Win: <sprite=0> 200");
    EXPECT_EQ(H.Find(versus + "Payout/Reward"), nullptr) << "no multiplier against the computer";
}

TEST_F(PlaySetupTest, TheChosenVariantAndDifficultyLookAlike) {
    Game().GameYatzyType = YatzyType::Yahtzee;
    Game().Diff = Save::Difficulty::Hard;
    Open(Refs->_multiPlayPopup, 0);
    const std::string panel = std::string(kMulti) + "/Panel/";
    auto face = [this](const std::string& path) { return At<UI::Image>(path).Color; };
    auto ink = [this](const std::string& path) { return At<UI::Text>(path + "/Label").Color; };
    const std::string chosen[] = {panel + "Variant/Yahtzee", panel + "Difficulty/Hard"};
    const std::string other[] = {panel + "Variant/Yatzy", panel + "Difficulty/Easy"};
    for (const std::string& path : chosen) {
        EXPECT_EQ(face(path), face(chosen[0])) << path;
        EXPECT_EQ(ink(path), ink(chosen[0])) << path;
        EXPECT_TRUE(H.IsVisible(path + "/SelectIcon")) << path;
    }
    for (const std::string& path : other) {
        EXPECT_EQ(face(path), face(other[0])) << path;
        EXPECT_NE(face(path), face(chosen[0])) << path;
        EXPECT_FALSE(H.IsVisible(path + "/SelectIcon")) << path;
    }
}

TEST_F(PlaySetupTest, BrokenTargetTablesAreLoggedAndChangeNothing) {
    const auto& log = H.GetEngine().GetLog();
    const std::string slider = std::string(kSolo) + "/Panel/ScoreSlider/Slider";
    {
        // A switch to a shorter table at a position it lacks.
        Configuration::ConfigTables tables = Tables();
        tables.RoomTable.AmericanScoreReward.resize(2);
        Configuration::Configs shorter{std::move(tables)};
        BuildWith(&shorter);
        Game().GameYatzyType = YatzyType::Yatzy;
        Open(Refs->_soloPlayPopup, 0);
        At<UI::Slider>(slider).SetValue(2.0f);
        EXPECT_EQ(Game().Score, 200);
        ASSERT_TRUE(H.Tap(std::string(kSolo) + "/Panel/Variant/Yahtzee"));
        EXPECT_TRUE(log.Contains("score index is out of range: 2 - 2", LogLevel::Error));
        EXPECT_EQ(Game().Score, 200);
        EXPECT_EQ(H.TextOf(std::string(kSolo) + "/Panel/ScoreSlider/Score"), "200");
        Refs->_soloPlayPopup->Exit();
        H.Advance(0.5f);
    }
    {
        // An empty table leaves the slider and the record as they were.
        Configuration::ConfigTables tables = Tables();
        tables.RoomTable.YaztyScoreRewad.clear();
        Configuration::Configs empty{std::move(tables)};
        BuildWith(&empty);
        Game().GameYatzyType = YatzyType::Yatzy;
        Open(Refs->_soloPlayPopup, 0);
        EXPECT_TRUE(log.Contains("scoreReward is corrupted, scoreReward: True", LogLevel::Error));
        EXPECT_EQ(Game().Score, 200);
        Refs->_soloPlayPopup->Exit();
        H.Advance(0.5f);
    }
    // Without any tables the target table is missing altogether.
    BuildWith(nullptr);
    Open(Refs->_soloPlayPopup, 0);
    EXPECT_TRUE(log.Contains("scoreReward is corrupted, scoreReward: False", LogLevel::Error));
    EXPECT_EQ(Game().Score, 200);
}

TEST_F(PlaySetupTest, DifficultyButtonsFollowTheRecordWhileShown) {
    Game().Diff = Difficulty::Normal;
    Open(Refs->_multiPlayPopup, 0);
    const std::string row = std::string(kMulti) + "/Panel/Difficulty/";
    const auto& colors = Refs->DifficultyButtonColors;
    auto selected = [&](const char* name) { return At<DifficultyButton>(row + name).IsSelected(); };
    EXPECT_TRUE(selected("Normal"));
    EXPECT_FALSE(At<UI::Button>(row + "Normal").Interactable);
    EXPECT_EQ(At<UI::Text>(row + "Normal/Label").Color, colors[1]);
    EXPECT_EQ(At<UI::Text>(row + "Easy/Label").Color, colors[0]);
    EXPECT_FALSE(H.Press(row + "Normal"));

    Effects().clear();
    ASSERT_TRUE(H.Tap(row + "Hard"));
    EXPECT_EQ(Effects(), std::vector<std::string>{"_difficultySelect"});
    EXPECT_EQ(Game().Diff, Difficulty::Hard);
    EXPECT_TRUE(selected("Hard"));
    EXPECT_FALSE(selected("Normal"));
    EXPECT_TRUE(At<UI::Button>(row + "Normal").Interactable);

    // Hidden buttons no longer listen, and pick up the record when shown again.
    Refs->_multiPlayPopup->Exit();
    H.Advance(0.5f);
    DifficultyButton::DifficultyChanged().Emit(Difficulty::Easy);
    EXPECT_TRUE(selected("Hard"));
    Game().Diff = Difficulty::Easy;
    Open(Refs->_multiPlayPopup, 0);
    EXPECT_TRUE(selected("Easy"));
}

TEST_F(PlaySetupTest, RoomListShowsLocksByLevelAndOpensTheVersusPopup) {
    Player().Level = 5;
    Effects().clear();
    Refs->_rooms->OpenRooms();
    H.Advance(0.5f);
    EXPECT_EQ(Effects(), std::vector<std::string>{"_popUp"});
    ASSERT_EQ(Refs->_rooms->Entries().size(), 3u);
    const std::string list = kList;
    // Level 5 reaches room 1, whose unlock level it equals, but not room 2.
    EXPECT_TRUE(H.IsVisible(list + "/Room1/Active/PlayButton"));
    EXPECT_FALSE(H.IsVisible(list + "/Room1/Locked"));
    EXPECT_FALSE(H.IsVisible(list + "/Room2/Active"));
    EXPECT_TRUE(H.IsVisible(list + "/Room2/Locked"));
    EXPECT_EQ(H.TextOf(list + "/Room2/Locked/LevelText"), "LEVEL 8");
    EXPECT_EQ(H.TextOf(list + "/Room0/Bet"), " 100 - 1K");
    EXPECT_EQ(At<UI::Image>(list + "/Room2/Table").Sprite, "rooms/table_2");
    // Two entries to a row: two rows for three rooms.
    EXPECT_EQ(Get(list).GetComponent<UI::RectTransform>()->SizeDelta.y,
              2.0f * Refs->_rooms->Entries()[0]->Height());

    ASSERT_TRUE(H.Tap(list + "/Room1/Active/PlayButton"));
    H.Advance(0.5f);
    EXPECT_TRUE(H.IsVisible(kMulti));
    EXPECT_EQ(Game().RoomId, 1);
    EXPECT_EQ(BetText(kMulti).Plain(), " 1K");

    // The back button closes the popup over the list first, then the list.
    EXPECT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kMulti));
    EXPECT_TRUE(H.IsVisible(kRooms));
    Effects().clear();
    EXPECT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kRooms));
    EXPECT_EQ(Effects(), std::vector<std::string>{"_exitButton"});

    // Built once: reopening shows the same entries.
    Refs->_rooms->OpenRooms();
    EXPECT_EQ(Get(list).ChildCount(), 3u);

    // An entry for a room the table lacks logs and offers nothing.
    App::Room& entry = *Refs->_rooms->Entries()[2];
    entry.SetRoom(99);
    EXPECT_TRUE(
        H.GetEngine().GetLog().Contains("roomId is out of bounds: 99 - 3", LogLevel::Error));
    EXPECT_FALSE(Get(list + "/Room2/Locked").ActiveSelf());
    EXPECT_EQ(H.TextOf(list + "/Room2/Locked/LevelText"), "LEVEL --");
}

}  // namespace
}  // namespace Tesk::App

#include "app/match/CupView.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/match/Dice3d.h"
#include "app/match/GameController.h"
#include "app/match/MatchStubs.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/ui/SceneKit.h"
#include "core/config/Configs.h"
#include "core/dice/DiceCup.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

// Binary fractions of a second, so the roll's 1.15 s end falls between two known frames.
constexpr float kFrame = 0.03125f;
constexpr float kRollTime = 1.15f;

/// A dice catalogue of skins 0 and 1, registered as the run's tables.
std::unique_ptr<Configuration::Configs> Catalogue() {
    Configuration::ConfigTables tables;
    for (int32_t id : {0, 1}) {
        Configuration::MarketDice dice;
        dice.Name = "Skin " + std::to_string(id);
        dice.DiceId = id;
        tables.DiceTable.MarketDices.push_back(dice);
    }
    auto configs = std::make_unique<Configuration::Configs>(std::move(tables));
    return configs;
}

/// Feeds the game's time to a cup, as the match controller does for its two.
class CupDriver : public Engine::Component {
public:
    explicit CupDriver(DiceCup& cup) : _cup(cup) {}

protected:
    void Update() override { _cup.Update(GetEngine().GetTime().DeltaTime()); }

private:
    DiceCup& _cup;
};

/// Both sides' cups on a canvas with an event system, each bound to a cup of its own, with
/// the dice textures and the sounds of the app.
class AppCupView : public ::testing::Test {
protected:
    AppCupView() {
        Engine::World& w = harness.GetWorld();
        w.CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &store.Store());
        w.CreateObject("DiceTextureController")
            .AddComponent<DiceTextureController>(catalogue.get());
        Engine::GameObject& canvas = App::SceneKit::MakeCanvas(w);
        App::SceneKit::MakeEventSystem(w);
        for (int side = 0; side < 2; ++side) {
            CupView& view = BuildCup(w, canvas, side);
            view.GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition = {
                0.0f, side == 0 ? -500.0f : 500.0f};
            views[static_cast<size_t>(side)] = &view;
            cups[static_cast<size_t>(side)] = std::make_unique<DiceCup>(view);
            DiceCup& cup = *cups[static_cast<size_t>(side)];
            view.Bind(cup, token);
            cup.OnRollEnded = [this, side] { ++rollEnds[static_cast<size_t>(side)]; };
            w.CreateObject("Driver" + std::to_string(side)).AddComponent<CupDriver>(cup);
        }
        harness.Step(kFrame);
    }

    DiceCup& Player() { return *cups[0]; }
    CupView& PlayerView() { return *views[0]; }
    static std::string DiePath(int i) { return "Canvas/PlayerCup/Die" + std::to_string(i); }
    bool LightOn(int side, int i) {
        const std::string cup = side == 0 ? "PlayerCup" : "OpponentCup";
        return harness.IsVisible("Canvas/" + cup + "/Die" + std::to_string(i) + "/Light");
    }
    float SlotHeight(int i) { return harness.Find(DiePath(i))->GetTransform().LocalPosition.y; }
    std::vector<std::string>& Effects() { return Testing::AudioOf(harness).Effects; }
    void Advance(float seconds) { harness.Advance(seconds, kFrame); }
    /// Rolls and lets the roll end.
    void RollPlayer(std::array<int32_t, 5> values) {
        Player().SetDieUIActive(true);
        Player().Roll(values);
        Advance(1.25f);
    }

    Testing::LiveStore store;
    std::unique_ptr<Configuration::Configs> catalogue = Catalogue();
    Engine::Harness harness;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::array<CupView*, 2> views{};
    std::array<std::unique_ptr<DiceCup>, 2> cups;
    std::array<int, 2> rollEnds{};
};

TEST_F(AppCupView, DiceStayHiddenUntilTheFirstRollAndTapsOnHiddenDiceDoNothing) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(harness.IsVisible(DiePath(i)));
    }
    EXPECT_FALSE(harness.Tap(DiePath(0)));
    PlayerView().OnDieTapped(0);
    EXPECT_FALSE(Player().Die[0].IsLocked());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AppCupView, ATapLocksAndLiftsADieAndASecondReleasesIt) {
    RollPlayer({3, 5, 5, 2, 6});
    Effects().clear();
    ASSERT_TRUE(harness.Tap(DiePath(1)));
    EXPECT_TRUE(Player().Die[1].IsLocked());
    EXPECT_TRUE(LightOn(0, 1));
    EXPECT_FALSE(LightOn(0, 0));
    Advance(0.25f);
    EXPECT_FLOAT_EQ(SlotHeight(1), CupView::kLift);
    EXPECT_FLOAT_EQ(SlotHeight(0), 0.0f);

    ASSERT_TRUE(harness.Tap(DiePath(1)));
    EXPECT_FALSE(Player().Die[1].IsLocked());
    EXPECT_FALSE(LightOn(0, 1));
    Advance(0.25f);
    EXPECT_FLOAT_EQ(SlotHeight(1), 0.0f);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"_diceLockPlayer", "_diceRelease"}));
}

TEST_F(AppCupView, TapsDuringARollAndOnSwitchedOffButtonsAreIgnored) {
    Player().SetDieUIActive(true);
    Player().Roll({1, 2, 3, 4, 5});
    Advance(0.5f);
    Effects().clear();
    harness.Tap(DiePath(2));
    EXPECT_FALSE(Player().Die[2].IsLocked()) << "mid-roll";
    Advance(0.75f);
    ASSERT_TRUE(harness.Tap(DiePath(2)));
    EXPECT_TRUE(Player().Die[2].IsLocked()) << "after the roll's end";

    // Switching the buttons off releases every lock, and the dice then take no taps.
    Player().SetDiceButtons(false);
    EXPECT_FALSE(LightOn(0, 2));
    Effects().clear();
    harness.Tap(DiePath(3));
    EXPECT_FALSE(Player().Die[3].IsLocked());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AppCupView, TheOpponentsDiceTakeNoTapsButShowItsLocks) {
    DiceCup& bot = *cups[1];
    bot.SetDieUIActive(true);
    bot.Roll({6, 6, 1, 2, 3});
    Advance(1.25f);
    harness.Tap("Canvas/OpponentCup/Die0");
    EXPECT_FALSE(bot.Die[0].IsLocked());
    // The opponent's locking sequence writes the state and asks for the light itself.
    bot.Die[0].State = DiceState::Locked;
    bot.Die[0].SetLock();
    EXPECT_TRUE(LightOn(1, 0));
    EXPECT_TRUE(views[1]->IsLifted(0));
}

TEST_F(AppCupView, UnlockAfterTimeReleasesEveryLockOnlyWhenItsTimeHasCome) {
    RollPlayer({4, 4, 4, 2, 6});
    harness.Tap(DiePath(0));
    harness.Tap(DiePath(4));
    Effects().clear();
    Player().UnlockAfterTime(1.5f);
    Advance(1.4375f);
    EXPECT_TRUE(LightOn(0, 0) && LightOn(0, 4));
    EXPECT_TRUE(Effects().empty());
    Advance(0.125f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Player().Die[static_cast<size_t>(i)].IsLocked());
        EXPECT_FALSE(LightOn(0, i));
    }
    EXPECT_EQ(Effects(), std::vector<std::string>(5, "_diceRelease"));
    Advance(0.25f);
    EXPECT_FLOAT_EQ(SlotHeight(0), 0.0f);
}

TEST_F(AppCupView, BothCupsRollAtOnceAndEndWithTheirValuesFacingTheViewer) {
    RollPlayer({1, 1, 1, 1, 1});
    harness.Tap(DiePath(1));
    harness.Tap(DiePath(3));
    Effects().clear();
    rollEnds = {};
    const std::array<std::array<int32_t, 5>, 2> values{{{6, 2, 5, 4, 3}, {2, 4, 6, 1, 5}}};
    for (size_t side = 0; side < 2; ++side) {
        cups[side]->SetDieUIActive(true);
        cups[side]->Roll(values[side]);
    }
    EXPECT_EQ(Player().Die[0].Digit, 6) << "the values are in place at once";
    EXPECT_EQ(Player().Die[1].Digit, 1) << "a held die keeps its value";
    Advance(kRollTime - 0.0625f);
    EXPECT_EQ(rollEnds, (std::array<int, 2>{0, 0}));
    Advance(0.125f);
    EXPECT_EQ(rollEnds, (std::array<int, 2>{1, 1}));
    Advance(0.5f);
    EXPECT_EQ(rollEnds, (std::array<int, 2>{1, 1}));
    // Locked dice do not roll; the landing sound counts the free ones.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"_diceClips/1", "_diceClips/2"}));
    for (size_t side = 0; side < 2; ++side) {
        for (int i = 0; i < 5; ++i) {
            const int32_t shown = cups[side]->Die[static_cast<size_t>(i)].Digit;
            const Engine::Quaternion at = views[side]->Body(i).GetTransform().Rotation();
            EXPECT_GT(std::abs(glm::dot(at, Dice3d::FaceRotation(shown))), 0.9999f)
                << "side " << side << " die " << i << " shows " << shown;
        }
    }
    EXPECT_EQ(Player().Die[1].Digit, 1);
    EXPECT_TRUE(LightOn(0, 1) && LightOn(0, 3));
}

TEST_F(AppCupView, AFlightToTheScoreArrivesOnceAndLeavesTheDieHiddenAtHome) {
    RollPlayer({5, 5, 5, 5, 5});
    harness.Tap(DiePath(2));
    Advance(0.25f);
    MatchDiceViews bodies(*views[0], *views[1]);
    std::array<int, 5> arrivals{};
    const Engine::Vec3 card{8.0f, 15.0f, 0.0f};  // world units: canvas point (800, 1500)
    for (int i = 0; i < 5; ++i) {
        bodies.FlyToScore(0, i, card, [&arrivals, i] { ++arrivals[static_cast<size_t>(i)]; });
    }
    Advance(0.3f);
    // Halfway, the die is on its way to the card's canvas point.
    const Engine::Vec2 mid =
        harness.Find(DiePath(0))
            ->GetComponent<UI::RectTransform>()
            ->LocalToCanvas(Engine::Vec2(views[0]->Body(0).GetTransform().LocalPosition));
    EXPECT_GT(mid.x, 540.0f - 2 * CupView::kDieSpacing + 50.0f);
    EXPECT_GT(mid.y, 460.0f + 100.0f);
    // The held die's slot stays still under its flying body.
    Player().UnlockAll();
    Advance(0.125f);
    EXPECT_FLOAT_EQ(SlotHeight(2), CupView::kLift);
    Advance(0.375f);
    EXPECT_EQ(arrivals, (std::array<int, 5>{1, 1, 1, 1, 1}));
    for (int i = 0; i < 5; ++i) {
        const Engine::Transform& body = views[0]->Body(i).GetTransform();
        EXPECT_FLOAT_EQ(body.LocalScale.x, 0.0f);
        EXPECT_EQ(body.LocalPosition, Engine::Vec3(0.0f));
    }
    EXPECT_FLOAT_EQ(SlotHeight(2), 0.0f) << "home at its released height";
    Advance(1.0f);
    EXPECT_EQ(arrivals, (std::array<int, 5>{1, 1, 1, 1, 1}));
    // The next roll grows the die back.
    Player().Roll({1, 2, 3, 4, 5});
    Advance(1.25f);
    EXPECT_FLOAT_EQ(views[0]->Body(0).GetTransform().LocalScale.x, 1.0f);
}

TEST_F(AppCupView, AHiddenCupStillReportsItsDiceLanding) {
    MatchDiceViews bodies(*views[0], *views[1]);
    bodies.SetCupShown(1, false);
    EXPECT_FALSE(harness.IsVisible("Canvas/OpponentCup"));
    int arrivals = 0;
    bodies.FlyToScore(1, 0, {}, [&arrivals] { ++arrivals; });
    bodies.FlyToScore(2, 0, {}, [&arrivals] { ++arrivals; });
    EXPECT_EQ(arrivals, 2);
}

TEST_F(AppCupView, SkinsDressAllFiveBodiesAndAMissingSkinIsRefused) {
    MatchDiceViews bodies(*views[0], *views[1]);
    const auto texture = [this](int side, int i) {
        return views[static_cast<size_t>(side)]
            ->Body(i)
            .GetGameObject()
            .GetComponent<Engine::MeshRenderer>()
            ->TextureHandle;
    };
    DiceTextureController& textures = *DiceTextureController::Instance();
    // The catalogue has skins 0 and 1 and no skin 2.
    ASSERT_TRUE(bodies.SetDiceTexture(1, 1));
    EXPECT_FALSE(bodies.SetDiceTexture(0, 2));
    EXPECT_FALSE(bodies.SetDiceTexture(0, -1));
    EXPECT_FALSE(bodies.SetDiceTexture(0, textures.TextureCount()));
    bodies.SetDefaultDiceTexture(0);
    ASSERT_NE(textures.DefaultTexture(), 0u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texture(0, i), textures.DefaultTexture()) << "set while the die is hidden";
        EXPECT_EQ(texture(1, i), textures.GetDiceTexture(1));
    }
}

TEST_F(AppCupView, TheHintGlowPulsesUntilStoppedAndThenFades) {
    RollPlayer({1, 2, 3, 4, 5});
    auto glow = [this] {
        return harness.Find(DiePath(0) + "/Hint")->GetComponent<UI::Image>()->Color.a;
    };
    Player().Die[0].StartHintAnimation();
    Advance(1.0f);
    EXPECT_GT(glow(), 0.95f);
    Advance(1.0f);
    EXPECT_LT(glow(), 0.05f);
    Advance(0.5f);
    Player().Die[0].SetLock();  // a lock press stops the hint
    Advance(0.5f);
    EXPECT_FLOAT_EQ(glow(), 0.0f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(glow(), 0.0f);
}

/// The real cups under the match controller, the other screens stubbed: what the player's
/// taps and the opponent's turn look like on the dice.
class AppCupsInAMatch : public ::testing::Test, protected Testing::StubMatchViews<> {
protected:
    void Open() {
        Save::GameData& game = store.Store().GameData();
        game.PlayModeType = Save::PlayMode::Multi;
        game.GameYatzyType = YatzyType::Yatzy;
        journal.Clock = &harness.GetEngine().GetTime();
        settings.Delays = &delays;
        Engine::World& w = harness.GetWorld();
        w.CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &store.Store());
        w.CreateObject("DiceTextureController").AddComponent<DiceTextureController>();
        w.RegisterScene("2_Game", [this](Engine::World& world) {
            Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
            App::SceneKit::MakeEventSystem(world);
            CupView& player = BuildCup(world, canvas, 0);
            CupView& opponent = BuildCup(world, canvas, 1);
            player.GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition = {0, -500};
            opponent.GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition = {0, 500};
            bodies = std::make_unique<MatchDiceViews>(player, opponent);
            auto& controller = world.CreateObject("GameController")
                                   .AddComponent<GameController>(Views(player, opponent, *bodies),
                                                                 settings, &store.Store());
            player.Bind(controller.PlayerCup, controller.Lifetime());
        });
        w.LoadScene("2_Game");
        harness.Step(kFrame);
    }
    GameController& C() { return *harness.GetWorld().FindObjectOfType<GameController>(); }
    bool Visible(const std::string& path) { return harness.IsVisible("Canvas/" + path); }
    void Advance(float seconds) { harness.Advance(seconds, kFrame); }

    /// The real cups' half of the views (the stand-ins' own dice stay unused).
    std::unique_ptr<MatchDiceViews> bodies;
    MatchSettings settings;
    Testing::LiveStore store;
    Engine::Harness harness;
};

TEST_F(AppCupsInAMatch, ThePlayersTapsHoldDiceThroughTheControllerAndTheOpponentsLocksShow) {
    Open();
    EXPECT_FALSE(Visible("PlayerCup/Die0"));
    rolls.Player = {{4, 4, 4, 2, 6}, {4, 4, 4, 4, 1}};
    C().RollPlayer();
    EXPECT_TRUE(Visible("PlayerCup/Die0"));
    harness.Tap("Canvas/PlayerCup/Die0");
    EXPECT_FALSE(C().PlayerCup.Die[0].IsLocked()) << "a tap during the roll";
    Advance(1.25f);
    for (int i : {0, 1, 2}) {
        ASSERT_TRUE(harness.Tap("Canvas/PlayerCup/Die" + std::to_string(i)));
        EXPECT_TRUE(C().PlayerCup.Die[static_cast<size_t>(i)].IsLocked());
        EXPECT_TRUE(Visible("PlayerCup/Die" + std::to_string(i) + "/Light"));
    }
    C().RollPlayer();
    Advance(1.25f);
    EXPECT_EQ(C().PlayerCup.Die[3].Digit, 4);
    EXPECT_EQ(C().PlayerCup.Die[4].Digit, 1);
    EXPECT_TRUE(Visible("PlayerCup/Die0/Light")) << "held through the roll";

    // The choice flies all five dice to the card; the score effect plays once.
    rolls.Bot = {{6, 6, 6, 1, 2}, {6, 6, 6, 6, 3}, {6, 6, 6, 6, 2}};
    C().OnScoreChosen(ScoreCategory::Fours);
    Advance(1.0f);
    EXPECT_EQ(journal.Count("yatzy.effect"), 1u);
    EXPECT_FALSE(Visible("PlayerCup/Die0/Light")) << "the turn passed and released the locks";

    // The opponent's turn: its dice appear with its first roll, and the sixes it holds show
    // as lights on its own cup.
    bool sawOpponentLight = false;
    for (int frame = 0; frame < 64 * 12 && C().State() == MatchState::OpponentTurn; ++frame) {
        harness.Step(kFrame);
        for (int i = 0; i < 5; ++i) {
            sawOpponentLight |= Visible("OpponentCup/Die" + std::to_string(i) + "/Light") &&
                                C().OpponentCup.Die[static_cast<size_t>(i)].IsLocked();
        }
    }
    EXPECT_TRUE(Visible("OpponentCup/Die0"));
    EXPECT_EQ(C().State(), MatchState::PlayerTurn);
    Advance(1.0f);
    EXPECT_EQ(journal.Count("yatzy.effect"), 2u) << "the opponent's dice landed";
    EXPECT_TRUE(sawOpponentLight);
}

}  // namespace
}  // namespace Tesk::App

#include "app/minigames/SevenUpDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/RecordingHub.h"
#include "app/support/TestContext.h"
#include "app/ui/SceneKit.h"
#include "core/math/Random.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::App {
namespace {

constexpr float kStep = 0.125f;
constexpr const char* kView = "Canvas/SevenUpDown";

/// The recording hub, holding seven up seven down to its game and its prize kept before the
/// result shows.
class FakeHub final : public Testing::RecordingHub {
public:
    explicit FakeHub(AppContext& context) : RecordingHub(context, "2h 30m") {}

    void KeepDecidedPrize(MiniGameType game, int64_t prize) override {
        RecordingHub::KeepDecidedPrize(game, prize);
        EXPECT_EQ(game, MiniGameType::SevenUp);
        // Kept before the result shows, with the ticket already spent.
        EXPECT_EQ(Prizes.size(), ShownBeforeRoll);
    }

    size_t ShownBeforeRoll = 0;
};

/// A seed whose first throw of two dice sums to `sum`.
uint64_t SeedFor(int32_t sum) {
    for (uint64_t seed = 1;; ++seed) {
        Random random(seed);
        if (MiniGames::SevenUp::Throw(random, MiniGames::SevenUp::Choice::Seven, 500).Sum == sum) {
            return seed;
        }
    }
}

class SevenUpTest : public ::testing::Test {
protected:
    SevenUpTest() {
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &Store.Store());
        H.GetWorld().RegisterScene("Game", [this](Engine::World& world) {
            SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
            View = &BuildSevenUpDown(world, canvas, Hub);
            Game = View->GetComponent<SevenUpController>();
            Game->SetRandom(&Dice);
        });
    }

    void Open(int64_t gold) {
        H.LoadScene("Game");
        Store.Store().PlayerData().ChangeGold(
            InfNumber(static_cast<double>(gold)) - Store.Store().PlayerData().Gold,
            Analytics::ItemTypes::None);
        View->SetActive(true);
        H.Step(kStep);
    }
    bool Pressable(const char* button) {
        return H.Find(std::string(kView) + "/" + button)->GetComponent<UI::Button>()->IsPressable();
    }
    double Gold() { return InfNumber::ToInt(Store.Store().PlayerData().Gold); }
    /// Presses roll and lets the dice land.
    void Roll() {
        Hub.ShownBeforeRoll = Hub.Prizes.size();
        EXPECT_TRUE(H.Tap(std::string(kView) + "/RollButton"));
        H.Advance(1.5f, kStep);
    }

    Testing::LiveStore Store;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    FakeHub Hub{Ctx};
    Random Dice{1};
    Engine::GameObject* View = nullptr;
    SevenUpController* Game = nullptr;
};

TEST_F(SevenUpTest, TheStakeStepsWithinTheGoldAndTheBetsShowTheirWins) {
    Open(900);
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stake/Bet"), " 500");
    EXPECT_FALSE(Pressable("PlusButton")) << "1000 > 900";
    EXPECT_FALSE(Pressable("MinusButton"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Low/Prize"), " 1000");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Seven/Prize"), " 2500");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/High/Odds"), "15 in 36");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Seven/Odds"), "6 in 36");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/RollButton"), "ROLL 5");

    Open(20000);
    Game->IncreaseBet();
    Game->IncreaseBet();
    EXPECT_EQ(Game->Bet(), 1500);
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stake/Bet"), " 1,500");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Seven/Prize"), " 7500");
    EXPECT_TRUE(Pressable("MinusButton"));
    Game->DecreaseBet();
    Game->DecreaseBet();
    Game->DecreaseBet();
    EXPECT_EQ(Game->Bet(), 500);

    // Shown again after the gold went elsewhere: the stake is what the gold pays.
    Game->IncreaseBet();
    Game->IncreaseBet();
    Game->IncreaseBet();
    View->SetActive(false);
    Store.Store().PlayerData().ChangeGold(InfNumber(-19000.0), Analytics::ItemTypes::None);
    View->SetActive(true);
    EXPECT_EQ(Game->Bet(), 1000);
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stake/Bet"), " 1,000");
}

TEST_F(SevenUpTest, AWinOnSevenPaysFiveTimesTheStakeThroughTheHubAndALossOnlyTheStake) {
    Dice.Seed(SeedFor(7));
    Open(5000);
    Game->IncreaseBet();
    Game->IncreaseBet();
    EXPECT_TRUE(H.Tap(std::string(kView) + "/Seven"));
    Roll();
    EXPECT_EQ(Game->Sum(), 7);
    EXPECT_DOUBLE_EQ(Gold(), 3500.0) << "the stake is paid at the roll; the hub credits the win";
    EXPECT_EQ(Hub.Kept, (std::vector<int64_t>{7500}));
    ASSERT_FALSE(Hub.Prizes.empty());
    const FakeHub::Prize won = Hub.Prizes.back();
    EXPECT_TRUE(won.Active);
    EXPECT_EQ(won.Amount, 7500);
    EXPECT_EQ(won.From, 1U);
    EXPECT_EQ(won.Type, Analytics::ItemTypes::SevenUp);
    EXPECT_EQ(Hub.Started, 1);

    Dice.Seed(SeedFor(4));
    H.Advance(1.0f, kStep);
    EXPECT_FALSE(Hub.Prizes.back().Active) << "the result line is cleared before the next roll";
    Roll();
    EXPECT_DOUBLE_EQ(Gold(), 2000.0);
    EXPECT_EQ(Hub.Kept.back(), 0);
    EXPECT_EQ(Hub.Prizes.back().Amount, -1500);
    EXPECT_EQ(Hub.Prizes.back().From, 0U);
    // Too little left for the stake after the next loss: cut to what the gold pays.
    H.Advance(1.0f, kStep);
    Dice.Seed(SeedFor(4));
    Roll();
    EXPECT_DOUBLE_EQ(Gold(), 500.0);
    EXPECT_EQ(Game->Bet(), 500);
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stake/Bet"), " 500");
}

TEST_F(SevenUpTest, OnlyTheFirstRollOfASetStartsTheCooldownAndTheLastShowsTheCountdown) {
    Open(100000);
    for (int roll = 0; roll < 5; ++roll) {
        Roll();
        H.Advance(1.0f, kStep);
    }
    EXPECT_EQ(Store.Store().MiniGameData().SevenUp, 0);
    EXPECT_EQ(Hub.LastPlays, 1);
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/RollButton"));
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Dice"));
    EXPECT_TRUE(H.IsVisible(std::string(kView) + "/Timer"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Timer/Text"), "2h 30m");
    EXPECT_EQ(Hub.Countdowns, 1);
    Hub.Changed.Emit(MiniGameType::SevenUp, "2h 29m");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Timer/Text"), "2h 29m");
    // No ticket, no roll.
    Game->OnRollButton();
    EXPECT_EQ(Store.Store().MiniGameData().SevenUp, 0);
    EXPECT_EQ(Hub.Started, 5);
}

}  // namespace
}  // namespace Tesk::App

#include "app/minigames/ScratchCards.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/AdsController.h"
#include "app/support/AppTesting.h"
#include "app/support/RecordingHub.h"
#include "app/support/TestContext.h"
#include "app/ui/SceneKit.h"
#include "core/save/MinigameData.h"
#include "core/support/RecordingAnalytics.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/RewardedAds.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::App {
namespace {

namespace Scratch = MiniGames::Scratch;
using Engine::Vec2;

constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kView = "Canvas/ScratchMiniGame";

/// The recording hub, holding the scratch cards to their game and noting how much of the
/// card showed when its prize was kept.
class FakeHub final : public Testing::RecordingHub {
public:
    explicit FakeHub(AppContext& context) : RecordingHub(context, "5h 59m") {}

    /// The zones uncovered when each prize was kept.
    std::vector<int> KeptAtZones;
    const ScratchCards* Game = nullptr;

    /// The paid prizes (a result line shown with an amount).
    std::vector<int64_t> Paid() const {
        std::vector<int64_t> paid;
        for (const Prize& p : Prizes) {
            if (p.Active) {
                paid.push_back(p.Amount);
            }
        }
        return paid;
    }

    void KeepDecidedPrize(MiniGameType game, int64_t prize) override {
        EXPECT_EQ(game, MiniGameType::Scratch);
        RecordingHub::KeepDecidedPrize(game, prize);
        KeptAtZones.push_back(Game != nullptr ? Game->Zones().Revealed() : -1);
    }
    void SetLastPlayTime(MiniGameType game) override {
        EXPECT_EQ(game, MiniGameType::Scratch);
        RecordingHub::SetLastPlayTime(game);
    }
};

class FakeAds final : public IRewardedAds {
public:
    bool Loaded = true;
    std::function<void()> Pending;
    bool IsRewardedLoaded() const override { return Loaded; }
    void ShowRewarded(std::function<void()> callback) override { Pending = std::move(callback); }
};

class ScratchCardsTest : public ::testing::Test {
protected:
    ScratchCardsTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld().RegisterScene("Scratch", [this](Engine::World& world) {
            Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
            View = &BuildScratchCards(world, canvas, Hub);
            Game = View->GetComponent<ScratchCards>();
            Game->SetAds(&Ads);
            Hub.Game = Game;
        });
        H.LoadScene("Scratch");
        H.Step(kStep);
    }

    Save::MinigameData& Tickets() { return Store.Store().MiniGameData(); }

    /// Shows the game with `tickets` and lets the card grow in.
    void Show(int32_t tickets) {
        Tickets().Scratch = tickets;
        View->SetActive(true);
        H.Advance(0.6f, kStep);
    }

    /// A canvas point of the cover, from its centre in cover units.
    Vec2 OnCover(Vec2 local) const {
        const auto* rect =
            H.Find(std::string(kView) + "/Card/Cover")->GetComponent<UI::RectTransform>();
        return rect->LocalToCanvas(local + rect->LocalRect().Center());
    }

    /// One stroke along zone row `row` (0 the bottom), across the whole cover in `frames`.
    void StrokeRow(int row, int frames = 12) {
        const float unit = ScratchCards::kCoverSide / Scratch::kZoneSide;
        const float y = -ScratchCards::kCoverSide / 2.0f + unit * (static_cast<float>(row) + 0.5f);
        H.Drag(OnCover({-410.0f, y}), OnCover({410.0f, y}), frames);
    }

    /// Scratches five rows: thirty zones.
    void ScratchCard() {
        for (int row = 0; row < 5; ++row) {
            StrokeRow(row);
        }
    }

    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::LiveStore Store;
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    Testing::RecordingAnalytics Analytics;
    FakeHub Hub{Ctx};
    FakeAds Ads;
    Engine::GameObject* View = nullptr;
    ScratchCards* Game = nullptr;
};

TEST_F(ScratchCardsTest, TheFirstStrokeSpendsTheTicketAndKeepsThePrizeBeforeAnyOfItShows) {
    Show(2);
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Count/Text"), "x2");
    EXPECT_TRUE(Game->CanScratch());
    EXPECT_TRUE(Hub.Kept.empty());
    EXPECT_EQ(Tickets().Scratch, 2);
    // Each cell shows its amount as the pattern writes it.
    const Scratch::Card& card = Game->CurrentCard();
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Card/Cell" + std::to_string(card.PrizeCells[0]) +
                       "/Amount"),
              Localization::LocalizationManager::FormatNumber(card.Prize));

    StrokeRow(0);
    EXPECT_EQ(Hub.Kept, std::vector<int64_t>{card.Prize});
    EXPECT_EQ(Hub.KeptAtZones, std::vector<int>{0});
    EXPECT_EQ(Tickets().Scratch, 1);
    // The card in play is still held until it is settled.
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Count/Text"), "x2");
    EXPECT_EQ(Hub.Started, 1);
    // The first of a full set starts the cooldown and plans the reminders again.
    EXPECT_EQ(Hub.LastPlays, 1);
    EXPECT_EQ(Hub.Reminders, 1);
    EXPECT_NE(
        std::find(Analytics.Lines.begin(), Analytics.Lines.end(), "custom mini_game_scratch_start"),
        Analytics.Lines.end());

    StrokeRow(1);
    EXPECT_EQ(Hub.Kept.size(), 1u);
    EXPECT_EQ(Hub.Started, 1);
}

TEST_F(ScratchCardsTest, AStrokeOfOneFrameUncoversEveryZoneOnItsLineAndThePaint) {
    Show(2);
    const float y = -ScratchCards::kCoverSide / 2.0f + 70.0f;
    // Across the whole cover between two frames.
    H.Drag(OnCover({-400.0f, y}), OnCover({400.0f, y}), 1);
    EXPECT_EQ(Game->Zones().Revealed(), Scratch::kZoneSide);
    for (int column = 0; column < Scratch::kZoneSide; ++column) {
        EXPECT_TRUE(Game->Zones().IsUncovered(column, 0)) << column;
        EXPECT_FALSE(Game->Zones().IsUncovered(column, 1)) << column;
    }
    // The cover is painted away along the line and untouched far from it.
    const auto* renderer = dynamic_cast<const Engine::NullRenderer*>(&H.GetEngine().GetRenderer());
    ASSERT_NE(renderer, nullptr);
    const auto alphaAt = [&](Vec2 local) -> int {
        const float scale = ScratchCards::kCoverPixels / ScratchCards::kCoverSide;
        const auto x = static_cast<int32_t>((local.x + ScratchCards::kCoverSide / 2.0f) * scale);
        const auto py = static_cast<int32_t>((ScratchCards::kCoverSide / 2.0f - local.y) * scale);
        constexpr int32_t kTile = ScratchCards::kTilePixels;
        const auto* pixels = renderer->Texture(Game->TileTexture(x / kTile, py / kTile));
        if (pixels == nullptr) {
            return -1;
        }
        const auto at = static_cast<size_t>((py % kTile) * kTile + x % kTile);
        return pixels->Rgba[at * 4 + 3];
    };
    for (const float x : {-350.0f, -100.0f, 0.0f, 250.0f}) {
        EXPECT_EQ(alphaAt({x, y}), 0) << x;
        EXPECT_EQ(alphaAt({x, 300.0f}), 255) << x;
    }
    // Outside the cover nothing counts.
    H.Drag(OnCover({-400.0f, 600.0f}), OnCover({400.0f, 700.0f}), 4);
    EXPECT_EQ(Game->Zones().Revealed(), Scratch::kZoneSide);
}

TEST_F(ScratchCardsTest, ThirtyZonesSettleTheCardOnceAndTheNextComesAfterThreeSeconds) {
    Show(2);
    const Scratch::Card first = Game->CurrentCard();
    // One zone scratched over and over never settles.
    for (int n = 0; n < 20; ++n) {
        H.Drag(OnCover({-30.0f, -30.0f}), OnCover({-10.0f, -10.0f}), 2);
    }
    EXPECT_EQ(Game->Zones().Revealed(), 1);
    EXPECT_FALSE(Game->PrizeGiven());

    ScratchCard();
    EXPECT_EQ(Game->Zones().Revealed(), 30);
    EXPECT_TRUE(Game->PrizeGiven());
    EXPECT_FALSE(Game->CanScratch());
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Card/Cover"));
    ASSERT_EQ(Hub.Paid(), std::vector<int64_t>{first.Prize});
    // The result line takes the place of the hint and the count.
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Hint"));
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Count"));
    EXPECT_EQ(Hub.Prizes.back().From, 3u);
    EXPECT_EQ(Hub.Prizes.back().Type, Analytics::ItemTypes::Scratch);
    // Strokes after the settling pay nothing more.
    StrokeRow(5);
    EXPECT_EQ(Hub.Paid().size(), 1u);

    H.Advance(2.5f, kStep);
    EXPECT_TRUE(Game->PrizeGiven());
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(Game->PrizeGiven());
    EXPECT_TRUE(Game->CanScratch());
    EXPECT_EQ(Game->Zones().Revealed(), 0);
    EXPECT_TRUE(H.IsVisible(std::string(kView) + "/Card/Cover"));
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Timer"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Count/Text"), "x1");

    // The second card of the set does not move the cooldown; with none left the countdown
    // shows after 3 s and no card is dealt.
    H.Advance(0.6f, kStep);
    ScratchCard();
    EXPECT_EQ(Hub.Paid().size(), 2u);
    EXPECT_EQ(Tickets().Scratch, 0);
    EXPECT_EQ(Hub.LastPlays, 1);
    EXPECT_EQ(Hub.Countdowns, 0);
    H.Advance(3.2f, kStep);
    EXPECT_TRUE(Game->PrizeGiven());
    EXPECT_TRUE(H.IsVisible(std::string(kView) + "/Timer"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Timer/Text"), "5h 59m");
    EXPECT_EQ(Hub.Countdowns, 1);
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Count"));
    Hub.CountdownChanged().Emit(MiniGameType::Spin, "1m");
    Hub.CountdownChanged().Emit(MiniGameType::Scratch, "5h 58m");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Timer/Text"), "5h 58m");

    // The refill deals a playable card and hides the countdown.
    Tickets().SetScratches(2);
    H.Advance(0.6f, kStep);
    EXPECT_TRUE(Game->CanScratch());
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Timer"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Count/Text"), "x2");
}

TEST_F(ScratchCardsTest, OutOfCardsTheAdGivesThreeOncePerCooldown) {
    Show(0);
    // A card is dealt but takes no strokes.
    EXPECT_FALSE(Game->CanScratch());
    StrokeRow(0);
    EXPECT_EQ(Game->Zones().Revealed(), 0);
    EXPECT_TRUE(Hub.Kept.empty());
    EXPECT_TRUE(H.IsVisible(std::string(kView) + "/Timer"));
    const std::string ad = std::string(kView) + "/AdButton";
    ASSERT_TRUE(H.IsVisible(ad));

    ASSERT_TRUE(H.Press(ad));
    ASSERT_TRUE(Ads.Pending);
    Ads.Pending();
    Ads.Pending = nullptr;
    H.Advance(0.6f, kStep);
    EXPECT_EQ(Tickets().Scratch, Scratch::kAdCards);
    EXPECT_TRUE(Tickets().ScratchWatched);
    EXPECT_TRUE(Game->CanScratch());
    EXPECT_FALSE(H.IsVisible(ad));
    EXPECT_FALSE(H.IsVisible(std::string(kView) + "/Timer"));
    EXPECT_NE(
        std::find(Analytics.Lines.begin(), Analytics.Lines.end(), "custom mini_game_scratch_ads"),
        Analytics.Lines.end());

    for (int card = 0; card < Scratch::kAdCards; ++card) {
        ScratchCard();
        H.Advance(3.2f, kStep);
        H.Advance(0.6f, kStep);
    }
    EXPECT_EQ(Hub.Paid().size(), 3u);
    EXPECT_EQ(Tickets().Scratch, 0);
    EXPECT_TRUE(H.IsVisible(std::string(kView) + "/Timer"));
    // Taken this cooldown: no second offer, even when an ad is ready.
    AdsController::EnableButtons().Emit();
    EXPECT_FALSE(H.IsVisible(ad));
}

TEST_F(ScratchCardsTest, WithNoAdReadyTheOfferWaitsForOne) {
    Ads.Loaded = false;
    Show(0);
    const std::string ad = std::string(kView) + "/AdButton";
    EXPECT_FALSE(H.IsVisible(ad));
    Ads.Loaded = true;
    AdsController::EnableButtons().Emit();
    EXPECT_TRUE(H.IsVisible(ad));
}

}  // namespace
}  // namespace Tesk::App

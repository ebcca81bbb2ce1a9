#include "app/minigames/PrizeWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/AdsController.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/SceneKit.h"
#include "core/minigames/Wheel.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

namespace Wheel = MiniGames::Wheel;

constexpr float kStep = 0.125f;
constexpr const char* kView = "Canvas/Hub/SpinMiniGame";

/// A hub that writes down what the game asks of it, with the ticket record as it stood.
class FakeHub : public IMiniGameHub {
public:
    struct Call {
        std::string What;
        int64_t Prize = 0;
        int32_t SpinsThen = 0;
        double WheelThen = 0.0;
        std::vector<Engine::Vec2> From;
        Analytics::ItemTypes Type = Analytics::ItemTypes::None;
    };

    explicit FakeHub(AppContext& context) : _context(context) {}

    void OnStartedMiniGame() override { Note("started"); }
    void SetPrizeText(bool active, int64_t prize, std::vector<Engine::Vec2> from,
                      Analytics::ItemTypes type) override {
        Call& c = Note(active ? "prize" : "prize hidden");
        c.Prize = prize;
        c.From = std::move(from);
        c.Type = type;
    }
    void DisableWinText() override { Note("hide result"); }
    void KeepDecidedPrize(MiniGameType game, int64_t prize) override {
        Note(game == MiniGameType::Spin ? "keep" : "keep other").Prize = prize;
    }
    void SetLastPlayTime(MiniGameType game) override {
        Note(game == MiniGameType::Spin ? "last play" : "last play other");
    }
    void StartCountdown(MiniGameType game) override {
        Note(game == MiniGameType::Spin ? "countdown" : "countdown other");
    }
    std::string TimeText(MiniGameType game) const override {
        return game == MiniGameType::Spin ? "5h 59m" : "other";
    }
    void ResetNotifications() override { Note("reminders"); }
    Signal<MiniGameType, const std::string&>& CountdownChanged() override { return Countdown; }
    AppContext& Context() override { return _context; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Call& c : Calls) {
            names.push_back(c.What);
        }
        return names;
    }
    const Call* Find(const std::string& what) const {
        const auto it =
            std::find_if(Calls.begin(), Calls.end(), [&](const Call& c) { return c.What == what; });
        return it != Calls.end() ? &*it : nullptr;
    }

    std::vector<Call> Calls;
    Signal<MiniGameType, const std::string&> Countdown;
    Engine::GameObject* WheelFace = nullptr;

private:
    Call& Note(std::string what) {
        Call c;
        c.What = std::move(what);
        if (_context.Store != nullptr) {
            c.SpinsThen = _context.Store->MiniGameData().Spin;
        }
        if (WheelFace != nullptr) {
            c.WheelThen = WheelFace->GetTransform().LocalEulerAngles().z;
        }
        Calls.push_back(std::move(c));
        return Calls.back();
    }
    AppContext& _context;
};

/// The wheel's view alone on a canvas, over the shipped texts, an in-memory store and a fake hub.
class PrizeWheelTest : public ::testing::Test {
protected:
    PrizeWheelTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
    }

    void Build(bool ads = false) {
        if (ads) {
            Ctx.Context.Ads =
                &H.GetWorld().CreateObject("AdsController").AddComponent<AdsController>(true);
        }
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
            SceneKit::MakeEventSystem(world);
            Engine::GameObject& parent = SceneKit::MakeStretched(world, canvas, "Hub");
            View = &BuildPrizeWheel(world, parent, Hub);
        });
        H.LoadScene("1_Menu");
        Hub.WheelFace = H.Find(std::string(kView) + "/Stand/Wheel");
    }
    void Show(bool shown = true) {
        View->SetActive(shown);
        H.Step(kStep);
    }

    Save::MinigameData& Tickets() { return Store.Store().MiniGameData(); }
    PrizeWheel& Game() { return *View->GetComponent<PrizeWheel>(); }
    bool Visible(const std::string& part) { return H.IsVisible(std::string(kView) + "/" + part); }
    bool SpinPressable() {
        return H.Find(std::string(kView) + "/SpinButton")
            ->GetComponent<UI::Button>()
            ->IsPressable();
    }
    double WheelAngle() { return Hub.WheelFace->GetTransform().LocalEulerAngles().z; }
    /// Taps the spin button and plays the turn and the result out.
    void SpinAndWait() {
        ASSERT_TRUE(H.Tap(std::string(kView) + "/SpinButton"));
        H.Advance(Wheel::kTurnSeconds + Wheel::kResultSeconds + 2 * kStep, kStep);
    }
    size_t Raised(const std::string& line) {
        return static_cast<size_t>(
            std::count(Analytics.Lines.begin(), Analytics.Lines.end(), line));
    }

    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::LiveStore Store;
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    Testing::RecordingAnalytics Analytics;
    FakeHub Hub{Ctx.Context};
    Engine::GameObject* View = nullptr;
};

TEST_F(PrizeWheelTest, ASpinSpendsTheTicketAndKeepsThePrizeBeforeTheWheelTurnsThenPaysItsSlice) {
    Build();
    Tickets().Spin = 1;
    Show();
    ASSERT_TRUE(SpinPressable());
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stand/Wheel/Prize0"), "2,000");
    EXPECT_EQ(H.TextOf(std::string(kView) + "/Stand/Wheel/Prize5"), "250");
    EXPECT_FALSE(Visible("TimerHeader"));
    EXPECT_TRUE(SpinPressable());

    ASSERT_TRUE(H.Tap(std::string(kView) + "/SpinButton"));
    EXPECT_EQ(Game().State(), PrizeWheel::SpinState::Spinning);
    EXPECT_FALSE(SpinPressable());
    EXPECT_EQ(Tickets().Spin, 0);
    EXPECT_EQ(Raised("custom mini_game_spin_start"), 1u);
    EXPECT_EQ(Raised("design SpinStart -1"), 1u);
    // Started, the spin spent with its time, the prize kept, the reminders planned again: all
    // before the wheel has moved.
    ASSERT_EQ(Hub.Names(), (std::vector<std::string>{"started", "last play", "keep", "reminders"}));
    const int32_t slice = Game().DrawnSlice();
    ASSERT_GE(slice, 0);
    const FakeHub::Call keep = *Hub.Find("keep");
    EXPECT_EQ(keep.Prize, Wheel::kPrizes[static_cast<size_t>(slice)]);
    EXPECT_EQ(keep.SpinsThen, 0);
    EXPECT_EQ(keep.WheelThen, 0.0);

    // Halfway the wheel turns and nothing is paid yet.
    H.Advance(Wheel::kTurnSeconds / 2, kStep);
    EXPECT_NE(WheelAngle(), 0.0);
    EXPECT_EQ(Hub.Find("prize"), nullptr);

    H.Advance(Wheel::kTurnSeconds / 2 + kStep, kStep);
    EXPECT_EQ(Game().State(), PrizeWheel::SpinState::Idle);
    EXPECT_EQ(Wheel::SliceAt(WheelAngle()), slice);
    const FakeHub::Call* prize = Hub.Find("prize");
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->Prize, keep.Prize);
    EXPECT_EQ(prize->Type, Analytics::ItemTypes::Spin);
    ASSERT_EQ(prize->From.size(), 1u);
    // The coins start under the pointer, above the wheel's middle.
    const auto* stand = H.Find(std::string(kView) + "/Stand")->GetComponent<UI::RectTransform>();
    EXPECT_NEAR(prize->From[0].x, stand->CanvasRect().Center().x, 1.0f);
    EXPECT_GT(prize->From[0].y, stand->CanvasRect().Center().y);
    EXPECT_NE(Hub.Find("countdown"), nullptr);
    // Still showing the result (where the title was), the button waits; then the wheel
    // locks without a spin.
    EXPECT_FALSE(SpinPressable());
    EXPECT_FALSE(Visible("Title"));
    EXPECT_EQ(Hub.Find("hide result"), nullptr);
    H.Advance(Wheel::kResultSeconds + kStep, kStep);
    EXPECT_NE(Hub.Find("hide result"), nullptr);
    EXPECT_TRUE(Visible("Title"));
    EXPECT_TRUE(Visible("TimerHeader"));
    EXPECT_EQ(H.TextOf(std::string(kView) + "/TimerHeader/TimerText"), "5h 59m");
    EXPECT_FALSE(SpinPressable());
    EXPECT_FALSE(Visible("AdButton"));
    EXPECT_EQ(Game().Pointer().Angle, 0.0);

    // No ticket, no spin.
    const size_t calls = Hub.Calls.size();
    Game().Spin();
    EXPECT_EQ(Hub.Calls.size(), calls);
    EXPECT_EQ(Tickets().Spin, 0);
}

TEST_F(PrizeWheelTest, EverySliceDrawnStopsUnderThePointerWhateverTheWheelStartedFrom) {
    Build();
    Show();
    std::set<int32_t> seen;
    for (int spin = 0; spin < 400 && seen.size() < Wheel::kSlices; ++spin) {
        Tickets().ChangeSpins(1);
        const double from = WheelAngle();
        SpinAndWait();
        const int32_t slice = Game().DrawnSlice();
        seen.insert(slice);
        EXPECT_EQ(Wheel::SliceAt(WheelAngle()), slice) << "spin " << spin << " from " << from;
        // At rest on the turn's end, measured the short way round.
        const double off = Wheel::Normalized(WheelAngle() - Wheel::TargetAngle(slice) + 180.0);
        EXPECT_NEAR(off, 180.0, 0.01) << "spin " << spin;
        EXPECT_EQ(Hub.Calls.back().What, "hide result");
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(Wheel::kSlices));
}

TEST_F(PrizeWheelTest, PegsKickThePointerDuringTheTurnAndItSettlesAfter) {
    Build();
    Tickets().Spin = 1;
    Show();
    ASSERT_TRUE(SpinPressable());
    ASSERT_TRUE(H.Tap(std::string(kView) + "/SpinButton"));
    double highest = 0.0;
    for (float t = 0.0f; t < Wheel::kTurnSeconds; t += kStep) {
        H.Step(kStep);
        highest = std::max(highest, Game().Pointer().Angle);
    }
    EXPECT_GT(highest, 30.0);
    H.Advance(2.0f, kStep);
    EXPECT_EQ(Game().Pointer().Angle, 0.0);
    EXPECT_FALSE(Game().Pointer().Settling);
    EXPECT_EQ(H.Find(std::string(kView) + "/Stand/Arrow")->GetTransform().LocalEulerAngles().z,
              0.0f);
}

TEST_F(PrizeWheelTest, ALockedWheelOffersOneAdSpinPerCooldown) {
    Build(true);
    Tickets().Spin = 0;
    Tickets().SpinWatched = false;
    Show();
    H.Advance(0.5f, kStep);
    // An ad is ready: the offer takes the countdown's place.
    EXPECT_TRUE(Visible("AdButton"));
    EXPECT_FALSE(Visible("TimerHeader"));
    EXPECT_FALSE(SpinPressable());

    ASSERT_TRUE(H.Tap(std::string(kView) + "/AdButton"));
    H.Advance(AdsController::kTestAdSeconds + 3 * kStep, kStep);
    EXPECT_EQ(Tickets().Spin, 1);
    EXPECT_TRUE(Tickets().SpinWatched);
    EXPECT_FALSE(Visible("AdButton"));
    EXPECT_FALSE(Visible("TimerHeader"));
    EXPECT_TRUE(SpinPressable());
    EXPECT_EQ(Raised("custom mini_game_spin_ads"), 1u);
    EXPECT_EQ(Raised("design Spin_Ad_Reward -1"), 1u);

    // The ad spin used, the wheel locks again with its countdown and no second offer, even
    // when another ad becomes ready.
    SpinAndWait();
    EXPECT_EQ(Tickets().Spin, 0);
    EXPECT_TRUE(Visible("TimerHeader"));
    EXPECT_FALSE(Visible("AdButton"));
    AdsController::EnableButtons().Emit();
    H.Step(kStep);
    EXPECT_FALSE(Visible("AdButton"));
    EXPECT_TRUE(Visible("TimerHeader"));
    Game().OnAdClicked();
    H.Advance(AdsController::kTestAdSeconds + 3 * kStep, kStep);
    EXPECT_EQ(Tickets().Spin, 0);

    // A new cooldown (the hub clears the flag) offers it again when an ad loads.
    Tickets().SpinWatched = false;
    AdsController::EnableButtons().Emit();
    H.Step(kStep);
    EXPECT_TRUE(Visible("AdButton"));
    EXPECT_FALSE(Visible("TimerHeader"));
}

TEST_F(PrizeWheelTest, WithoutAnAdTheLockedWheelShowsItsCountdownOnlyWhileShown) {
    Build();
    Tickets().Spin = 0;
    Show();
    const std::string timer = std::string(kView) + "/TimerHeader/TimerText";
    EXPECT_TRUE(Visible("TimerHeader"));
    EXPECT_FALSE(Visible("AdButton"));
    EXPECT_EQ(H.TextOf(timer), "5h 59m");
    Hub.Countdown.Emit(MiniGameType::Spin, "5h 58m");
    EXPECT_EQ(H.TextOf(timer), "5h 58m");
    Hub.Countdown.Emit(MiniGameType::Scratch, "1h 0m");
    EXPECT_EQ(H.TextOf(timer), "5h 58m");
    // Hidden it follows nothing; shown again it reads the hub's time afresh.
    Show(false);
    Hub.Countdown.Emit(MiniGameType::Spin, "5h 57m");
    EXPECT_EQ(H.TextOf(timer), "5h 58m");
    Show(true);
    EXPECT_EQ(H.TextOf(timer), "5h 59m");
    // The hub's refill arrives while it is shown: it takes the spin at once.
    Tickets().ChangeSpins(1);
    H.Step(kStep);
    EXPECT_FALSE(Visible("TimerHeader"));
    EXPECT_TRUE(SpinPressable());
}

TEST_F(PrizeWheelTest, ClosedMidTurnTheHubIsStillHandedThePrizeOnce) {
    Build();
    Tickets().Spin = 1;
    Show();
    ASSERT_TRUE(SpinPressable());
    ASSERT_TRUE(H.Tap(std::string(kView) + "/SpinButton"));
    H.Advance(1.0f, kStep);
    Show(false);
    H.Advance(Wheel::kTurnSeconds + Wheel::kResultSeconds, kStep);
    const std::vector<std::string> names = Hub.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "prize"), 1);
    EXPECT_EQ(Hub.Find("prize")->Prize, Hub.Find("keep")->Prize);
    Show(true);
    EXPECT_EQ(Game().State(), PrizeWheel::SpinState::Idle);
    EXPECT_TRUE(Visible("TimerHeader"));
}

}  // namespace
}  // namespace Tesk::App

#include "app/match/OpponentChat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/App.h"
#include "app/shell/SaveGameHolder.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/SceneKit.h"
#include "core/math/Random.h"
#include "core/support/TempDir.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr const char* kPanel = "Canvas/Chat/Panel";
constexpr const char* kPlayerText = "Canvas/Chat/PlayerBalloon/Text";
constexpr const char* kOpponentText = "Canvas/Chat/OpponentBalloon/Text";

const std::array<std::string, 6> kTexts{"Hi!",       "Hey there!", "Good luck!",
                                        "Have fun!", "Good game!", "Well played!"};

int IndexOf(const std::string& text) {
    const auto it = std::ranges::find(kTexts, text);
    return it == kTexts.end() ? -1 : static_cast<int>(it - kTexts.begin());
}

/// The chat on a canvas over the shipped texts, with its chances drawn from a seed of the test.
class ChatTest : public ::testing::Test {
protected:
    ChatTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &Store.Store());
        H.Step(kFrame);
        H.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            App::SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
            Chat = &BuildChatPanel(world, canvas, &Ctx.Bus);
            Chat->Chance = &Chances;
        });
        H.LoadScene("2_Game");
    }

    double Now() { return H.GetEngine().GetTime().Time(); }
    Engine::GameObject& Get(const std::string& path) {
        Engine::GameObject* o = H.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    float Alpha(const std::string& balloon) {
        return Get("Canvas/Chat/" + balloon).GetComponent<UI::CanvasGroup>()->Alpha;
    }
    float PanelY() { return Get(kPanel).GetComponent<UI::RectTransform>()->AnchoredPosition.y; }
    size_t Played(std::string_view clip) {
        return static_cast<size_t>(std::ranges::count(Testing::AudioOf(H).Effects, clip));
    }
    template <typename Pred>
    bool StepUntil(Pred done, double limit = 10.0) {
        const double end = Now() + limit;
        while (!done()) {
            if (Now() > end) {
                return false;
            }
            H.Step(kFrame);
        }
        return true;
    }
    void Wait(double seconds) {
        const double end = Now() + seconds;
        StepUntil([&] { return Now() >= end - 1e-9; }, seconds + 1.0);
    }
    /// Opens the panel and sends line `index` with its button.
    void Send(int index) {
        Chat->Show();
        Wait(ChatPanel::kSlideTime + 0.05);
        ASSERT_TRUE(H.Press(std::string(kPanel) + "/Line" + std::to_string(index)));
    }
    /// Seconds from now until the opponent starts its next answer; negative when none comes
    /// within `limit`.
    double UntilAnswer(double limit = 5.0) {
        const double from = Now();
        const size_t before = Played("_chatOpponent");
        if (!StepUntil([&] { return Played("_chatOpponent") > before; }, limit)) {
            return -1.0;
        }
        return Now() - from;
    }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    Random Chances{3};
    ChatPanel* Chat = nullptr;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld()};
};

TEST_F(ChatTest, PanelSlidesUpAtConstantSpeedAndDownAgainStayingShown) {
    EXPECT_FALSE(Get(kPanel).ActiveSelf());
    const float closed = PanelY();
    Chat->Show();
    EXPECT_TRUE(Get(kPanel).ActiveSelf());
    Wait(0.1);
    const float half = PanelY();
    Wait(0.15);
    const float open = PanelY();
    EXPECT_GT(open - closed, 700.0f);
    EXPECT_NEAR(half - closed, (open - closed) / 2.0f, (open - closed) * 0.05f);
    EXPECT_TRUE(Chat->IsOpened());

    ASSERT_TRUE(H.Press(std::string(kPanel) + "/CloseButton"));
    Wait(0.25);
    EXPECT_FLOAT_EQ(PanelY(), closed);
    EXPECT_FALSE(Chat->IsOpened());
    EXPECT_TRUE(Get(kPanel).ActiveSelf());
}

TEST_F(ChatTest, TheShadeDimsTheMatchWhileThePanelIsOpenAndATapOnItClosesThePanel) {
    const std::string shade = "Canvas/Chat/Shade";
    EXPECT_FALSE(H.IsVisible(shade));
    Chat->Show();
    Wait(ChatPanel::kSlideTime + 0.05);
    ASSERT_TRUE(H.IsVisible(shade));
    EXPECT_FLOAT_EQ(Get(shade).GetComponent<UI::CanvasGroup>()->Alpha, 1.0f);
    EXPECT_GT(Get(shade).GetComponent<UI::Image>()->Color.a, 0.4f) << "it dims";
    // Above the panel, where only the shade is.
    const Engine::Rect panel = Get(kPanel).GetComponent<UI::RectTransform>()->CanvasRect();
    H.TapAt({panel.Center().x, panel.Max().y + 200.0f});
    EXPECT_FALSE(Chat->IsOpened());
    Wait(ChatPanel::kSlideTime + 0.05);
    EXPECT_FALSE(H.IsVisible(shade));
}

TEST_F(ChatTest, EachLineIsAnsweredInKindTwoToThreeSecondsLater) {
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        std::set<int> answers;
        for (int round = 0; round < 8; ++round) {
            Analytics.Lines.clear();
            Send(index);
            EXPECT_EQ(H.TextOf(kPlayerText), kTexts[static_cast<size_t>(index)]);
            EXPECT_EQ(Played("_chatPlayer"), static_cast<size_t>(index * 8 + round + 1));
            EXPECT_FALSE(Chat->IsOpened());
            EXPECT_EQ(Analytics.Lines.at(0),
                      "custom chat_clicked dialog_index=" + std::to_string(index));
            EXPECT_TRUE(Analytics.Lines.at(1).starts_with("design Chat_Clicked:Dialog_" +
                                                          std::to_string(index)));
            Wait(0.35);
            EXPECT_FLOAT_EQ(Alpha("PlayerBalloon"), 1.0f);
            const double delay = UntilAnswer() + 0.35;
            EXPECT_GE(delay, 2.0 - 1e-6);
            EXPECT_LE(delay, 3.0 + kFrame + 1e-6);
            const int answer = IndexOf(H.TextOf(kOpponentText));
            EXPECT_EQ(answer / 2, index / 2) << H.TextOf(kOpponentText);
            answers.insert(answer);
            Wait(0.35);
            EXPECT_FLOAT_EQ(Alpha("OpponentBalloon"), 1.0f);
            // Both balloons are gone once the answer has had its second and its fade.
            Wait(1.0);
            EXPECT_FLOAT_EQ(Alpha("PlayerBalloon"), 0.0f);
            EXPECT_FLOAT_EQ(Alpha("OpponentBalloon"), 0.0f);
        }
        // Either line of the kind comes up, the player's own included.
        EXPECT_EQ(answers.size(), 2u);
    }
}

TEST_F(ChatTest, AnAnswerUnderWayIsNotRepeatedForASecondLine) {
    // Try seeds until the second line's pause ends while the first answer still shows; then
    // one answer only. The draws come in the order the two pauses start, then the answer.
    int checked = 0;
    for (uint64_t seed = 1; seed < 200 && checked < 3; ++seed) {
        Random copy(seed);
        const float first = copy.Range(ChatPanel::kRespondMin, ChatPanel::kRespondMax);
        const float second = copy.Range(ChatPanel::kRespondMin, ChatPanel::kRespondMax);
        constexpr double kGap = 0.5;
        const double start = 1.0 + first;
        const double end = kGap + 1.0 + second;
        if (end <= start + 0.05 || end >= start + 0.95) {
            continue;
        }
        ++checked;
        Chances = Random(seed);
        const size_t before = Played("_chatOpponent");
        Send(0);
        Wait(kGap - ChatPanel::kSlideTime - 0.05);
        Send(2);
        EXPECT_EQ(H.TextOf(kPlayerText), "Good luck!");
        Wait(6.0);
        EXPECT_EQ(Played("_chatOpponent"), before + 1) << seed;
        // The one answer is of the kind of the line sent last.
        EXPECT_EQ(IndexOf(H.TextOf(kOpponentText)) / 2, 1);
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(ChatTest, PanelIsHiddenAfterTheAnswerUnlessOpenedAgain) {
    Send(4);
    ASSERT_GT(UntilAnswer(), 0.0);
    Wait(1.1);
    EXPECT_FALSE(Get(kPanel).ActiveSelf());

    Send(5);
    ASSERT_GT(UntilAnswer(), 0.0);
    Chat->Show();
    Wait(1.1);
    EXPECT_TRUE(Get(kPanel).ActiveSelf());
    EXPECT_TRUE(Chat->IsOpened());
}

/// The whole match against the computer as a player meets it, on the canvases of a 9:16 and
/// of a tall phone, in both variants.
class ChatInMatchTest : public ::testing::TestWithParam<std::tuple<YatzyType, float>> {
protected:
    ChatInMatchTest() {
        Testing::WriteManifest(Dir.Path / "sounds", 3, 4, 4, 3);
        H.emplace(Testing::PhoneWith(4096));
        H->GetEngine().SetCanvasSize({1080.0f, std::get<1>(GetParam())});
        Boot(H->GetEngine(), {Dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, Dir.Path / "sounds"});
        Save::SaveGame& store = *SaveGameHolder::Instance()->Store();
        store.PlayerData().TutorialCompleted = true;
        store.GameData().PlayModeType = Save::PlayMode::Multi;
        store.GameData().GameYatzyType = std::get<0>(GetParam());
        H->LoadScene("2_Game");
        H->Advance(0.5f);
    }
    Engine::Rect RectOf(const std::string& path) {
        Engine::GameObject* o = H->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr ? o->GetComponent<UI::RectTransform>()->CanvasRect() : Engine::Rect{};
    }

    Testing::TempDir Dir;
    std::optional<Engine::Harness> H;
};

TEST_P(ChatInMatchTest, BalloonsStandClearOfTheSheetsTopAndTheShadeCoversTheRollButton) {
    const std::string table =
        std::string("Canvas/TableArea/") +
        (std::get<0>(GetParam()) == YatzyType::Yatzy ? "YatzyTable" : "YahtzeeTable");
    ASSERT_TRUE(H->IsVisible(table));
    ASSERT_TRUE(H->IsVisible("Canvas/Hud/RollButton"));
    const std::string count = "Canvas/Hud/RollButton/Letters/CountBadge/Count";
    const std::string rollsLeft = H->TextOf(count);

    ASSERT_TRUE(H->Tap("Canvas/Hud/ChatButton"));
    H->Advance(0.3f);
    ASSERT_TRUE(H->IsVisible("Canvas/Chat/Shade"));
    const Engine::Rect shade = RectOf("Canvas/Chat/Shade");
    const Engine::Rect roll = RectOf("Canvas/Hud/RollButton");
    EXPECT_EQ(Engine::Intersect(shade, roll), roll) << "the roll button's place is dimmed";
    // Its place takes no roll while the chat is open.
    H->TapAt(roll.Center());
    H->Advance(0.3f);
    EXPECT_EQ(H->TextOf(count), rollsLeft);

    // A line sent: the balloons take their places as it shows.
    ChatPanel& chat = *H->GetWorld().FindObjectsOfType<ChatPanel>().at(0);
    if (!chat.IsOpened()) {
        chat.Show();
        H->Advance(0.3f);
    }
    ASSERT_TRUE(H->Press("Canvas/Chat/Panel/Line0"));
    H->Advance(0.3f);
    ASSERT_TRUE(H->IsVisible("Canvas/Chat/PlayerBalloon"));
    const Engine::Rect header = RectOf(table + "/Header");
    const Engine::Rect first = RectOf(table + "/UpperSection/Ones");
    for (const char* balloon : {"Canvas/Chat/PlayerBalloon", "Canvas/Chat/OpponentBalloon"}) {
        SCOPED_TRACE(balloon);
        const Engine::Rect b = RectOf(balloon);
        for (const Engine::Rect& covered : {header, first}) {
            const Engine::Vec2 shared = Engine::Intersect(b, covered).Size;
            EXPECT_EQ(shared.x * shared.y, 0.0f);
        }
        EXPECT_GE(b.Position.y, RectOf(table).Max().y);
        EXPECT_LE(b.Max().y, std::get<1>(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, ChatInMatchTest,
                         ::testing::Combine(::testing::Values(YatzyType::Yatzy, YatzyType::Yahtzee),
                                            ::testing::Values(1920.0f, 2400.0f)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param) == YatzyType::Yatzy
                                                    ? "Yatzy"
                                                    : "Yahtzee") +
                                    "_" + std::to_string(static_cast<int>(std::get<1>(test.param)));
                         });

}  // namespace
}  // namespace Tesk::App

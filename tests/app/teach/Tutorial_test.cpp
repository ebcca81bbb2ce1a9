#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/match/GameController.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SaveGameHolder.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/teach/TutorialArrow.h"
#include "app/teach/TutorialBubble.h"
#include "app/teach/TutorialConfig.h"
#include "app/teach/TutorialController.h"
#include "app/teach/TutorialShade.h"
#include "app/ui/Theme.h"
#include "core/dice/DiceRoller.h"
#include "core/match/SavedMatch.h"
#include "core/support/TempDir.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

constexpr float kStep = 0.125f;
constexpr const char* kBubble = "Canvas/Tutorial/Bubble";
constexpr const char* kBubbleText = "Canvas/Tutorial/Bubble/Text";
constexpr const char* kShade = "Canvas/Tutorial/Shade";
constexpr const char* kSkip = "Canvas/Tutorial/SkipButton";
constexpr const char* kPrompt = "Canvas/WannaPlayPopup";
constexpr const char* kSkipQuestion = "Canvas/SkipLessonPopup";
constexpr const char* kRoll = "Canvas/Hud/RollButton";
constexpr const char* kCup = "Canvas/PlayerDice/PlayerCup";

std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(YATZY_SOURCE_ASSETS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One step of each kind, in the order a lesson meets them. Step 7 is never reached.
const char* const kScript = R"({
  "Arrow": {"AnimSpeed": 0.5, "YDiff": 30},
  "Actions": [
    {"Name": "Hello", "Type": "Text", "Text": "tutorialWelcome", "BubblePos": "Middle"},
    {"Name": "Look", "Type": "Show", "Text": "tutorialScore", "Objects": ["Canvas/Hud/SoloScore"]},
    {"Name": "Roll", "Type": "ForceClick", "Objects": ["Canvas/Hud/RollButton"],
     "ClickableCount": 1, "IsRoll": true, "Rolls": [2, 6, 4, 4, 1]},
    {"Name": "Keep", "Type": "ForceClick", "Text": "tutorialKeep", "ClickableCount": 2,
     "Objects": ["Canvas/PlayerDice/PlayerCup/Die0", "Canvas/PlayerDice/PlayerCup/Die1",
                 "Canvas/PlayerDice/PlayerCup/Die2"],
     "ClickableDie": [0, 1], "ResetDiePositions": true},
    {"Name": "Ask", "Type": "AskWannaPlay"},
    {"Name": "Bye", "Type": "Text", "Text": "tutorialOnYourOwn"},
    {"Name": "End", "Type": "End"},
    {"Name": "Never", "Type": "Text", "Text": "tutorialKept"}
  ]
})";

/// The shipped resources, with the tutorial script replaced when a test gives one.
class ScriptResources : public Engine::ITextResources {
public:
    explicit ScriptResources(std::optional<std::string> script) : _script(std::move(script)) {}
    std::optional<std::string> Load(std::string_view name) const override {
        if (name == kTutorialResource && _script) {
            return _script;
        }
        return _shipped.Load(name);
    }

private:
    std::optional<std::string> _script;
    Engine::FolderTextResources _shipped{YATZY_SOURCE_ASSETS_DIR};
};

/// The real match scene with the records in memory and a script of the test's choosing.
class TutorialTest : public ::testing::Test {
protected:
    void Open(std::optional<std::string> script = kScript,
              Engine::Vec2 canvas = {1080.0f, 1920.0f}) {
        Engine::EngineOptions options = Testing::PhoneWith(4096);
        options.TextResources = std::make_unique<ScriptResources>(std::move(script));
        H.emplace(std::move(options));
        H->GetEngine().SetCanvasSize(canvas);
        Ctx.emplace(H->GetWorld(), &Store.Store());
        Ctx->ReportTo(Analytics, &Store.Store());
        H->GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H->GetWorld().RegisterScene("0_SplashScreen", [](Engine::World&) {});
        H->GetWorld().RegisterScene("2_Game",
                                    [this](Engine::World& w) { App::BuildGameScene(w, *Ctx); });
        H->LoadScene("2_Game");
    }
    TutorialController& Tutorial() { return *TutorialController::Instance(); }
    GameController& Match() { return *H->GetWorld().FindObjectOfType<GameController>(); }
    Save::PlayerData& Player() { return Store.Store().PlayerData(); }
    Save::GameData& Game() { return Store.Store().GameData(); }
    void Wait(float seconds) { H->Advance(seconds, kStep); }
    bool Shown(const std::string& path) { return H->IsVisible(path); }
    /// A touch on the dimmed middle of the table.
    void TouchShade() { H->TapAt({540, 1150}); }
    bool Lit(const std::string& path) {
        const auto* rect = H->Find(path)->GetComponent<UI::RectTransform>();
        const Engine::Vec2 centre = rect->CanvasRect().Center();
        for (const Engine::Rect& hole : H->Find(kShade)->GetComponent<TutorialShade>()->Holes) {
            if (hole.Contains(centre)) {
                return true;
            }
        }
        return false;
    }
    Engine::Rect RectOf(const std::string& path) {
        return H->Find(path)->GetComponent<UI::RectTransform>()->CanvasRect();
    }
    TutorialShade& Shade() { return *H->Find(kShade)->GetComponent<TutorialShade>(); }
    /// Plays the shipped lesson to its end as a player who does what each step asks, and calls
    /// `look(step)` once each step has settled (its bubble in, its prompt open). `lifted` holds
    /// the dice the script has lifted and not yet put back, as the script says.
    void PlayLesson(const std::function<void(size_t step, const std::set<int32_t>& lifted)>& look) {
        for (int guard = 0; guard < 600 && Tutorial().ActionIndex() == 0; ++guard) {
            H->Step(kStep);
        }
        const std::vector<TutorialAction>& actions = Tutorial().Config().Actions;
        std::set<int32_t> lifted;
        while (Tutorial().IsRunning()) {
            const int32_t index = Tutorial().ActionIndex();
            const TutorialAction& action = actions[static_cast<size_t>(index - 1)];
            lifted.insert(action.ClickableDie.begin(), action.ClickableDie.end());
            Wait(0.5f);
            look(static_cast<size_t>(index - 1), lifted);
            if (action.Type == TutorialActionType::ForceClick) {
                // Those the look pressed already are passed over.
                for (const std::string& path : action.Objects) {
                    const auto* button = H->Find(path)->GetComponent<UI::Button>();
                    if (Tutorial().ActionIndex() == index && Tutorial().TakesPress(*button)) {
                        ASSERT_TRUE(H->Tap(path)) << action.Name;
                    }
                }
            } else if (action.Type == TutorialActionType::AskWannaPlay) {
                ASSERT_TRUE(H->Tap(std::string(kPrompt) + "/Panel/PositiveButton"));
            } else if (action.Type != TutorialActionType::End) {
                TouchShade();
            }
            if (action.ResetDiePositions) {
                lifted.clear();
            }
            for (int guard = 0;
                 guard < 600 && Tutorial().IsRunning() && Tutorial().ActionIndex() == index;
                 ++guard) {
                H->Step(kStep);
            }
            ASSERT_TRUE(!Tutorial().IsRunning() || Tutorial().ActionIndex() > index)
                << action.Name << " never ended";
        }
    }
    /// Runs the script from its start to the first frame of step `index`, doing what each
    /// step before it waits for.
    void RunTo(int32_t index) {
        for (int guard = 0; guard < 600 && Tutorial().ActionIndex() == 0; ++guard) {
            H->Step(kStep);
        }
        while (Tutorial().ActionIndex() <= index) {
            const int32_t running = Tutorial().ActionIndex() - 1;
            switch (running) {
                case 2:
                    // More than the lesson's single first roll, so that the dice can be held.
                    Match().PlayerCup.RollCount = 3;
                    ASSERT_TRUE(H->Tap(kRoll));
                    break;
                case 3:
                    ASSERT_TRUE(H->Tap(std::string(kCup) + "/Die0"));
                    ASSERT_TRUE(H->Tap(std::string(kCup) + "/Die1"));
                    break;
                case 4:
                    Wait(0.75f);
                    ASSERT_TRUE(H->Tap(std::string(kPrompt) + "/Panel/PositiveButton"));
                    break;
                default:
                    TouchShade();
            }
            for (int guard = 0; guard < 600 && Tutorial().ActionIndex() == running + 1; ++guard) {
                H->Step(kStep);
            }
            ASSERT_GT(Tutorial().ActionIndex(), running + 1)
                << "step " << running << " never ended";
        }
    }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    std::optional<Engine::Harness> H;
    std::optional<Testing::TestContext> Ctx;
};

TEST(TutorialConfig, TheShippedScriptLoadsAndSpeaksOnlyThroughTheTextTables) {
    auto config = ParseTutorialConfig(ReadAsset("content/tutorial.json"));
    ASSERT_TRUE(config) << config.Error();
    const auto table = nlohmann::json::parse(ReadAsset("Localization/en-US.json"))["items"];
    for (const TutorialAction& step : config.Value().Actions) {
        if (!step.Text.empty()) {
            EXPECT_TRUE(table.contains(step.Text)) << step.Name << ": " << step.Text;
        }
    }
}

TEST(TutorialConfig, BadScriptsAreRefusedWithTheStepNamed) {
    struct Case {
        const char* Step;
        const char* Error;
    };
    const auto wrap = [](const std::string& steps) {
        return R"({"Arrow": {"AnimSpeed": 0.5, "YDiff": 30}, "Actions": [)" + steps +
               R"(, {"Name": "Ask", "Type": "AskWannaPlay"}]})";
    };
    const Case cases[] = {
        {R"({"Name": "Roll", "Type": "Jump"})",
         R"(tutorial.json: Actions[0] "Roll": Type "Jump" is none of)"},
        {R"({"Name": "Roll", "Type": "ForceClick", "Objects": ["Canvas/Hud/RollButton"],
             "ClickableCount": 1, "IsRoll": true, "Rolls": [1, 2, 7, 4, 5]})",
         R"(Actions[0] "Roll": Rolls holds 7, not a whole number from 1 to 6)"},
        {R"({"Name": "Roll", "Type": "ForceClick", "Objects": ["Canvas/Hud/RollButton"],
             "ClickableCount": 1, "IsRoll": true, "Rolls": [1, 2, 3]})",
         R"(Actions[0] "Roll": Rolls must be 5 faces from 1 to 6)"},
        {R"({"Name": "Keep", "Type": "ForceClick", "Objects": ["A", "B"], "ClickableCount": 3})",
         R"(Actions[0] "Keep": ClickableCount 3 is more than its 2 Objects)"},
        {R"({"Name": "Keep", "Type": "ForceClick", "Objects": []})",
         R"(Actions[0] "Keep": a ForceClick step needs Objects to press)"},
        {R"({"Name": "Hi", "Type": "Text", "Txt": "hello"})",
         R"(Actions[0] "Hi": unknown member "Txt")"},
        {R"({"Name": "Hi", "Type": "Text", "Objects": ["A"]})",
         R"(Actions[0] "Hi": Objects are only lifted by Show and ForceClick steps)"},
        {R"({"Name": "Hi", "Type": "Text", "BubblePos": "Left"})",
         R"(Actions[0] "Hi": BubblePos "Left" is neither Top nor Middle)"},
        {R"({"Name": "Hi", "Type": "Show", "Objects": ["A"], "ClickableDie": [1, 5]})",
         R"(Actions[0] "Hi": ClickableDie holds 5, not a whole number from 0 to 4)"},
        {R"({"Name": "Hi", "Type": "Text", "Rolls": [1, 1, 1, 1, 1]})",
         R"(Actions[0] "Hi": Rolls are only preset by a ForceClick step with IsRoll)"},
        {R"({"Type": "Text"})", R"(Actions[0]: missing member "Name")"},
        {R"({"Name": "Ask again", "Type": "AskWannaPlay"})",
         "tutorial.json: Actions must hold exactly one AskWannaPlay step, not 2"},
    };
    for (const Case& c : cases) {
        auto config = ParseTutorialConfig(wrap(c.Step));
        ASSERT_FALSE(config) << c.Step;
        EXPECT_NE(config.Error().find(c.Error), std::string::npos) << config.Error();
    }
    EXPECT_FALSE(
        ParseTutorialConfig("{\"Arrow\": {\"AnimSpeed\": 0, \"YDiff\": 1}, \"Actions\": []}"));
    EXPECT_FALSE(ParseTutorialConfig("[1, 2"));
}

TEST_F(TutorialTest, APlayerPastTheTutorialGetsAnOrdinaryMatch) {
    Player().TutorialCompleted = true;
    Player().PlayerName = "Ayşe";
    Game().GameYatzyType = YatzyType::Yatzy;
    Open();
    Wait(1.0f);
    EXPECT_FALSE(Tutorial().IsTutorial());
    EXPECT_FALSE(Tutorial().IsRunning());
    EXPECT_FALSE(Shown(kShade));
    EXPECT_FALSE(Shown(kBubble));
    EXPECT_EQ(Player().PlayerName, "Ayşe");
    EXPECT_EQ(Match().Variant(), YatzyType::Yatzy);
    EXPECT_EQ(Match().PlayerCup.RollCount, 3);
    EXPECT_TRUE(Shown("Canvas/Hud/LeaveButton"));
}

TEST_F(TutorialTest, AScriptThatNamesAMissingObjectLeavesTheMatchOrdinaryAndSaysWhichStep) {
    std::string script = kScript;
    script.replace(script.find("Canvas/Hud/SoloScore"), 20, "Canvas/Hud/Nowhere");
    Open(script);
    EXPECT_FALSE(Tutorial().IsTutorial());
    bool logged = false;
    for (const auto& line : H->GetEngine().GetLog().Lines()) {
        logged =
            logged || line.Text.find("Actions[1] \"Look\": no object \"Canvas/Hud/Nowhere\"") !=
                          std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(TutorialTest, TheLessonIsASoloYahtzeeMatchForNothingThatStartsAfterHalfASecond) {
    Game().PlayModeType = Save::PlayMode::Multi;
    Game().GameYatzyType = YatzyType::Yatzy;
    Game().Bet = InfNumber(500.0);
    Game().Reward = 2.0f;
    Open();
    EXPECT_TRUE(Tutorial().IsTutorial());
    EXPECT_EQ(Game().PlayModeType, Save::PlayMode::Solo);
    EXPECT_EQ(Match().Mode(), Save::PlayMode::Solo);
    EXPECT_EQ(Match().Variant(), YatzyType::Yahtzee);
    EXPECT_EQ(Game().Bet, InfNumber(0.0));
    EXPECT_EQ(Game().Reward, 0.0f);
    EXPECT_TRUE(std::regex_match(Player().PlayerName, std::regex("Player[1-9][0-9]{0,2}")))
        << Player().PlayerName;
    EXPECT_TRUE(Shown(kShade));
    EXPECT_EQ(Match().PlayerCup.RollCount, 1);
    for (const char* button : {"LeaveButton", "ChatButton"}) {
        EXPECT_FALSE(Shown(std::string("Canvas/Hud/") + button)) << button;
    }
    Wait(0.375f);
    EXPECT_EQ(Tutorial().ActionIndex(), 0);
    Wait(0.25f);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);
    EXPECT_TRUE(Shown(kBubble));
    EXPECT_EQ(H->TextOf(kBubbleText), "Welcome! Let's play your first turn of Yahtzee together.");
}

TEST_F(TutorialTest, TalkingStepsEndByATouchOrAfterThreeSecondsAndTheNextFollowsHalfASecondLater) {
    Open();
    Wait(0.5f);
    ASSERT_EQ(Tutorial().ActionIndex(), 1);
    auto bubbleCentre = [this] {
        return H->Find(kBubble)->GetComponent<UI::RectTransform>()->CanvasRect().Center();
    };
    const Engine::Vec2 middle = H->GetEngine().CanvasSize() * 0.5f;
    EXPECT_NEAR(bubbleCentre().y, middle.y, 1.0f);
    TouchShade();
    Wait(0.375f);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);
    Wait(0.25f);
    ASSERT_EQ(Tutorial().ActionIndex(), 2);
    // Its own place, near the top, would cover the score panel the step lights: it stands
    // below the panel and its arrow instead.
    EXPECT_LT(bubbleCentre().y, middle.y + 500.0f);
    // The showing step lights the score panel and points at it from below: it is high up.
    EXPECT_TRUE(Lit("Canvas/Hud/SoloScore"));
    EXPECT_FALSE(Lit(kRoll));
    ASSERT_EQ(Tutorial().Arrows().size(), 1u);
    TutorialArrow& arrow = *Tutorial().Arrows()[0];
    EXPECT_TRUE(arrow.PointsUp());
    const Engine::Rect target =
        H->Find("Canvas/Hud/SoloScore")->GetComponent<UI::RectTransform>()->CanvasRect();
    const Engine::Rect at = arrow.GetGameObject().GetComponent<UI::RectTransform>()->CanvasRect();
    EXPECT_NEAR(at.Center().x, target.Center().x, 1.0f);
    EXPECT_LT(at.Max().y, target.Min().y);
    // Left alone, it ends by itself.
    Wait(2.875f);
    EXPECT_EQ(Tutorial().ActionIndex(), 2);
    Wait(0.75f);
    EXPECT_EQ(Tutorial().ActionIndex(), 3);
    EXPECT_TRUE(Tutorial().Arrows().size() == 1u && !Tutorial().Arrows()[0]->PointsUp());
}

TEST_F(TutorialTest, APressingStepIgnoresTouchesPresetsTheRollAndWaitsForTheDiceToLand) {
    Open();
    RunTo(2);
    ASSERT_EQ(Tutorial().ActionIndex(), 3);
    EXPECT_TRUE(Lit(kRoll));
    TouchShade();
    Wait(4.0f);
    EXPECT_EQ(Tutorial().ActionIndex(), 3);
    // The keyboard reaches only what is lit: here the roll button.
    H->PressKey(Engine::KeyCode::Alpha1);
    EXPECT_EQ(Match().PlayerCup.Die[0].State, DiceState::Default);
    Match().PlayerCup.RollCount = 3;  // so that the next step can hold dice
    H->PressKey(Engine::KeyCode::Space);
    const int32_t expected[5] = {2, 6, 4, 4, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Match().PlayerCup.Die[static_cast<size_t>(i)].Digit, expected[i]) << i;
    }
    Wait(1.0f);
    EXPECT_EQ(Tutorial().ActionIndex(), 3);
    Wait(0.25f);
    EXPECT_EQ(Tutorial().ActionIndex(), 4);
}

TEST_F(TutorialTest, APressingStepCountsEachLitButtonOnceAndFreesThemWhenItEnds) {
    Open();
    Wait(0.5f);
    TouchShade();
    Wait(0.625f);
    TouchShade();
    Wait(0.625f);
    Match().PlayerCup.RollCount = 3;
    ASSERT_TRUE(H->Tap(kRoll));
    Wait(1.25f);
    ASSERT_EQ(Tutorial().ActionIndex(), 4);
    const std::string die0 = std::string(kCup) + "/Die0";
    EXPECT_TRUE(Lit(die0));
    ASSERT_TRUE(H->Tap(die0));
    EXPECT_EQ(Tutorial().Clicked, 1);
    EXPECT_TRUE(Match().PlayerCup.Die[0].IsLocked());
    // A second press of the same die neither counts nor lets go of it.
    EXPECT_FALSE(H->Press(die0));
    H->Tap(die0);
    EXPECT_EQ(Tutorial().Clicked, 1);
    EXPECT_TRUE(Match().PlayerCup.Die[0].IsLocked());
    // A die that is not lit lies under the shade.
    H->Tap(std::string(kCup) + "/Die3");
    EXPECT_FALSE(Match().PlayerCup.Die[3].IsLocked());
    EXPECT_EQ(Tutorial().Clicked, 1);
    ASSERT_TRUE(H->Tap(std::string(kCup) + "/Die1"));
    EXPECT_EQ(Tutorial().Clicked, 0);
    EXPECT_TRUE(H->Press(die0));  // pressable again: it lets go of the die
    EXPECT_FALSE(Match().PlayerCup.Die[0].IsLocked());
    EXPECT_FALSE(Lit(die0));
}

TEST_F(TutorialTest, AnsweringThePromptCompletesTheTutorialAndTheSkipButtonLeavesForTheMenu) {
    Open();
    RunTo(4);
    ASSERT_EQ(Tutorial().ActionIndex(), 5);
    Wait(0.375f);
    EXPECT_FALSE(Shown(kPrompt));
    Wait(0.5f);
    EXPECT_TRUE(Shown(kPrompt));
    EXPECT_EQ(H->TextOf(std::string(kPrompt) + "/Panel/Title"), "Ready to play?");
    EXPECT_FALSE(Shown(std::string(kPrompt) + "/Panel/NegativeButton"));
    TouchShade();
    Wait(4.0f);
    EXPECT_EQ(Tutorial().ActionIndex(), 5);
    EXPECT_FALSE(Player().TutorialCompleted);

    ASSERT_TRUE(H->Tap(std::string(kPrompt) + "/Panel/PositiveButton"));
    EXPECT_TRUE(Player().TutorialCompleted);
    EXPECT_TRUE(Player().Dirty);
    EXPECT_TRUE(Shown(kSkip));
    EXPECT_EQ(Tutorial().ActionIndex(), 6);
    EXPECT_EQ(H->TextOf(kBubbleText), "Great! The dice are all yours now. Have fun!");

    Wait(0.5f);  // the prompt's shade leaves with it
    Analytics.Lines.clear();
    // Once answered, the lesson is done with: skipping asks nothing.
    ASSERT_TRUE(H->Tap(kSkip));
    EXPECT_FALSE(Shown(kSkipQuestion));
    EXPECT_EQ(Ctx->Router().Target(), App::SceneId::Menu);
    EXPECT_EQ(Analytics.Lines,
              (std::vector<std::string>{"custom exit_tutorial", "design exit_Tutorial -1"}));
}

TEST_F(TutorialTest, TheBackButtonAnswersThePromptAndDoesNothingElseDuringTheLesson) {
    Open();
    RunTo(1);
    H->PressKey(Engine::KeyCode::Escape);
    Wait(0.5f);
    EXPECT_FALSE(Shown("Canvas/LeavePopup"));
    EXPECT_EQ(Tutorial().ActionIndex(), 2);
    RunTo(4);
    Wait(1.0f);
    ASSERT_TRUE(Shown(kPrompt));
    H->PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(Player().TutorialCompleted);
    EXPECT_EQ(Tutorial().ActionIndex(), 6);
    Wait(0.5f);
    EXPECT_FALSE(Shown(kPrompt));
}

TEST_F(TutorialTest, TheScriptEndsIntoTheRestOfTheMatchWithFairDiceButStillAsTheTutorials) {
    Open();
    RunTo(5);
    ASSERT_EQ(Tutorial().ActionIndex(), 6);
    Analytics.Lines.clear();
    TouchShade();
    Wait(1.0f);
    EXPECT_FALSE(Tutorial().IsRunning());
    EXPECT_TRUE(Tutorial().IsTutorial());
    EXPECT_EQ(Tutorial().ActionIndex(), 7);  // the step after the end never starts
    EXPECT_FALSE(Shown(kShade));
    EXPECT_FALSE(Shown(kSkip));
    EXPECT_FALSE(Shown(kBubble));
    EXPECT_TRUE(Shown("Canvas/Hud/LeaveButton"));
    EXPECT_EQ(Analytics.Lines, (std::vector<std::string>{"custom complete_tutorial",
                                                         "design Complete_Tutorial -1"}));
    Wait(5.0f);
    EXPECT_EQ(Analytics.Lines.size(), 2u);
    // With the leave button back, the back button asks the leave question again.
    H->PressKey(Engine::KeyCode::Escape);
    Wait(0.5f);
    EXPECT_TRUE(Shown("Canvas/LeavePopup"));
}

TEST_F(TutorialTest, AfterTheScriptRollsAreFairNeverSteeredAndNoExtraRollIsOffered) {
    Open();
    RunTo(5);
    TouchShade();
    Wait(1.0f);
    ASSERT_FALSE(Tutorial().IsRunning());
    // The preset of the script's last roll no longer holds: over a few rolls some die differs.
    bool differs = false;
    const int32_t preset[5] = {2, 6, 4, 4, 1};
    for (int roll = 0; roll < 3 && !differs; ++roll) {
        Match().PlayerCup.UnlockAll();
        Match().PlayerCup.RollCount = 2;
        Match().RollPlayer();
        for (int i = 0; i < 5; ++i) {
            differs = differs || Match().PlayerCup.Die[static_cast<size_t>(i)].Digit != preset[i];
        }
        Wait(1.5f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(Match().WatchEarn, 0);
}

bool Overlaps(const Engine::Rect& a, const Engine::Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y &&
           b.Min().y < a.Max().y;
}

class TutorialOnCanvas : public TutorialTest, public ::testing::WithParamInterface<float> {};

TEST_P(TutorialOnCanvas, EveryStepKeepsItsBubbleAndArrowsClearOfWhatItLights) {
    Open(std::nullopt, {1080.0f, GetParam()});
    const Engine::Rect canvas{{0, 0}, H->GetEngine().CanvasSize()};
    int spoken = 0;
    std::vector<std::string> lastLit;
    PlayLesson([&](size_t step, const std::set<int32_t>&) {
        const TutorialAction& action = Tutorial().Config().Actions[step];
        std::vector<Engine::Rect> lit;
        for (const Engine::GameObject* object : Tutorial().Lit()) {
            lit.push_back(Tutorial().CutoutOf(*object).Area);
        }
        // A step that lights nothing spares what the step before lit: the row just scored.
        if (lit.empty() && !action.Text.empty()) {
            for (const std::string& path : lastLit) {
                EXPECT_FALSE(Overlaps(RectOf(kBubble), RectOf(path)))
                    << action.Name << " covers " << path;
            }
        }
        if (!action.Objects.empty()) {
            lastLit = action.Objects;
        }
        if (!action.Text.empty()) {
            ASSERT_TRUE(Shown(kBubble)) << action.Name;
            ++spoken;
            const Engine::Rect bubble = RectOf(kBubble);
            EXPECT_TRUE(canvas.Contains(bubble.Min()) && canvas.Contains(bubble.Max()))
                << action.Name;
            for (const Engine::Rect& hole : lit) {
                EXPECT_FALSE(Overlaps(bubble, hole)) << action.Name;
            }
        }
        for (const TutorialArrow* arrow : Tutorial().Arrows()) {
            const Engine::Rect at = arrow->Footprint();
            EXPECT_TRUE(canvas.Contains(at.Min()) && canvas.Contains(at.Max())) << action.Name;
            for (const Engine::Rect& hole : lit) {
                EXPECT_FALSE(Overlaps(at, hole)) << action.Name;
            }
        }
    });
    EXPECT_EQ(spoken,
              std::ranges::count_if(Tutorial().Config().Actions,
                                    [](const TutorialAction& a) { return !a.Text.empty(); }));
    EXPECT_FALSE(Tutorial().IsRunning());
}

TEST_P(TutorialOnCanvas, EveryStepCutsOutExactlyWhatItLightsInItsOwnRoundedShape) {
    Open(std::nullopt, {1080.0f, GetParam()});
    const Engine::Rect table = RectOf("Canvas/TableArea/YahtzeeTable");
    const float pad = TutorialController::kHolePad;
    PlayLesson([&](size_t step, const std::set<int32_t>& lifted) {
        const TutorialAction& action = Tutorial().Config().Actions[step];
        // What the script lights now, and nothing left from an earlier step.
        std::vector<std::string> expected;
        if (action.Type == TutorialActionType::Show ||
            action.Type == TutorialActionType::ForceClick) {
            expected = action.Objects;
        }
        for (int32_t die : lifted) {
            const std::string path = std::string(kCup) + "/Die" + std::to_string(die);
            if (Shown(path) && std::ranges::find(expected, path) == expected.end()) {
                expected.push_back(path);
            }
        }
        const std::vector<TutorialShade::Cutout>& cutouts = Shade().Cutouts();
        ASSERT_EQ(cutouts.size(), expected.size()) << action.Name;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Engine::Rect object = RectOf(expected[i]);
            const auto hole = std::ranges::find_if(cutouts, [&](const TutorialShade::Cutout& c) {
                return c.Area.Contains(object.Center());
            });
            ASSERT_NE(hole, cutouts.end()) << action.Name << ": " << expected[i];
            // A row or a section of the card lights within the card, offset from its square
            // corners.
            const bool row = expected[i].find("Section") != std::string::npos;
            if (row) {
                EXPECT_FLOAT_EQ(hole->Radius, pad) << action.Name;
                EXPECT_GE(hole->Area.Min().x, table.Min().x - 0.01f) << action.Name;
                EXPECT_LE(hole->Area.Max().x, table.Max().x + 0.01f) << action.Name;
                EXPECT_LE(hole->Area.Max().y, table.Max().y + 0.01f) << action.Name;
            } else {
                // A card, a button, a die: rounded as it is, the pad further out.
                EXPECT_GT(hole->Radius, pad + 20.0f) << action.Name << ": " << expected[i];
                EXPECT_TRUE(hole->Area.Contains(object.Min() + Engine::Vec2(1.0f)) &&
                            hole->Area.Contains(object.Max() - Engine::Vec2(1.0f)))
                    << action.Name << ": " << expected[i];
            }
        }
    });
    EXPECT_TRUE(Shade().Cutouts().empty());
}

INSTANTIATE_TEST_SUITE_P(Phones, TutorialOnCanvas, ::testing::Values(1920.0f, 2400.0f),
                         [](const auto& canvas) {
                             return "Canvas1080x" + std::to_string(static_cast<int>(canvas.param));
                         });

TEST(TutorialBubblePlace, StandsClearOfWhatItMustNotCoverOrElseCoversTheLeast) {
    const Engine::Vec2 canvas{1080, 1920};
    const Engine::Vec2 size = TutorialBubble::kSize;
    const float gap = TutorialBubble::kClearance;
    struct Case {
        const char* What;
        std::vector<Engine::Rect> KeepClear;
        float Y;
    };
    const Case cases[] = {
        {"nothing in the way: where it is wished", {}, 960},
        {"in the way: just above it, the nearer side",
         {{{100, 700}, {800, 300}}},
         1000 + gap + size.y * 0.5f},
        {"no room anywhere: across the narrow gap, as near as it can be",
         {{{0, 0}, {1080, 800}}, {{0, 1100}, {1080, 820}}},
         960},
        {"the gap off the middle: covers the least there, as near the middle as it can",
         {{{0, 0}, {1080, 300}}, {{0, 600}, {1080, 1320}}},
         300 + gap + size.y * 0.5f},
    };
    for (const Case& c : cases) {
        const Engine::Vec2 at = PlaceBubble(canvas, size, canvas * 0.5f, c.KeepClear);
        EXPECT_NEAR(at.x, 540.0f, 0.01f) << c.What;
        EXPECT_NEAR(at.y, c.Y, 0.01f) << c.What;
    }
    // What it only spares moves it the same way, but never onto what it must keep clear of.
    const Engine::Rect row{{100, 900}, {800, 80}};
    EXPECT_NEAR(PlaceBubble(canvas, size, canvas * 0.5f, {}, {row}).y, 980 + gap + size.y * 0.5f,
                0.01f);
    EXPECT_NEAR(PlaceBubble(canvas, size, canvas * 0.5f, {{{0, 1000}, {1080, 920}}}, {row}).y,
                900 - gap - size.y * 0.5f, 0.01f);
}

TEST_F(TutorialTest, TheShadeDrawsEachHoleWithRoundedCornersAndOverlappingHolesAsOne) {
    Open();
    Wait(0.75f);
    TutorialShade& shade = Shade();
    auto corners = [this] {
        std::vector<Engine::Rect> out;
        const Engine::DrawList& list = H->Draw().Last;
        for (const Engine::DrawList::Item& item : list.Items()) {
            if (item.What == Engine::DrawList::Kind::Quad &&
                list.QuadAt(item).Sprite.starts_with("teach/cutout_")) {
                const Engine::QuadDraw& q = list.QuadAt(item);
                out.push_back({q.Transform.Apply(q.Local.Min()), q.Local.Size});
            }
        }
        return out;
    };
    shade.SetCutouts({{{{100, 100}, {300, 200}}, 40.0f}});
    std::vector<Engine::Rect> drawn = corners();
    ASSERT_EQ(drawn.size(), 4u);
    for (const Engine::Rect& c : drawn) {
        EXPECT_NEAR(c.Size.x, 40.0f, 0.01f);
        EXPECT_NEAR(c.Size.y, 40.0f, 0.01f);
    }
    // Two holes side by side: the corners where they meet stay open.
    shade.SetCutouts({{{{100, 100}, {300, 200}}, 40.0f}, {{{390, 100}, {300, 200}}, 40.0f}});
    EXPECT_EQ(corners().size(), 4u);
    // A radius larger than the hole rounds it into a pill, never past its middle.
    shade.SetCutouts({{{{100, 100}, {300, 60}}, 80.0f}});
    drawn = corners();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_NEAR(drawn[0].Size.y, 30.0f, 0.01f);
}

TEST_F(TutorialTest, APressedObjectLosesItsArrowSoNoneStandsOverAHeldDie) {
    Open(std::nullopt);
    PlayLesson([this](size_t step, const std::set<int32_t>&) {
        const TutorialAction& action = Tutorial().Config().Actions[step];
        if (action.Name != "Keep the sixes") {
            return;
        }
        ASSERT_EQ(Tutorial().Arrows().size(), 3u);
        ASSERT_TRUE(H->Tap(std::string(kCup) + "/Die0"));
        EXPECT_TRUE(Match().PlayerCup.Die[0].IsLocked());
        EXPECT_FALSE(Tutorial().Arrows()[0]->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Tutorial().Arrows()[1]->GetGameObject().ActiveSelf());
    });
}

TEST_F(TutorialTest, AForcedPressCountsWhereverTheLitRowIsTappedItsNameToo) {
    Open(std::nullopt);
    const std::string row = "Canvas/TableArea/YahtzeeTable/LowerSection/ThreeOfAKind";
    bool pressed = false;
    PlayLesson([&](size_t step, const std::set<int32_t>&) {
        if (Tutorial().Config().Actions[step].Name != "Score three of a kind") {
            return;
        }
        // The name, which outside the lesson opens the category's info, records the row.
        const Engine::Rect label = RectOf(row + "/Label");
        ASSERT_TRUE(RectOf(row).Contains(label.Center()));
        H->TapAt(label.Center());
        EXPECT_TRUE(Shown(row + "/PlayerPressed"));
        EXPECT_EQ(H->TextOf(row + "/PlayerScore"), "16");
        EXPECT_FALSE(Shown("Canvas/CategoryInfo/InfoPopUp"));
        pressed = true;
    });
    EXPECT_TRUE(pressed);
    // Once the lesson is over the name explains again.
    const auto* group = H->Find(row + "/Label")->GetComponent<UI::CanvasGroup>();
    EXPECT_TRUE(group == nullptr || group->BlocksRaycasts);
}

TEST_F(TutorialTest, SkippingFromTheFirstStepAsksAndKeepingOnReturnsToTheSameStep) {
    Open();
    Wait(0.5f);
    ASSERT_EQ(Tutorial().ActionIndex(), 1);
    ASSERT_TRUE(Shown(kSkip));
    Wait(0.5f);
    ASSERT_TRUE(H->Tap(kSkip));
    EXPECT_TRUE(Shown(kSkipQuestion));
    EXPECT_EQ(H->TextOf(std::string(kSkipQuestion) + "/Panel/Title"), "Skip the lesson?");
    EXPECT_TRUE(Tutorial().IsPaused());
    // The step waits: neither its time nor a touch ends it behind the question.
    Wait(4.0f);
    TouchShade();
    Wait(0.5f);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);
    EXPECT_FALSE(Player().TutorialCompleted);
    ASSERT_TRUE(H->Tap(std::string(kSkipQuestion) + "/Panel/NegativeButton"));
    Wait(0.5f);
    EXPECT_FALSE(Shown(kSkipQuestion));
    EXPECT_TRUE(Tutorial().IsRunning());
    // It goes on with the time it had left: about 2.5 of its 3 s, some of them since the
    // question closed.
    Wait(1.5f);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);
    Wait(1.5f);
    EXPECT_EQ(Tutorial().ActionIndex(), 2);

    Analytics.Lines.clear();
    ASSERT_TRUE(H->Tap(kSkip));
    ASSERT_TRUE(H->Tap(std::string(kSkipQuestion) + "/Panel/PositiveButton"));
    EXPECT_TRUE(Player().TutorialCompleted);
    EXPECT_EQ(Ctx->Router().Target(), App::SceneId::Menu);
    EXPECT_EQ(Analytics.Lines,
              (std::vector<std::string>{"custom exit_tutorial", "design exit_Tutorial -1"}));
}

TEST_F(TutorialTest, TheRulesAndTheSoundSwitchStayInReachAndTheRulesHoldTheStep) {
    Open();
    Wait(0.5f);
    ASSERT_EQ(Tutorial().ActionIndex(), 1);
    for (const char* tool : {"Canvas/Hud/HelpButton", "Canvas/Hud/SoundButton"}) {
        ASSERT_TRUE(Shown(tool)) << tool;
        const auto* layer = H->Find(tool)->GetComponent<UI::Canvas>();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->OverrideSorting && layer->SortingOrder > 4) << tool;
    }
    // The sound switch answers and the talking step goes on as it was.
    const bool sound = Store.Store().SettingsData().IsIngameSoundOn();
    ASSERT_TRUE(H->Tap("Canvas/Hud/SoundButton"));
    EXPECT_NE(Store.Store().SettingsData().IsIngameSoundOn(), sound);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);

    ASSERT_TRUE(H->Tap("Canvas/Hud/HelpButton"));
    Wait(0.5f);
    ASSERT_TRUE(Shown("Canvas/RulesScreen"));
    EXPECT_TRUE(Tutorial().IsPaused());
    Wait(5.0f);
    EXPECT_EQ(Tutorial().ActionIndex(), 1);
    ASSERT_TRUE(H->Tap("Canvas/RulesScreen/Panel/CloseButton"));
    Wait(0.5f);
    EXPECT_FALSE(Shown("Canvas/RulesScreen"));
    EXPECT_EQ(H->TextOf(kBubbleText), "Welcome! Let's play your first turn of Yahtzee together.");
    TouchShade();
    Wait(0.75f);
    EXPECT_EQ(Tutorial().ActionIndex(), 2);

    // Once the lesson is over they are the match's again, below its panels.
    RunTo(5);
    TouchShade();
    Wait(1.0f);
    ASSERT_FALSE(Tutorial().IsRunning());
    EXPECT_FALSE(H->Find("Canvas/Hud/HelpButton")->GetComponent<UI::Canvas>()->OverrideSorting);
}

/// The whole app on a data folder that survives a restart.
class TutorialRun : public ::testing::Test {
protected:
    Testing::TempDir dir;
    std::optional<Engine::Harness> harness;

    void Start() {
        Testing::WriteManifest(dir.Path / "sounds", 3, 4, 4, 3);
        harness.emplace(Testing::PhoneWith(4096));
        App::Boot(harness->GetEngine(),
                  {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
        for (int i = 0; i < 60 * 20 && harness->GetWorld().ActiveScene().Name() != "2_Game"; ++i) {
            harness->Step();
        }
        ASSERT_EQ(harness->GetWorld().ActiveScene().Name(), "2_Game");
    }
    void UntilScene(const std::string& name) {
        for (int i = 0; i < 60 * 20 && harness->GetWorld().ActiveScene().Name() != name; ++i) {
            harness->Step();
        }
    }
    void Close() {
        App::Shutdown(harness->GetEngine());
        harness.reset();
    }
    Save::PlayerData& Player() { return App::SaveGameHolder::Instance()->Store()->PlayerData(); }
    TutorialController& Lesson() { return *TutorialController::Instance(); }
    GameController& Match() { return *harness->GetWorld().FindObjectOfType<GameController>(); }
    bool MatchKept() {
        return std::filesystem::exists(dir.Path / "data" / "Data" / SavedMatch::kFileName);
    }
    /// Does what each step of the shipped lesson waits for, until step `step` has begun and
    /// settled (or the script has ended).
    void PlayTo(int32_t step) {
        for (int guard = 0; guard < 600 && Lesson().ActionIndex() == 0; ++guard) {
            harness->Step(kStep);
        }
        while (Lesson().IsRunning() && Lesson().ActionIndex() - 1 < step) {
            const int32_t index = Lesson().ActionIndex();
            const TutorialAction& action =
                Lesson().Config().Actions[static_cast<size_t>(index - 1)];
            harness->Advance(0.5f, kStep);
            if (action.Type == TutorialActionType::ForceClick) {
                for (const std::string& path : action.Objects) {
                    const auto* button = harness->Find(path)->GetComponent<UI::Button>();
                    if (Lesson().ActionIndex() == index && Lesson().TakesPress(*button)) {
                        ASSERT_TRUE(harness->Tap(path)) << action.Name;
                    }
                }
            } else if (action.Type == TutorialActionType::AskWannaPlay) {
                ASSERT_TRUE(harness->Tap(std::string(kPrompt) + "/Panel/PositiveButton"));
            } else if (action.Type != TutorialActionType::End) {
                harness->TapAt({540, 1150});
            }
            for (int guard = 0;
                 guard < 600 && Lesson().IsRunning() && Lesson().ActionIndex() == index; ++guard) {
                harness->Step(kStep);
            }
        }
        harness->Advance(0.5f, kStep);
    }
    std::string Dice() {
        std::string digits;
        for (const DiceUI& die : Match().PlayerCup.Die) {
            digits += std::to_string(die.Digit) + (die.IsLocked() ? "L" : "");
        }
        return digits;
    }
};

// The shipped script: 3 the first roll (3 5 3 2 3), 5 its three of a kind, 8 holding the
// three sixes of 6 2 6 1 6, 17 the prompt, 18 the step after it, 19 the end.
TEST_F(TutorialRun, ClosedMidLessonItGoesOnAtTheStepItWasOnWithTheDiceThatStepBeganWith) {
    struct Case {
        int32_t Step;
        std::string Dice;  // the player's dice as the step is picked up ("L": held), if rolled
        bool Answered;     // the prompt answered: the tutorial counts as completed
    };
    const Case cases[] = {
        {1, "", false},
        {5, "35323", false},
        // A die held within the step is held no more: the step asks for all three again.
        {8, "62616", false},
        {17, "", false},
        {18, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.Step));
        std::filesystem::remove_all(dir.Path / "data");
        Start();
        const std::string name = Player().PlayerName;
        PlayTo(c.Step);
        ASSERT_EQ(Lesson().ActionIndex() - 1, c.Step);
        if (c.Step == 8) {
            ASSERT_TRUE(harness->Tap(std::string(kCup) + "/Die0"));
            harness->Advance(0.5f, kStep);
            ASSERT_EQ(Dice().substr(0, 2), "6L");
        }
        const auto sheet = Match().PlayerSheet->GrandTotal();
        Close();
        ASSERT_TRUE(MatchKept());

        Start();
        ASSERT_TRUE(Lesson().IsTutorial());
        harness->Advance(TutorialController::kFirstStepDelay + 0.25f, kStep);
        EXPECT_TRUE(Lesson().IsRunning());
        EXPECT_EQ(Lesson().ActionIndex() - 1, c.Step);
        if (!c.Dice.empty()) {
            EXPECT_EQ(Dice(), c.Dice);
        }
        EXPECT_EQ(Match().PlayerSheet->GrandTotal(), sheet);
        EXPECT_EQ(Player().TutorialCompleted, c.Answered);
        EXPECT_EQ(Player().PlayerName, name);
        // And it plays on to its end as the lesson does.
        PlayTo(19);
        EXPECT_FALSE(Lesson().IsRunning());
        EXPECT_TRUE(Player().TutorialCompleted);
        Close();
    }
}

TEST_F(TutorialRun, TheLessonsMatchPastItsScriptIsPickedUpAsTheLessonsAndSkippingKeepsNothing) {
    Start();
    PlayTo(19);
    ASSERT_FALSE(Lesson().IsRunning());
    // A turn of the match after the script: a roll, recorded in Chance.
    harness->Advance(1.5f, kStep);
    ASSERT_TRUE(harness->Tap("Canvas/Hud/RollButton"));
    harness->Advance(1.5f, kStep);
    ASSERT_TRUE(harness->Tap("Canvas/TableArea/YahtzeeTable/LowerSection/Chance"));
    harness->Advance(0.5f, kStep);
    const int32_t total = Match().PlayerSheet->GrandTotal();
    Close();

    Start();
    EXPECT_TRUE(Lesson().IsTutorial());
    EXPECT_FALSE(Lesson().IsRunning());
    harness->Advance(1.5f, kStep);
    EXPECT_EQ(Match().PlayerSheet->GrandTotal(), total);
    EXPECT_EQ(Match().PlayerSheet->FilledCategoryCount(), 3);
    EXPECT_TRUE(harness->IsVisible("Canvas/Hud/LeaveButton"));
    EXPECT_FALSE(harness->IsVisible(kShade));
    Close();

    // Skipped, the lesson is given up with its match: the next start is the menu's.
    std::filesystem::remove_all(dir.Path / "data");
    Start();
    PlayTo(2);
    Lesson().ConfirmSkip();
    UntilScene("1_Menu");
    harness->Advance(0.5f, kStep);
    Close();
    EXPECT_FALSE(MatchKept());
    Testing::WriteManifest(dir.Path / "sounds", 3, 4, 4, 3);
    harness.emplace(Testing::PhoneWith(4096));
    App::Boot(harness->GetEngine(),
              {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    harness->Step();
    UntilScene("1_Menu");
    EXPECT_EQ(harness->GetWorld().ActiveScene().Name(), "1_Menu");
}

}  // namespace
}  // namespace Tesk::App

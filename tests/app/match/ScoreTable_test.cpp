#include "app/match/ScoreTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/support/DiceHelpers.h"
#include "app/match/ScoreEffect.h"
#include "app/ui/SceneKit.h"
#include "core/score/ScoreSheet.h"
#include "engine/animation/Animator.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Localization::LocalizationManager;

/// Both tables on a canvas, with the shipped English texts.
class ScoreTableTest : public ::testing::Test {
protected:
    ScoreTableTest() {
        LocalizationManager::Register(Texts);
        h.GetWorld().RegisterScene("Table", [](Engine::World& world) {
            Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
            App::SceneKit::MakeEventSystem(world);
            BuildScoreTable(world, canvas, YatzyType::Yatzy);
            BuildScoreTable(world, canvas, YatzyType::Yahtzee).SetShown(false);
        });
        h.LoadScene("Table");
        chosen =
            ScoreCard::OnScoreChosen().Connect([this](ScoreCategory c) { Chosen.push_back(c); });
    }
    ~ScoreTableTest() override { LocalizationManager::Clear(); }

    ScoreTable& Table(YatzyType type) {
        for (ScoreTable* t : h.GetWorld().FindObjectsOfType<ScoreTable>(true)) {
            if (t->Type() == type) {
                return *t;
            }
        }
        throw std::runtime_error("no table");
    }
    /// Shows only `type`'s table, as the match does.
    ScoreTable& Use(YatzyType type) {
        Table(YatzyType::Yatzy).SetShown(type == YatzyType::Yatzy);
        Table(YatzyType::Yahtzee).SetShown(type == YatzyType::Yahtzee);
        h.Step();
        return Table(type);
    }
    Engine::GameObject& Object(const std::string& path) {
        Engine::GameObject* found = h.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    UI::Image& ImageAt(const std::string& path) { return *Object(path).GetComponent<UI::Image>(); }
    float Alpha(const std::string& path) {
        return Object(path).GetComponent<UI::Graphic>()->Color.a;
    }

    Engine::FolderTextResources Resources{YATZY_SOURCE_ASSETS_DIR};
    LocalizationManager Texts{Resources};
    std::vector<ScoreCategory> Chosen;
    Engine::Harness h;
    Connection chosen;
};

const std::string kFours = "Canvas/YatzyTable/UpperSection/Fours/";
const std::string kChance = "Canvas/YatzyTable/LowerSection/Chance/";

TEST_F(ScoreTableTest, RowsFollowTheVariantsOrderWithTheirLabels) {
    struct Case {
        YatzyType Type;
        std::vector<std::string> Labels;
    };
    const std::vector<Case> cases{
        {YatzyType::Yatzy,
         {"Ones", "Twos", "Threes", "Fours", "Fives", "Sixes", "One Pair", "Two Pairs",
          "Three of a Kind", "Four of a Kind", "Small Straight", "Large Straight", "Full House",
          "Chance", "Yatzy"}},
        {YatzyType::Yahtzee,
         {"Ones", "Twos", "Threes", "Fours", "Fives", "Sixes", "Three of a Kind", "Four of a Kind",
          "Small Straight", "Large Straight", "Full House", "Chance", "Yahtzee"}},
    };
    for (const Case& c : cases) {
        ScoreTable& table = Use(c.Type);
        ASSERT_EQ(table.ScoreCards.size(), c.Labels.size());
        for (size_t i = 0; i < c.Labels.size(); ++i) {
            const ScoreCard& card = *table.ScoreCards[i];
            EXPECT_EQ(card.CategoryObject->GetComponent<UI::Text>()->Plain(), c.Labels[i]) << i;
            const auto* rect = card.GetGameObject().GetComponent<UI::RectTransform>();
            EXPECT_GE(rect->CanvasRect().Size.y, 80.0f);
            EXPECT_GE(rect->CanvasRect().Size.x, 900.0f) << "the whole row takes the tap";
            if (i > 0) {
                EXPECT_LT(card.GetScorePos(0).y, table.ScoreCards[i - 1]->GetScorePos(0).y);
            }
        }
    }
}

TEST_F(ScoreTableTest, ASecondRecordKeepsTheFirstScoreAndPlaysNoFlash) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    table.SetScoresActive(0, true);
    table.RecordScore(0, ScoreCategory::Fours, 12);
    EXPECT_EQ(h.TextOf(kFours + "PlayerScore"), "12");
    EXPECT_TRUE(h.IsVisible(kFours + "PlayerPressed"));
    EXPECT_FALSE(h.IsVisible(kFours + "PlayerButton"));
    // The flash: in over 0.3 s, out over 1 s, then hidden.
    h.Advance(0.3125f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "PlayerFlash"), 1.0f, 0.05f);
    h.Advance(0.5f, 0.0625f);
    EXPECT_GT(Alpha(kFours + "PlayerFlash"), 0.05f);
    EXPECT_LT(Alpha(kFours + "PlayerFlash"), 0.95f);
    h.Advance(0.625f, 0.0625f);
    EXPECT_FALSE(h.IsVisible(kFours + "PlayerFlash"));

    table.RecordScore(0, ScoreCategory::Fours, 8);
    table.SetScoresActive(0, false);
    h.Step();
    EXPECT_EQ(h.TextOf(kFours + "PlayerScore"), "12");
    EXPECT_TRUE(h.IsVisible(kFours + "PlayerScore")) << "a recorded score stays shown";
    EXPECT_FALSE(h.IsVisible(kFours + "PlayerFlash"));
    // The opponent's column of the same row is still open.
    table.RecordScore(1, ScoreCategory::Fours, 16);
    EXPECT_EQ(h.TextOf(kFours + "OpponentScore"), "16");
    EXPECT_TRUE(h.IsVisible(kFours + "OpponentPressed"));
}

TEST_F(ScoreTableTest, FillTablePreviewsOpenRowsAndLeavesRecordedOnes) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    ScoreSheet sheet(YatzyType::Yatzy);
    table.RecordScore(0, ScoreCategory::Chance, 20);
    Testing::TestCup cup({6, 6, 6, 5, 5});
    table.FillTable(sheet, cup.cup, 0);
    table.SetScoresActive(0, true);
    h.Step();
    EXPECT_EQ(h.TextOf(kChance + "PlayerScore"), "20");
    EXPECT_EQ(h.TextOf("Canvas/YatzyTable/LowerSection/FullHouse/PlayerScore"), "28");
    EXPECT_EQ(h.TextOf("Canvas/YatzyTable/UpperSection/Sixes/PlayerScore"), "18");
    EXPECT_EQ(h.TextOf("Canvas/YatzyTable/UpperSection/Ones/PlayerScore"), "0");
    EXPECT_FALSE(h.IsVisible("Canvas/YatzyTable/UpperSection/Ones/OpponentScore"));
    // A preview reads differently from a recorded score: role colour on a pale cell.
    const auto* preview =
        Object("Canvas/YatzyTable/UpperSection/Sixes/PlayerScore").GetComponent<UI::Text>();
    const auto* recorded = Object(kChance + "PlayerScore").GetComponent<UI::Text>();
    EXPECT_NE(preview->Color, recorded->Color);

    table.SetScoresActive(0, false);
    h.Step();
    EXPECT_FALSE(h.IsVisible("Canvas/YatzyTable/UpperSection/Sixes/PlayerScore"));
    EXPECT_TRUE(h.IsVisible(kChance + "PlayerScore"));
}

TEST_F(ScoreTableTest, TheLastMoveMarkerFollowsTheVariantsRowIndex) {
    struct Case {
        YatzyType Type;
        ScoreCategory Category;
        size_t Row;
    };
    for (const Case& c : {Case{YatzyType::Yahtzee, ScoreCategory::FullHouse, 10},
                          Case{YatzyType::Yahtzee, ScoreCategory::Sixes, 5},
                          Case{YatzyType::Yahtzee, ScoreCategory::Yatzy, 12},
                          Case{YatzyType::Yatzy, ScoreCategory::FullHouse, 12},
                          Case{YatzyType::Yatzy, ScoreCategory::OnePair, 6}}) {
        ScoreTable& table = Table(c.Type);
        EXPECT_EQ(table.GetLastMoveIndicator(c.Category),
                  table.ScoreCards[c.Row]->OpponentLastMove);
        EXPECT_EQ(table.ScoreCards[c.Row]->Category, c.Category);
    }
    EXPECT_EQ(Table(YatzyType::Yatzy).GetLastMoveIndicator(ScoreCategory::Undefined), nullptr);

    ScoreTable& table = Use(YatzyType::Yahtzee);
    const std::string lower = "Canvas/YahtzeeTable/LowerSection/";
    table.ShowLastMoveIndicator(ScoreCategory::FullHouse);
    h.Step();
    EXPECT_TRUE(h.IsVisible(lower + "FullHouse/OpponentLastMove"));
    table.ShowLastMoveIndicator(ScoreCategory::Chance);
    h.Step();
    EXPECT_FALSE(h.IsVisible(lower + "FullHouse/OpponentLastMove"));
    EXPECT_TRUE(h.IsVisible(lower + "Chance/OpponentLastMove"));
}

TEST_F(ScoreTableTest, TheBonusIsWrittenOnceAndTheBarReadsTheUncappedTotal) {
    const std::string bar = "Canvas/YatzyTable/UpperSection/UpperBonus/";
    const std::string bonus = "Canvas/YatzyTable/UpperSection/UpperTotal/";
    ScoreTable& table = Use(YatzyType::Yatzy);
    EXPECT_EQ(h.TextOf(bar + "PlayerBarText"), "0/63");
    table.SetUpperTotal(0, 42, 0);
    h.Advance(0.125f, 0.0625f);
    const float midway = ImageAt(bar + "PlayerBar").FillAmount;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 42.0f / 63.0f - 0.01f) << "the bar fills over 0.2 s";
    h.Advance(0.125f, 0.0625f);
    EXPECT_NEAR(ImageAt(bar + "PlayerBar").FillAmount, 42.0f / 63.0f, 1e-4f);
    EXPECT_EQ(h.TextOf(bar + "PlayerBarText"), "42/63");
    EXPECT_EQ(h.TextOf(bonus + "PlayerScore"), "");

    table.SetUpperTotal(0, 63, 50);
    EXPECT_EQ(h.TextOf(bonus + "PlayerScore"), "50");
    EXPECT_TRUE(h.IsVisible(bonus + "PlayerFlash"));
    // The bonus's own moment once the category's score has landed: the figure swells, then
    // settles.
    const Engine::Transform& figure = Object(bonus + "PlayerScore").GetTransform();
    h.Advance(ScoreTable::kBonusDelay - 0.05f, 0.025f);
    EXPECT_FLOAT_EQ(figure.LocalScale.x, 1.0f);
    h.Advance(0.05f + ScoreTable::kBonusPopTime, 0.025f);
    EXPECT_GT(figure.LocalScale.x, 1.3f);
    h.Advance(ScoreTable::kBonusPopTime + 0.05f, 0.025f);
    EXPECT_FLOAT_EQ(figure.LocalScale.x, 1.0f);
    h.Advance(1.5f, 0.0625f);
    table.SetUpperTotal(0, 70, 50);
    h.Advance(0.25f, 0.0625f);
    EXPECT_EQ(h.TextOf(bar + "PlayerBarText"), "70/63");
    EXPECT_FLOAT_EQ(ImageAt(bar + "PlayerBar").FillAmount, 1.0f);
    EXPECT_EQ(h.TextOf(bonus + "PlayerScore"), "50");
    EXPECT_FALSE(h.IsVisible(bonus + "PlayerFlash")) << "written once, flashed once";
    EXPECT_EQ(h.TextOf(bonus + "OpponentScore"), "");

    ScoreTable& american = Use(YatzyType::Yahtzee);
    american.SetUpperTotal(1, 65, 35);
    EXPECT_EQ(h.TextOf("Canvas/YahtzeeTable/UpperSection/UpperTotal/OpponentScore"), "35");
}

TEST_F(ScoreTableTest, TapsChooseOpenRowsOnlyAndTheRowOutsideItsNameTakesThem) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    table.SetScoresActive(0, true);
    h.Step();
    // The row's name explains the category; the rest of the row, to its right end, chooses it.
    const auto* row =
        Object("Canvas/YatzyTable/LowerSection/SmallStraight").GetComponent<UI::RectTransform>();
    EXPECT_TRUE(h.Tap("Canvas/YatzyTable/LowerSection/SmallStraight/Label"));
    h.Advance(0.1f);
    EXPECT_TRUE(Chosen.empty());
    h.TapAt(row->CanvasRect().Position + Engine::Vec2(row->CanvasRect().Size.x - 10.0f, 40.0f));
    h.Advance(0.1f);
    EXPECT_EQ(Chosen, std::vector<ScoreCategory>{ScoreCategory::SmallStraight});

    table.RecordScore(0, ScoreCategory::SmallStraight, 15);
    h.Step();
    h.TapAt(row->CanvasRect().Center());
    h.Advance(0.1f);
    table.ScoreCards[10]->OnScoreClicked();
    EXPECT_EQ(Chosen.size(), 1u) << "a recorded row is ignored";
    Object("Canvas/YatzyTable/UpperSection/UpperTotal").GetComponent<ScoreCard>()->OnScoreClicked();
    EXPECT_TRUE(h.Tap("Canvas/YatzyTable/UpperSection/UpperTotal"));
    h.Advance(0.1f);
    EXPECT_EQ(Chosen.size(), 1u) << "an undefined row is ignored";

    EXPECT_TRUE(h.Tap("Canvas/YatzyTable/UpperSection/Twos"));
    h.Advance(0.1f);
    EXPECT_EQ(Chosen.back(), ScoreCategory::Twos);
    // While the player's previews are hidden the rows look and act disabled.
    table.SetScoresActive(0, false);
    h.Step();
    EXPECT_FALSE(h.Press("Canvas/YatzyTable/UpperSection/Twos"));
}

TEST_F(ScoreTableTest, ThePreviewBreathesOnceAndTheHintGlowsUntilStopped) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    table.SetScoresActive(0, true);
    table.RecordScore(0, ScoreCategory::Chance, 20);
    h.Advance(1.5f, 0.0625f);
    table.AnimateButtons();
    h.Advance(1.0f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "PlayerScore"), 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(kChance + "PlayerScore"), 1.0f);
    h.Advance(1.0f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "PlayerScore"), 1.0f, 1e-3f);
    h.Advance(0.5f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "PlayerScore"), 1.0f, 1e-3f) << "one breath, not a loop";
    table.AnimateButtons();
    h.Advance(0.5f, 0.0625f);
    table.ResetTextColors();
    h.Advance(0.25f, 0.0625f);
    EXPECT_FLOAT_EQ(Alpha(kFours + "PlayerScore"), 1.0f);

    ScoreCard& fours = *table.ScoreCards[3];
    fours.StartHintAnimation();
    h.Advance(1.0f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "HintLight"), 1.0f, 1e-3f);
    h.Advance(1.0f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "HintLight"), 0.0f, 1e-3f);
    h.Advance(0.5f, 0.0625f);
    fours.DisableHint();
    h.Advance(0.5f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "HintLight"), 0.0f, 1e-3f);
    h.Advance(1.0f, 0.0625f);
    EXPECT_NEAR(Alpha(kFours + "HintLight"), 0.0f, 1e-3f) << "stopped";
}

TEST_F(ScoreTableTest, ScorePositionsAreWorldUnitsAndTheEffectPlaysThere) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    const auto* text = Object(kChance + "OpponentScore").GetComponent<UI::RectTransform>();
    const Engine::Vec3 pos = table.GetScorePos(ScoreCategory::Chance, 1);
    const Engine::Vec2 centre = text->CanvasRect().Center();
    EXPECT_NEAR(pos.x * UI::kCanvasUnitsPerWorldUnit, centre.x, 0.01f);
    EXPECT_NEAR(pos.y * UI::kCanvasUnitsPerWorldUnit, centre.y, 0.01f);

    table.PlayScoreEffect(pos);
    h.Step();
    Engine::GameObject& effect = Object("Canvas/YatzyTable/ScoreEffect");
    const Engine::Vec2 at = effect.GetComponent<UI::RectTransform>()->CanvasRect().Center();
    EXPECT_NEAR(at.x, centre.x, 0.5f);
    EXPECT_NEAR(at.y, centre.y, 0.5f);
    auto* animator = effect.GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->IsPlaying("animation"));
    h.Advance(ScoreEffect::kLength + 0.1f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(Alpha("Canvas/YatzyTable/ScoreEffect/Ring"), 0.0f) << "ends unseen";
}

TEST_F(ScoreTableTest, SoloHidesTheOpponentsPartsAndWidensThePlayersColumn) {
    ScoreTable& table = Use(YatzyType::Yatzy);
    const std::string bar = "Canvas/YatzyTable/UpperSection/UpperBonus/";
    auto rectOf = [&](const std::string& path) {
        return Object(path).GetComponent<UI::RectTransform>()->CanvasRect();
    };
    const std::string cell = "Canvas/YatzyTable/LowerSection/Yatzy/PlayerButton";
    const float before = rectOf(cell).Size.x;
    table.DisableBot();
    table.SetTableSolo();
    h.Step();
    for (const char* hidden : {"Canvas/YatzyTable/Header/ThemLabel", "OpponentBar",
                               "OpponentBarFrame", "OpponentBarText"}) {
        const std::string path = hidden[0] == 'C' ? hidden : bar + hidden;
        EXPECT_FALSE(h.IsVisible(path)) << path;
    }
    EXPECT_FALSE(h.IsVisible("Canvas/YatzyTable/UpperSection/UpperTotal/OpponentScore"));
    EXPECT_TRUE(h.IsVisible("Canvas/YatzyTable/Header/YouLabel"));
    EXPECT_TRUE(h.IsVisible(bar + "PlayerBar"));
    EXPECT_GT(rectOf(cell).Size.x, before) << "the one column takes the opponent's room";
    // The card keeps its place and its full width; the names keep clear of the column.
    const Engine::Rect card = rectOf("Canvas/YatzyTable");
    EXPECT_GE(card.Size.x, 1000.0f);
    EXPECT_LT(rectOf("Canvas/YatzyTable/LowerSection/Yatzy/Label").Position.x +
                  rectOf("Canvas/YatzyTable/LowerSection/Yatzy/Label").Size.x,
              rectOf(cell).Position.x);
    EXPECT_FLOAT_EQ(Object("Canvas/YatzyTable/UpperSection").GetTransform().LocalPosition.x,
                    Object("Canvas/YatzyTable/LowerSection").GetTransform().LocalPosition.x);
}

}  // namespace
}  // namespace Tesk::App

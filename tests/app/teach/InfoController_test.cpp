#include "app/teach/InfoController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/match/ScoreCard.h"
#include "app/match/ScoreTable.h"
#include "app/support/AppTesting.h"
#include "app/teach/CategoryTexts.h"
#include "app/ui/SceneKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Localization::LocalizationManager;

constexpr const char* kBubble = "Canvas/CategoryInfo/InfoPopUp";

/// Both score tables as the match builds them (the variant's shown) with the category info
/// over them, on the shipped English texts.
class InfoControllerTest : public ::testing::TestWithParam<YatzyType> {
protected:
    InfoControllerTest() {
        LocalizationManager::Register(Texts);
        Store.Store().GameData().GameYatzyType = GetParam();
        H.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
            // As in the match: a table scaled down to fit, the info built after it.
            Engine::GameObject& area =
                SceneKit::MakeElement(world, canvas, "TableArea", {0, -80}, {1080, 10});
            area.GetTransform().LocalScale = Engine::Vec3(0.6f, 0.6f, 1.0f);
            const YatzyType type = Store.Store().GameData().GameYatzyType;
            BuildScoreTable(world, area, YatzyType::Yatzy).SetShown(type == YatzyType::Yatzy);
            BuildScoreTable(world, area, YatzyType::Yahtzee).SetShown(type == YatzyType::Yahtzee);
            BuildCategoryInfo(world, canvas, &Store.Store());
        });
        H.LoadScene("2_Game");
    }
    ~InfoControllerTest() override { LocalizationManager::Clear(); }

    std::string Table() const {
        return GetParam() == YatzyType::Yatzy ? "Canvas/TableArea/YatzyTable"
                                              : "Canvas/TableArea/YahtzeeTable";
    }
    std::string RowPath(ScoreCategory c) const {
        const bool upper = c <= ScoreCategory::Sixes;
        return Table() + (upper ? "/UpperSection/" : "/LowerSection/") +
               std::string(CategoryName(c));
    }
    UI::RectTransform& Rect(const std::string& path) {
        return *H.Find(path)->GetComponent<UI::RectTransform>();
    }
    static std::string Text(std::string_view key) {
        return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
    }

    Engine::FolderTextResources Resources{YATZY_SOURCE_ASSETS_DIR};
    LocalizationManager Texts{Resources};
    Testing::LiveStore Store;
    Engine::Harness H;
};

TEST_P(InfoControllerTest, EachRowsNameOpensItsBubbleBesideItHangingOrStandingByTheRule) {
    const YatzyType type = GetParam();
    InfoController& info = *InfoController::Instance();
    EXPECT_EQ(info.Type(), type);
    // Only the shown table's rows are found by the bubble, though both registered.
    for (ScoreCategory c : SheetCategories(type)) {
        SCOPED_TRACE(std::string(CategoryName(c)));
        ASSERT_TRUE(H.Tap(RowPath(c) + "/Label"));
        H.Step();
        ASSERT_TRUE(H.IsVisible(kBubble));
        const CategoryTextKeys keys = CategoryKeys(c, type);
        EXPECT_EQ(H.TextOf(std::string(kBubble) + "/Texts/Title"), Text(keys.Title));
        EXPECT_EQ(H.TextOf(std::string(kBubble) + "/Texts/Description"), Text(keys.Description));
        EXPECT_EQ(H.TextOf(std::string(kBubble) + "/Texts/Score"), "Score: " + Text(keys.Score));

        // The first two rows of each section hang the bubble below, the rest stand it above.
        const bool down =
            c == ScoreCategory::Ones || c == ScoreCategory::Twos ||
            c ==
                (type == YatzyType::Yatzy ? ScoreCategory::OnePair : ScoreCategory::ThreeOfAKind) ||
            c == (type == YatzyType::Yatzy ? ScoreCategory::TwoPairs : ScoreCategory::FourOfAKind);
        UI::RectTransform& bubble = Rect(kBubble);
        EXPECT_EQ(bubble.Pivot.y, down ? 1.0f : 0.0f);
        EXPECT_TRUE(Engine::SameRotation(
            H.Find(std::string(kBubble) + "/Bubble")->GetTransform().LocalRotation,
            Engine::EulerToQuaternion({down ? 180.0f : 0.0f, 0.0f, 0.0f})))
            << "the pointer turns over about the horizontal axis only when the bubble hangs";
        const float textsY = Rect(std::string(kBubble) + "/Texts").AnchoredPosition.y;
        EXPECT_FLOAT_EQ(textsY, InfoController::kFlipDrop + InfoController::kBodyHeight * 0.5f -
                                    (down ? InfoController::kFlipDrop : 0.0f));

        // The pointer's tip is at the row's name, with the body off the row.
        const Engine::Rect name = Rect(RowPath(c) + "/Label").CanvasRect();
        const Engine::Rect body = Rect(std::string(kBubble) + "/Bubble/Body").CanvasRect();
        EXPECT_NEAR(bubble.AnchoredPosition.y, name.Center().y, 0.5f);
        if (down) {
            EXPECT_LT(body.Max().y, name.Position.y);
        } else {
            EXPECT_GT(body.Position.y, name.Max().y);
        }
        // A tap anywhere closes it.
        EXPECT_TRUE(H.Tap("Canvas/CategoryInfo/CloseInfoButton"));
        H.Step();
        EXPECT_FALSE(H.IsVisible(kBubble));
        EXPECT_FALSE(info.IsOpen());
    }
}

TEST_P(InfoControllerTest, TheUpperTotalAndBonusNamesOpenTheirPopupsOverThem) {
    const bool yatzy = GetParam() == YatzyType::Yatzy;
    ASSERT_TRUE(H.Tap(Table() + "/UpperSection/UpperTotal/Label"));
    H.Step();
    EXPECT_TRUE(H.IsVisible("Canvas/CategoryInfo/BonusPopUp"));
    EXPECT_EQ(H.TextOf("Canvas/CategoryInfo/BonusPopUp/Text"),
              yatzy ? "+50 points once the upper total reaches 63 or more"
                    : "+35 points once the upper total reaches 63 or more");
    const Engine::Rect row = Rect(Table() + "/UpperSection/UpperTotal/Label").CanvasRect();
    EXPECT_GT(Rect("Canvas/CategoryInfo/BonusPopUp").CanvasRect().Position.y, row.Center().y)
        << "the bonus row stays readable under its popup";
    // Opening the other closes this one: one popup at a time.
    InfoController::Instance()->ShowUpperTotalInfo(
        H.Find(Table() + "/UpperSection/UpperBonus/Label"));
    H.Step();
    EXPECT_FALSE(H.IsVisible("Canvas/CategoryInfo/BonusPopUp"));
    EXPECT_TRUE(H.IsVisible("Canvas/CategoryInfo/UpperTotalPopup"));
    EXPECT_NE(H.TextOf("Canvas/CategoryInfo/UpperTotalPopup/Text").find("63"), std::string::npos);
    EXPECT_TRUE(H.Tap("Canvas/CategoryInfo/CloseInfoButton"));
    H.Step();
    EXPECT_FALSE(InfoController::Instance()->IsOpen());
    EXPECT_FALSE(H.IsVisible("Canvas/CategoryInfo/CloseInfoButton"));
}

TEST_P(InfoControllerTest, TheNameOpensTheInfoAndNeverChoosesTheRow) {
    std::vector<ScoreCategory> chosen;
    Connection c =
        ScoreCard::OnScoreChosen().Connect([&chosen](ScoreCategory x) { chosen.push_back(x); });
    ScoreTable* shown = nullptr;
    for (ScoreTable* t : H.GetWorld().FindObjectsOfType<ScoreTable>(false))
        shown = t;
    ASSERT_NE(shown, nullptr);
    shown->SetScoresActive(0, true);
    H.Step();
    ASSERT_TRUE(H.Tap(RowPath(ScoreCategory::Chance) + "/Label"));
    H.Step();
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(H.IsVisible(kBubble));
}

TEST_P(InfoControllerTest, ABubbleNearTheScreensEdgeStaysOnTheScreen) {
    // The table pushed up to the top edge, then down to the bottom one.
    auto& area = Rect("Canvas/TableArea");
    const float canvasHeight = H.GetEngine().CanvasSize().y;
    for (auto [shift, category] :
         {std::pair{900.0f, ScoreCategory::Threes}, std::pair{-900.0f, ScoreCategory::Twos}}) {
        area.AnchoredPosition.y = shift;
        H.Step();
        ASSERT_TRUE(H.Tap(RowPath(category) + "/Label"));
        H.Step();
        const Engine::Rect body = Rect(std::string(kBubble) + "/Bubble/Body").CanvasRect();
        EXPECT_LE(body.Max().y, canvasHeight) << shift;
        EXPECT_GE(body.Position.y, 0.0f) << shift;
        InfoController::Instance()->CloseInfo();
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, InfoControllerTest,
                         ::testing::Values(YatzyType::Yatzy, YatzyType::Yahtzee),
                         [](const auto& variant) {
                             return variant.param == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
                         });

}  // namespace
}  // namespace Tesk::App

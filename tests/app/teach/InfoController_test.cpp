#include "app/teach/InfoController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/match/ScoreCard.h"
#include "app/match/ScoreTable.h"
#include "app/shell/SaveGameHolder.h"
#include "app/support/AppTesting.h"
#include "app/teach/CategoryTexts.h"
#include "app/ui/SceneKit.h"
#include "core/support/TempDir.h"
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

TEST_P(InfoControllerTest, EachRowsNameOpensItsOwnTextsAndATapAnywhereClosesThem) {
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

INSTANTIATE_TEST_SUITE_P(Variants, InfoControllerTest,
                         ::testing::Values(YatzyType::Yatzy, YatzyType::Yahtzee),
                         [](const auto& variant) {
                             return variant.param == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
                         });

/// Where the open bubble stands, read off its drawn shapes.
struct Drawn {
    Engine::Rect Body;
    float TipY = 0.0f;
};

Drawn DrawnBubble(Engine::Harness& h) {
    const std::string bubble = kBubble;
    const Engine::Rect body =
        h.Find(bubble + "/Bubble/Body")->GetComponent<UI::RectTransform>()->CanvasRect();
    const Engine::Rect pointer =
        h.Find(bubble + "/Bubble/Pointer")->GetComponent<UI::RectTransform>()->CanvasRect();
    // The tip is the pointer's end away from the body.
    const bool up = pointer.Center().y > body.Center().y;
    return {body, up ? pointer.Max().y : pointer.Position.y};
}

/// The whole match as a player meets it, on the canvases of a 9:16 and of a tall phone.
class InfoPlacementTest : public ::testing::TestWithParam<std::tuple<YatzyType, Engine::Vec2>> {
protected:
    InfoPlacementTest() {
        Testing::WriteManifest(Dir.Path / "sounds", 3, 4, 4, 3);
        H.emplace(Testing::PhoneWith(4096));
        H->GetEngine().SetCanvasSize(std::get<1>(GetParam()));
        Boot(H->GetEngine(), {Dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, Dir.Path / "sounds"});
        Save::SaveGame& store = *SaveGameHolder::Instance()->Store();
        store.PlayerData().TutorialCompleted = true;
        store.GameData().GameYatzyType = std::get<0>(GetParam());
        H->LoadScene("2_Game");
        H->Advance(0.5f);
    }

    Testing::TempDir Dir;
    std::optional<Engine::Harness> H;
};

TEST_P(InfoPlacementTest, EachBubblePointsIntoItsRowAndKeepsOnTheCanvasOffTheRow) {
    const YatzyType type = std::get<0>(GetParam());
    const Engine::Vec2 canvas = std::get<1>(GetParam());
    const std::string table = std::string("Canvas/TableArea/") +
                              (type == YatzyType::Yatzy ? "YatzyTable" : "YahtzeeTable");
    for (ScoreCategory c : SheetCategories(type)) {
        SCOPED_TRACE(std::string(CategoryName(c)));
        const std::string row = table +
                                (c <= ScoreCategory::Sixes ? "/UpperSection/" : "/LowerSection/") +
                                std::string(CategoryName(c));
        ASSERT_TRUE(H->Tap(row + "/Label"));
        H->Step();
        ASSERT_TRUE(H->IsVisible(kBubble));
        const Engine::Rect rowRect = H->Find(row)->GetComponent<UI::RectTransform>()->CanvasRect();
        const Drawn drawn = DrawnBubble(*H);
        EXPECT_GT(drawn.TipY, rowRect.Position.y);
        EXPECT_LT(drawn.TipY, rowRect.Max().y);
        // Short: the body starts right by the row and leaves the row itself readable.
        const bool down = drawn.Body.Center().y < rowRect.Center().y;
        const float gap = down ? rowRect.Position.y - drawn.Body.Max().y
                               : drawn.Body.Position.y - rowRect.Max().y;
        EXPECT_GE(gap, 0.0f);
        EXPECT_LE(gap, InfoController::kPointerLength);
        EXPECT_GE(drawn.Body.Position.x, 0.0f);
        EXPECT_LE(drawn.Body.Max().x, canvas.x);
        EXPECT_GE(drawn.Body.Position.y, 0.0f);
        EXPECT_LE(drawn.Body.Max().y, canvas.y);
        H->PressKey(Engine::KeyCode::Escape);
        H->Advance(0.3f);
        EXPECT_FALSE(H->IsVisible(kBubble));
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, InfoPlacementTest,
                         ::testing::Combine(::testing::Values(YatzyType::Yatzy, YatzyType::Yahtzee),
                                            ::testing::Values(Engine::Vec2(1080.0f, 1920.0f),
                                                              Engine::Vec2(1080.0f, 2400.0f))),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param) == YatzyType::Yatzy
                                                    ? "Yatzy"
                                                    : "Yahtzee") +
                                    "_" +
                                    std::to_string(static_cast<int>(std::get<1>(test.param).y));
                         });

/// The choice of side on its own, on rectangles: the sheet spans y 500 to 1700 of a 1920 canvas.
TEST(InfoPlacement, TheBodyTakesTheSideThatHidesLessOfTheSheetAndFitsTheCanvas) {
    const Engine::Vec2 canvas{1080.0f, 1920.0f};
    const Engine::Rect sheet{{40.0f, 500.0f}, {1000.0f, 1200.0f}};
    struct Case {
        const char* what;
        float rowBottom;
        bool below;
    };
    const Case cases[] = {
        {"a top row, no room above", 1600.0f, true},
        {"a middle row: even, so above", 900.0f, false},
        {"a bottom row: below is off the sheet", 510.0f, true},
        {"a low row without room below", 300.0f, false},
    };
    for (const Case& c : cases) {
        const Engine::Rect row{{40.0f, c.rowBottom}, {1000.0f, 80.0f}};
        const Engine::Rect label{{60.0f, c.rowBottom}, {400.0f, 80.0f}};
        const InfoController::Placement p = InfoController::Place(row, label, sheet, canvas);
        EXPECT_EQ(p.Below, c.below) << c.what;
        EXPECT_GT(p.Tip.y, row.Position.y) << c.what;
        EXPECT_LT(p.Tip.y, row.Max().y) << c.what;
        EXPECT_GE(p.BodyCenter.y - InfoController::kBodyHeight * 0.5f, 0.0f) << c.what;
        EXPECT_LE(p.BodyCenter.y + InfoController::kBodyHeight * 0.5f, canvas.y) << c.what;
        EXPECT_NEAR(p.Tip.x, label.Center().x, 1.0f) << "the pointer meets the name's column";
    }
}

}  // namespace
}  // namespace Tesk::App

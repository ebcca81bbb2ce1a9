/*
 * Checks where a grid puts its children, measured as offsets from the shelf's top-left corner. The
 * fixture fills a two-column grid with five cells and lays it out at once. The tests then read the
 * corners directly, or change children or settings and have the grid lay out again, through a step
 * or LayoutNow.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

using Engine::Vec2;

// A 1000 x 1000 shelf at the canvas's centre: its top-left corner is at (40, 1460).
class EngineUiGridLayout : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& canvas = Testing::MakeCanvas(h);
        shelf = &Testing::MakeElement(h, "Shelf", canvas, {1000, 1000}, {}, false).GetGameObject();
        grid = &shelf->AddComponent<GridLayoutGroup>();
        grid->CellSize = {200, 100};
        grid->Spacing = {10, 20};
        grid->Pad = {.Left = 5, .Right = 0, .Top = 7, .Bottom = 3};
        grid->ConstraintMode = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->ConstraintCount = 2;
        for (int i = 0; i < 5; ++i) {
            AddCell("Cell" + std::to_string(i));
        }
        grid->LayoutNow();
    }
    RectTransform& AddCell(const std::string& name) {
        return Testing::MakeElement(h, name, *shelf, {1, 1}, {}, false);
    }
    // The cell's top-left corner relative to the shelf's.
    Vec2 Corner(const std::string& name) const {
        // Canvas y grows upwards, so the distance down from the shelf's top is 1460 minus the
        // cell's upper edge.
        const Rect r = h.Find("Canvas/Shelf/" + name)->GetComponent<RectTransform>()->CanvasRect();
        return {r.Position.x - 40.0f, 1460.0f - r.Max().y};
    }

    Engine::Harness h;
    Engine::GameObject* shelf = nullptr;
    GridLayoutGroup* grid = nullptr;
};

TEST_F(EngineUiGridLayout, FillsRowsFromTheUpperLeft) {
    // A column step is 200 + 10 and a row step 100 + 20, so Cell3 in column 1, row 1 lands at (5 +
    // 210, 7 + 120).
    const Vec2 expected[] = {{5, 7}, {215, 7}, {5, 127}, {215, 127}, {5, 247}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Corner("Cell" + std::to_string(i)), expected[i]) << i;
    }
    EXPECT_EQ(h.Find("Canvas/Shelf/Cell0")->GetComponent<RectTransform>()->CanvasRect().Size,
              Vec2(200, 100));
    // Two columns take 2 * 200 + 10 = 410 and three rows 3 * 100 + 2 * 20 = 340, the half-empty
    // last row counting in full.
    EXPECT_EQ(grid->PreferredSize(), Vec2(5 + 410, 7 + 340 + 3));
}

TEST_F(EngineUiGridLayout, LaysOutAgainWhenChildrenChange) {
    // An inactive child gives up its slot, so Cell1 moves to the first one and Late, the fifth
    // active child, starts the third row.
    h.Find("Canvas/Shelf/Cell0")->SetActive(false);
    RectTransform& late = AddCell("Late");
    late.Pivot = Vec2(0.0f, 1.0f);  // the cell keeps its own pivot
    h.Step();
    EXPECT_EQ(Corner("Cell1"), Vec2(5, 7));
    EXPECT_EQ(Corner("Late"), Vec2(5, 247));
    h.Find("Canvas/Shelf/Late")->SetAsFirstSibling();
    h.Step();
    EXPECT_EQ(Corner("Late"), Vec2(5, 7));
}

TEST_F(EngineUiGridLayout, AFlexibleGridFitsAsManyColumnsAsTheWidthTakes) {
    grid->ConstraintMode = GridLayoutGroup::Constraint::Flexible;
    // One spacing is added because n columns have only n - 1 gaps; 1005 / 210 is rounded down.
    EXPECT_EQ(grid->ColumnCount(), 4);  // (1000 - 5 + 10) / 210
    grid->LayoutNow();
    EXPECT_EQ(Corner("Cell4"), Vec2(5, 127));
}

}  // namespace
}  // namespace Tesk::UI

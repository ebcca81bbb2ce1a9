/*
 * Checks a vertical scroll view driven by simulated drags. The content's anchored y is the scroll
 * offset: 0 shows the top of the list and 1000 (1500 - 500) its bottom. The tests follow that
 * offset during a drag, after the release with and without inertia, and at both ends of the range.
 * They also cover the events passed on to others and the masking of rows outside the view.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"

#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

using Engine::Vec2;

// A 500 x 500 view at the canvas's centre (y from 710 to 1210) over a 1500-high list whose
// top starts at the view's top.
class EngineUiScrollRect : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& canvas = Testing::MakeCanvas(h);
        RectTransform& view = Testing::MakeElement(h, "View", canvas, {500, 500});
        scroll = &view.GetGameObject().AddComponent<ScrollRect>();
        content = &Testing::MakeElement(h, "Content", view.GetGameObject(), {500, 1500}, {}, false);
        // Anchor and pivot both sit at the top centre, so an offset of 0 lines up the two top
        // edges and scrolling down the list makes y grow.
        content->AnchorMin = content->AnchorMax = content->Pivot = Vec2(0.5f, 1.0f);
        scroll->Content = content;
        scroll->Horizontal = false;
        changed = scroll->OnValueChanged.Connect([this](Vec2 n) { positions.push_back(n); });
        h.Step();
    }
    float Y() const { return content->AnchoredPosition.y; }

    std::vector<Vec2> positions;
    Engine::Harness h;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // Declared after the harness, so it is destroyed before it.
    Engine::Connection changed;
};

TEST_F(EngineUiScrollRect, DraggingMovesTheContentWithinItsRange) {
    scroll->Inertia = false;
    EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0.0f, 1.0f));
    h.Drag({540, 800}, {600, 1100}, 6);
    EXPECT_FLOAT_EQ(Y(), 300.0f);
    EXPECT_EQ(content->AnchoredPosition.x, 0.0f);  // the horizontal axis is off
    // The normalized y runs from 1 at the top to 0 at the bottom: 1 - 300 / 1000 = 0.7.
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 0.7f);
    ASSERT_FALSE(positions.empty());
    EXPECT_FLOAT_EQ(positions.back().y, 0.7f);
    // 300 + 1100 would be 1400, so the offset is held at 1000. The drag goes on working although
    // the pointer leaves the view.
    h.Drag({540, 800}, {540, 1900}, 6);
    EXPECT_FLOAT_EQ(Y(), 1000.0f);  // the list's bottom reached the view's bottom
    h.Drag({540, 1100}, {540, 100}, 6);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    positions.clear();
    h.Advance(0.5f);
    EXPECT_TRUE(positions.empty());  // no move, no report
}

TEST_F(EngineUiScrollRect, AFlingGlidesOnAndComesToRest) {
    h.Drag({540, 800}, {540, 1000}, 4);
    const float released = Y();
    EXPECT_GT(scroll->Velocity().y, 1000.0f);
    h.Advance(0.25f);
    EXPECT_GT(Y(), released);
    h.Advance(5.0f);
    // The speed must reach exactly zero and not just become tiny, or the content would go on
    // creeping.
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
    const float rest = Y();
    h.Advance(1.0f);
    EXPECT_EQ(Y(), rest);
    EXPECT_LE(rest, 1000.0f);
}

TEST_F(EngineUiScrollRect, AFlingStopsAtTheEdge) {
    // The drag itself covers 900, so the last 100 have to come from the glide, which then loses
    // its speed at the edge.
    h.Drag({540, 800}, {540, 1700}, 3);
    h.Advance(1.0f);
    EXPECT_FLOAT_EQ(Y(), 1000.0f);
    EXPECT_EQ(scroll->Velocity(), Vec2(0.0f));
}

TEST_F(EngineUiScrollRect, WithoutInertiaItStopsOnRelease) {
    scroll->Inertia = false;
    h.Drag({540, 800}, {540, 1000}, 4);
    h.Advance(0.5f);
    EXPECT_FLOAT_EQ(Y(), 200.0f);
}

TEST_F(EngineUiScrollRect, NormalizedPositionAndSmallContent) {
    scroll->SetNormalizedPosition({0.0f, 0.25f});
    // (1 - 0.25) * 1000 = 750.
    EXPECT_FLOAT_EQ(Y(), 750.0f);
    content->SizeDelta.y = 300.0f;  // shorter than the view: held at its pivot's edge
    h.Drag({540, 800}, {540, 1000}, 4);
    EXPECT_FLOAT_EQ(content->CanvasRect().Max().y, 1210.0f);
    // With nothing to scroll there is no range to divide by, and the position reads 0 on both
    // axes.
    EXPECT_EQ(scroll->NormalizedPosition(), Vec2(0.0f));
}

TEST_F(EngineUiScrollRect, PassesItsDragsOn) {
    std::vector<char> seen;
    // The connections stay in local variables so that the handlers are connected for the whole
    // drag.
    Engine::Connection began =
        scroll->OnDragBegan.Connect([&](const PointerEvent&) { seen.push_back('b'); });
    Engine::Connection moved =
        scroll->OnDragged.Connect([&](const PointerEvent&) { seen.push_back('d'); });
    Engine::Connection ended = scroll->OnDragEnded.Connect([&](const PointerEvent& e) {
        seen.push_back('e');
        EXPECT_EQ(e.Position, Vec2(540, 1000));
    });
    h.Drag({540, 800}, {540, 1000}, 2);
    EXPECT_EQ(seen, (std::vector<char>{'b', 'd', 'd', 'e'}));
}

TEST_F(EngineUiScrollRect, AMaskedViewportHidesAndShieldsWhatLiesOutside) {
    int taps = 0;
    for (const float y : {-100.0f, -1300.0f}) {  // inside the view, then below it
        RectTransform& row =
            Testing::MakeElement(h, "Row", content->GetGameObject(), {500, 100}, {0, y});
        // The anchors move to the content's top centre after creation, so that y counts down from
        // the top of the list.
        row.AnchorMin = row.AnchorMax = Vec2(0.5f, 1.0f);
        row.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++taps; });
    }
    // The content was made without an image and adds no rectangle of its own.
    EXPECT_EQ(h.Draw().Rects, 3);  // the view and both rows
    scroll->GetGameObject().AddComponent<RectMask>();
    const Engine::NullRenderer& drawn = h.Draw();
    EXPECT_EQ(drawn.Rects, 2);
    EXPECT_EQ(drawn.Clips, 2);  // set for the view's subtree, then lifted
    // Both rows have the same name, so they are tapped by position: this is (540, -90) on the
    // lower row, the next (540, 1110) on the upper one.
    h.TapAt(content->CanvasRect().Max() + Vec2(-250, -1300));
    EXPECT_EQ(taps, 0);
    h.TapAt(content->CanvasRect().Max() + Vec2(-250, -100));
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace Tesk::UI

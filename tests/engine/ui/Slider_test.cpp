/*
 * Checks that a slider keeps its value within its range, reports real changes and shows the value
 * through its fill and handle. Values are set in code or by touches on the track, and a listener
 * logs what is reported. The range is 0 to 10 on a track 1000 units wide, so 100 units of travel
 * are worth 1.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

using Engine::Vec2;

// A track 1000 units wide from x = 40 to x = 1040, at the canvas's middle height.
class EngineUiSlider : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& canvas = Testing::MakeCanvas(h);
        RectTransform& track = Testing::MakeElement(h, "Slider", canvas, {1000, 50});
        slider = &track.GetGameObject().AddComponent<Slider>();
        // The fill, like the handle, has no image, so touches reach the track's own image.
        slider->FillRect =
            &Testing::MakeElement(h, "Fill", track.GetGameObject(), {0, 0}, {}, false);
        slider->HandleRect =
            &Testing::MakeElement(h, "Handle", track.GetGameObject(), {40, 60}, {}, false);
        // Set before the listener is added, so the log starts empty.
        slider->SetMaxValue(10.0f);
        slider->OnValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    // A share above 1 gives a point past the track's right end: 1.5 is x = 1540.
    static Vec2 AtTrack(float share) { return {40.0f + 1000.0f * share, 960.0f}; }

    std::vector<float> changes;
    Engine::Harness h;
    Slider* slider = nullptr;
};

TEST_F(EngineUiSlider, SettingClampsRoundsAndNotifiesOnlyOnChange) {
    slider->SetWholeNumbers(true);
    struct Case {
        float set;
        float value;
        bool notified;
    };
    // The rows run in order on one slider, and each one's `notified` depends on the value the row
    // before left. 3.2 rounds to the 3 already set, so it is silent.
    const Case cases[] = {{3.4f, 3.0f, true},   {3.2f, 3.0f, false},   {-2.0f, 0.0f, true},
                          {12.0f, 10.0f, true}, {10.0f, 10.0f, false}, {6.6f, 7.0f, true}};
    for (const Case& c : cases) {
        changes.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.value) << c.set;
        EXPECT_EQ(changes.size(), c.notified ? 1u : 0u) << c.set;
    }
    changes.clear();
    slider->SetValueWithoutNotify(2.0f);
    EXPECT_EQ(slider->Value(), 2.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(EngineUiSlider, NarrowingTheRangeReclampsTheValue) {
    slider->SetValue(8.0f);
    changes.clear();
    slider->SetMaxValue(5.0f);
    EXPECT_EQ(slider->Value(), 5.0f);
    EXPECT_EQ(changes, std::vector<float>{5.0f});
    // With both limits at 5 the share would be 0 / 0, so it must be given as 0.
    slider->SetMinValue(5.0f);  // an empty range pins the value and shows it at the start
    EXPECT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(EngineUiSlider, FillAndHandleFollowTheValue) {
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->HandleRect->AnchorMin.x, 0.25f);
    // The handle is centred at 40 + 0.25 * 1000.
    EXPECT_FLOAT_EQ(slider->HandleRect->CanvasRect().Center().x, 290.0f);
    // The fill has no size of its own, so its width comes from its anchors alone.
    EXPECT_FLOAT_EQ(slider->FillRect->CanvasRect().Size.x, 250.0f);
}

TEST_F(EngineUiSlider, DraggingAndTappingTheTrackMoveTheValue) {
    slider->SetWholeNumbers(true);
    // The drag ends at 0.62 * 10 = 6.2, which rounds to 6.
    h.Drag(AtTrack(0.1f), AtTrack(0.62f), 6);
    EXPECT_EQ(slider->Value(), 6.0f);
    h.Drag(AtTrack(0.62f), AtTrack(1.5f), 3);  // past the end: pinned at the maximum
    EXPECT_EQ(slider->Value(), 10.0f);
    changes.clear();
    h.TapAt(AtTrack(0.3f));
    EXPECT_EQ(slider->Value(), 3.0f);
    EXPECT_EQ(changes, std::vector<float>{3.0f});
}

TEST_F(EngineUiSlider, IgnoresTouchesWhenNotInteractable) {
    slider->Interactable = false;
    h.TapAt(AtTrack(0.5f));
    EXPECT_EQ(slider->Value(), 0.0f);
    // Switched back on, so that the canvas's group alone must stop the drag.
    slider->Interactable = true;
    h.Find("Canvas")->AddComponent<CanvasGroup>().Interactable = false;
    h.Drag(AtTrack(0.0f), AtTrack(0.7f), 4);
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace Tesk::UI

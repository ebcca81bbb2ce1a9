/*
 * Feeds raw key, touch and mouse events into Input and checks what a frame then sees. Feeding
 * changes the state at once; EndFrame closes the frame, dropping presses, releases and ended
 * touches while held keys and fingers stay. The last test leaves the closing to the engine's Step.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

TEST(EngineInput, KeyDownAndUpLastOneFrame) {
    Input input;
    input.FeedKey(KeyCode::Escape, true);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    // Ends the press but not the hold: GetKey stays true until the release is fed.
    input.EndFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    input.FeedKey(KeyCode::Escape, true);  // key repeat is not a new press
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    input.FeedKey(KeyCode::Escape, false);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
    input.EndFrame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST(EngineInput, TouchesMoveThroughTheirPhases) {
    Input input;
    input.FeedTouch(3, TouchPhase::Began, {100, 200});
    ASSERT_EQ(input.TouchCount(), 1);
    // GetTouch takes an index among the current touches, while FindTouch takes the finger's id,
    // here 3.
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    input.EndFrame();
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
    input.FeedTouch(3, TouchPhase::Moved, {110, 190});
    // Moves within one frame add up: from (100, 200) to (130, 190) gives a delta of (30, -10), not
    // just the last step.
    input.FeedTouch(3, TouchPhase::Moved, {130, 190});
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, Vec2(30, -10));
    input.EndFrame();
    input.FeedTouch(3, TouchPhase::Ended, {130, 190});
    // An ended touch stays for the rest of its frame so that it can be seen, and goes with
    // EndFrame.
    EXPECT_EQ(input.FindTouch(3)->Phase, TouchPhase::Ended);
    input.EndFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.FindTouch(3).has_value());
}

TEST(EngineInput, ATapWithinOneFrameIsStillSeen) {
    Input input;
    input.FeedTouch(0, TouchPhase::Began, {5, 5});
    input.FeedTouch(0, TouchPhase::Ended, {5, 5});
    ASSERT_EQ(input.TouchCount(), 1);
    // Only the last phase is kept, so code that waits for Began alone would miss this tap.
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    input.EndFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(EngineInput, MouseButtonActsAsATouch) {
    Input input;
    // Moving the mouse with no button held makes no touch; the touch lasts from press to release.
    input.FeedMouseMove({1, 1});
    EXPECT_EQ(input.TouchCount(), 0);
    input.FeedMouseButton(true, {10, 20});
    EXPECT_TRUE(input.GetMouseButtonDown());
    ASSERT_TRUE(input.FindTouch(Input::MouseFingerId).has_value());
    input.EndFrame();
    input.FeedMouseMove({15, 20});
    EXPECT_EQ(input.FindTouch(Input::MouseFingerId)->Phase, TouchPhase::Moved);
    input.FeedMouseButton(false, {15, 20});
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.FindTouch(Input::MouseFingerId)->Phase, TouchPhase::Ended);
    input.EndFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(EngineInput, ComponentsSeeFedInputForExactlyOneFrame) {
    struct BackButton : Component {
        int Presses = 0;
        void Update() override {
            Presses += GetEngine().GetInput().GetKeyDown(KeyCode::Escape) ? 1 : 0;
        }
    };
    Engine engine;
    auto& back = engine.GetWorld().CreateObject("Back").AddComponent<BackButton>();
    engine.GetInput().FeedKey(KeyCode::Escape, true);
    // Step runs the updates and then closes the input frame itself, so the second step no longer
    // sees the press.
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(back.Presses, 1);
}

}  // namespace
}  // namespace Tesk::Engine

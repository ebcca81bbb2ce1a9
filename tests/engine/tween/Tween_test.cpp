/*
 * Checks tweens, which move a value from its current state to an end over time, and sequences,
 * which place several tweens on one timeline. A test creates tweens through the manager, runs the
 * engine in quarter-second frames and compares the target's fields with values worked out by hand.
 * The tests also cover callbacks, killing, loops, and what happens to a tween when its target or
 * owner is destroyed.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

/// A widget-like component with the fields the fade and fill tweens look for.
struct Picture : Component {
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 0.0f};
    float FillAmount = 0.0f;
};

/// A group-like component: fades act on its own alpha.
struct Group : Component {
    float Alpha = 1.0f;
};

class EngineTweens : public ::testing::Test {
protected:
    // Stays first, since the references below are taken from it while the fixture is being built.
    Engine engine;
    TweenManager& tweens = engine.GetTweens();
    GameObject& object = engine.GetWorld().CreateObject("Target");
    Transform& transform = object.GetTransform();
    // Quarter-second frames keep the sums exact.
    void Run(float seconds) { engine.Advance(seconds, 0.25f); }
    float X() const { return transform.LocalPosition.x; }
};

TEST_F(EngineTweens, MoveReachesItsEndAlongTheEaseAndCompletesOnce) {
    int completed = 0;
    TweenHandle h =
        tweens.LocalMove(transform, {8, 0, 0}, 1.0f).SetEase(Ease::InQuad).OnComplete([&] {
            ++completed;
        });
    Run(0.5f);
    // Halfway through, InQuad gives 0.5 * 0.5 = 0.25, and a quarter of 8 is 2.
    EXPECT_FLOAT_EQ(X(), 2.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    // Runs well past the end to show that a finished tween does not complete a second time.
    Run(1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(EngineTweens, DelayedTweenTakesItsStartWhenTheDelayEnds) {
    tweens.LocalMove(transform, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    transform.LocalPosition.x = 6.0f;  // moved by something else during the delay
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    // Half of the way from 6 to 10 is 8. Had the start been taken on creation, at 0, this would
    // give 5.
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 8.0f);
}

TEST_F(EngineTweens, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int32_t loops;
        std::vector<float> xs;  // every quarter second
    };
    // The loop count is the total number of passes, each two frames long. The end of a pass shows
    // its end value before the next one restarts, and a Yoyo finishes at its start after an even
    // number of passes and at its end after an odd one.
    const Case cases[] = {
        {LoopType::Restart, 2, {2, 4, 2, 4}},
        {LoopType::Yoyo, 2, {2, 4, 2, 0}},
        {LoopType::Yoyo, 3, {2, 4, 2, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops);
        // Earlier cases can leave the object at 4, and a tween starts from wherever its target is.
        transform.LocalPosition = Vec3(0.0f);
        tweens.LocalMove(transform, {4, 0, 0}, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type);
        for (float x : c.xs) {
            Run(0.25f);
            EXPECT_FLOAT_EQ(X(), x);
        }
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(EngineTweens, EndlessYoyoRunsUntilKilled) {
    Picture& glow = object.AddComponent<Picture>();
    TweenHandle h =
        tweens.Fade(glow, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Ten full passes bring the alpha back to 0, and half of the eleventh raises it to 0.5.
    Run(10.5f);
    EXPECT_FLOAT_EQ(glow.Color.a, 0.5f);
    EXPECT_TRUE(h.IsPlaying());
    bool killed = false;
    h.OnKill([&] { killed = true; });
    h.Kill();
    EXPECT_TRUE(killed);
    Run(0.25f);
    EXPECT_FLOAT_EQ(glow.Color.a, 0.5f);
}

TEST_F(EngineTweens, KillCanCompleteFirst) {
    int completed = 0;
    tweens.LocalMove(transform, {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Run(0.25f);
    EXPECT_EQ(tweens.Kill(object), 1);
    EXPECT_LT(X(), 4.0f);
    tweens.LocalMove(transform, {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // With true, the tween jumps to its end and calls OnComplete before it goes. The plain kill
    // above does neither, so the count ends at 1.
    tweens.Kill(object, true);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsTweening(object));
}

TEST_F(EngineTweens, UnscaledTweensIgnoreAStoppedClock) {
    Group& group = object.AddComponent<Group>();
    tweens.Fade(group, 0.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The control: this tween runs on game time, so it must stay put while the fade covers half
    // its way.
    tweens.LocalMove(transform, {4, 0, 0}, 1.0f);
    engine.GetTime().SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha, 0.5f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(EngineTweens, DestroyedTargetOrOwnerEndsTweensSilently) {
    GameObject& other = engine.GetWorld().CreateObject("Other");
    Picture& bar = other.AddComponent<Picture>();
    bool called = false;
    tweens.FillAmount(bar, 1.0f, 1.0f).OnComplete([&] { called = true; }).OnKill([&] {
        called = true;
    });
    SequenceHandle seq = tweens.CreateSequence();
    // The first move targets another object than the second. Destroying the target of the second
    // still ends the whole sequence.
    seq.Append(tweens.LocalMove(transform, {1, 0, 0}, 0.5f))
        .Append(tweens.LocalMove(other.GetTransform(), {1, 0, 0}, 0.5f))
        .AppendCallback([&] { called = true; });
    Run(0.25f);
    other.Destroy();
    // Longer than both the fill and the sequence would need, so a callback that was still alive
    // would have fired by now.
    Run(2.0f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // A destroyed target gets no new tweens.
    object.Destroy();
    EXPECT_FALSE(tweens.LocalMove(transform, {1, 1, 1}, 1.0f).IsActive());
}

TEST_F(EngineTweens, RotationModes) {
    // Beyond 360: two whole turns pass through every angle and end where they began.
    tweens.Rotate(transform, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(0.25f);
    // A quarter of 720 degrees is 180.
    EXPECT_NEAR(transform.LocalEulerAngles().z, 180.0f, 1e-3f);
    Run(0.75f);
    // A quaternion and its negative describe the same rotation, so the check compares rotations
    // and not components.
    EXPECT_TRUE(SameRotation(transform.LocalRotation, Quaternion(1, 0, 0, 0)));

    // Fast: from 10 to 350 goes back through 0, not forward through 180.
    transform.SetLocalEulerAngles({0, 0, 10});
    tweens.Rotate(transform, {0, 0, 350}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // The short way from 10 to 350 is 20 degrees backwards, and its middle is 0.
    EXPECT_NEAR(transform.LocalEulerAngles().z, 0.0f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(transform.LocalEulerAngles().z, 350.0f, 1e-3f);

    // Quaternion: the shortest way between two orientations.
    transform.LocalRotation = Quaternion(1, 0, 0, 0);
    tweens.RotateQuaternion(transform, EulerToQuaternion({0, 270, 0}), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // 270 degrees about y is the same as -90, so the halfway point of the shortest way is -45,
    // read back as 315.
    EXPECT_NEAR(transform.LocalEulerAngles().y, 315.0f, 1e-2f);
}

TEST_F(EngineTweens, ShakeStaysWithinStrengthEndsAtRestAndRepeatsPerSeed) {
    // Each run gets an engine of its own, so the path depends on the seed alone and not on what
    // was drawn before.
    auto shakeOnce = [](uint64_t seed) {
        Engine e(EngineOptions{.Seed = seed});
        Transform& t = e.GetWorld().CreateObject("Die").GetTransform();
        t.LocalPosition = {5, 5, 0};
        e.GetTweens().ShakePosition(t, 1.0f, {.Strength = {2, 1, 0}, .Vibrato = 20});
        std::vector<Vec3> path;
        float widest = 0.0f;
        // Twenty steps of 0.05 s cover the whole second, so the last position is the resting one.
        for (int i = 0; i < 20; ++i) {
            e.Step(0.05f);
            path.push_back(t.LocalPosition);
            widest = std::max(widest, std::abs(t.LocalPosition.x - 5.0f));
            EXPECT_LE(std::abs(t.LocalPosition.y - 5.0f), 1.0f + 1e-4f);
            EXPECT_FLOAT_EQ(t.LocalPosition.z, 0.0f);
        }
        // Without this, an object that never moved would pass the limits above.
        EXPECT_GT(widest, 0.5f);
        EXPECT_NEAR(t.LocalPosition.x, 5.0f, 1e-4f);
        EXPECT_NEAR(t.LocalPosition.y, 5.0f, 1e-4f);
        return path;
    };
    // The paths are compared exactly, float by float, so the same seed must repeat the very same
    // arithmetic.
    EXPECT_EQ(shakeOnce(7), shakeOnce(7));
    EXPECT_NE(shakeOnce(7), shakeOnce(8));
}

TEST_F(EngineTweens, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    Picture& picture = object.AddComponent<Picture>();
    std::vector<std::string> events;
    SequenceHandle seq = tweens.CreateSequence();
    // On the timeline the first move and the fade fill 0 to 0.5 s, with the scale inserted from
    // 0.25 to 0.5. "moved" fires at 0.5, the gap lasts until 1.0 and the second move ends at 1.5.
    seq.Append(tweens.LocalMove(transform, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Join(tweens.Fade(picture, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("moved"); })
        .AppendInterval(0.5f)
        // Starts from where the first move left the object, not from the start.
        .Append(tweens.LocalMove(transform, {8, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Insert(0.25f, tweens.Scale(transform, 2.0f, 0.25f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { events.push_back("start"); });
    seq.OnComplete([&] { events.push_back("done"); });
    // The tweens given to the sequence no longer count by themselves; only the sequence does.
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_FLOAT_EQ(picture.Color.a, 0.5f);
    // The scale tween begins at exactly this moment, so nothing has changed yet.
    EXPECT_FLOAT_EQ(transform.LocalScale.x, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(transform.LocalScale.x, 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "moved"}));
    // This run covers just the gap, so the object rests at 4 until the second move begins.
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 6.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 8.0f);
    EXPECT_EQ(events.back(), "done");
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(EngineTweens, YoyoSequencePlaysBackwards) {
    SequenceHandle seq = tweens.CreateSequence();
    seq.Append(tweens.LocalMove(transform, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.LocalMove(transform, {4, 4, 0}, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo);
    // One pass lasts 1 s, so 1.25 s is a quarter into the way back, at 0.75 on the timeline. The
    // second move is half undone there and y is 2.
    Run(1.25f);
    EXPECT_FLOAT_EQ(transform.LocalPosition.y, 2.0f);
    // Now at 0.25 on the timeline: the second move is fully undone, and the first is halfway back
    // at x = 2.
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_FLOAT_EQ(transform.LocalPosition.y, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(EngineTweens, TweensOwnedByAComponentEndWithIt) {
    struct Counter : Component {
        float Value = 0.0f;
    };
    GameObject& owner = engine.GetWorld().CreateObject("Owner");
    Counter& counter = owner.AddComponent<Counter>();
    float seen = 0.0f;
    // The tween writes to a local variable that the engine knows nothing about, so counter is
    // passed as the owner that bounds its life.
    tweens.To<float>(
        counter, [&] { return seen; }, [&](const float& v) { seen = v; }, 10.0f, 1.0f);
    Run(0.25f);
    // Kept as read instead of worked out, because no ease was chosen for this tween.
    const float before = seen;
    // Removes only the component, which shows that a tween follows the component that owns it and
    // not just the object.
    counter.DestroySelf();
    Run(1.0f);
    EXPECT_FLOAT_EQ(seen, before);
}

}  // namespace
}  // namespace Tesk::Engine

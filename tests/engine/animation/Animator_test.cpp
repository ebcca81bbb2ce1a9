/*
 * Plays clips on a small tree of objects and checks what they do to transforms, images and groups,
 * and which events they raise and when. The fixture's listeners write events and completions with
 * their time into one journal, so a single comparison covers order, timing and absence. Time moves
 * only through Run, in frames of a quarter second, so an event is stamped with the end of the
 * frame that passed it. A clip has to be added before it can be played or sampled.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Engine {
namespace {

using Journal = std::vector<std::string>;

// The ease of a key shapes the way from that key to the next one, so the ease of a track's last
// key has no effect.
Keyframe Key(float time, KeyValue value, Ease ease = Ease::Linear) {
    return {time, std::move(value), ease};
}

/// A celebration: the player on "Yatzy", a star below it with an image and a rectangle.
class EngineAnimator : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine: listeners write to it
    Engine engine;
    // The members from here on are references into the engine, made in order of declaration: a
    // parent must stand before its children, and the player before the connections to it.
    World& world = engine.GetWorld();
    GameObject& root = world.CreateObject("Yatzy");
    GameObject& stars = world.CreateObject("Stars", &root);
    GameObject& star = world.CreateObject("Star", &stars);
    UI::Image& image = star.AddComponent<UI::Image>();
    UI::RectTransform& rect = star.AddComponent<UI::RectTransform>();
    UI::CanvasGroup& group = root.AddComponent<UI::CanvasGroup>();
    Animator& player = root.AddComponent<Animator>();
    Connection onEvent = player.OnEvent.Connect(
        [this](const std::string& e) { journal.push_back(e + "@" + Now()); });
    Connection onComplete = player.OnComplete.Connect(
        [this](const std::string& clip) { journal.push_back("complete " + clip + "@" + Now()); });

    // Quarter-second frames keep the sums exact.
    void Run(float seconds) { engine.Advance(seconds, 0.25f); }
    // Cuts the text two digits after the point: "0.250000" becomes "0.25". Unscaled time is used
    // so that the stamps keep moving while a test pauses the game.
    std::string Now() {
        std::string s = std::to_string(engine.GetTime().UnscaledTime());
        return s.substr(0, s.find('.') + 3);
    }

    /// One second: the star grows along OutQuad, turns, fades, swaps its sprite, hides.
    static AnimationClip Celebration() {
        AnimationClip clip;
        clip.Name = "animation";
        // No length is set, so the clip runs to its last key at 1 s. Sprite and Active values
        // cannot be blended and hold until the next key, and Alpha shows its first key's value
        // before 0.5 s. Tests refer to tracks by index, so their order matters; a track appended
        // to these six is number 6.
        clip.Tracks = {
            {"Stars/Star",
             AnimatedProperty::LocalScale,
             {Key(0.0f, Vec3(0.0f), Ease::OutQuad), Key(1.0f, Vec3(2.0f))}},
            {"Stars/Star",
             AnimatedProperty::LocalRotation,
             {Key(0.0f, Vec3(0.0f)), Key(1.0f, Vec3(0.0f, 0.0f, 720.0f))}},
            {"Stars/Star", AnimatedProperty::Alpha, {Key(0.5f, 1.0f), Key(1.0f, 0.0f)}},
            {"Stars/Star",
             AnimatedProperty::Sprite,
             {Key(0.0f, std::string("star")), Key(0.5f, std::string("burst"))}},
            {"Stars", AnimatedProperty::Active, {Key(0.0f, true), Key(0.75f, false)}},
            {"",
             AnimatedProperty::LocalPosition,
             {Key(0.0f, Vec3(0.0f)), Key(0.5f, Vec3(10.0f, 0.0f, 0.0f)),
              Key(0.5f, Vec3(100.0f, 0.0f, 0.0f)), Key(1.0f, Vec3(200.0f, 0.0f, 0.0f))}},
        };
        // Listed out of time order on purpose, to show that playing sorts them.
        clip.Events = {{0.5f, "burst"}, {0.0f, "start"}, {1.0f, "end"}};
        return clip;
    }
};

TEST_F(EngineAnimator, PlaysEveryTrackAlongItsEasesAndStopsAtTheEnd) {
    ASSERT_TRUE(player.AddClip(Celebration()));
    root.GetTransform().LocalScale = Vec3(0.0f);  // "set the scale to 1 at once" is the caller's
    EXPECT_TRUE(player.Play("animation"));
    // The first moment shows at once.
    EXPECT_EQ(image.Sprite, "star");
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 0.0f);
    EXPECT_TRUE(player.IsPlaying("animation"));

    struct Moment {
        float scale, angleZ, alpha, x;
        const char* sprite;
        bool starsActive;
    };
    // One row for each quarter second. At 0.25 s OutQuad gives 1 - 0.75^2 = 0.4375 of the scale 2,
    // the turn is a quarter of 720, or 180 degrees, and the position is halfway from 0 to 10.
    // Angles read back within one turn, so 360 shows as 0 and 540 as 180. At 0.75 s alpha is
    // halfway between its keys at 0.5 and 1 s.
    const Moment moments[] = {
        // OutQuad: 1 - (1 - t)^2. Two keys at 0.5 s jump the position from 10 to 100.
        {2.0f * 0.4375f, 180.0f, 1.0f, 5.0f, "star", true},
        {2.0f * 0.75f, 0.0f, 1.0f, 100.0f, "burst", true},
        {2.0f * 0.9375f, 180.0f, 0.5f, 150.0f, "burst", false},
        {2.0f, 0.0f, 0.0f, 200.0f, "burst", false},
    };
    // Each pass moves the same play on by one frame, so the rows cannot be reordered or run alone.
    for (const Moment& m : moments) {
        Run(0.25f);
        SCOPED_TRACE(Now());
        EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.y, m.scale);
        EXPECT_NEAR(star.GetTransform().LocalEulerAngles().z, m.angleZ, 1e-3f);
        EXPECT_FLOAT_EQ(image.Color.a, m.alpha);
        EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition.x, m.x);
        EXPECT_EQ(image.Sprite, m.sprite);
        EXPECT_EQ(stars.ActiveSelf(), m.starsActive);
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 1.0f);
    // Events in time order whatever the authored order; completion once, values kept.
    EXPECT_EQ(journal,
              (Journal{"start@0.25", "burst@0.50", "end@1.00", "complete animation@1.00"}));
    // A finished player no longer writes to its targets, so a value set from outside stays.
    star.GetTransform().LocalScale = Vec3(5.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 5.0f);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EngineAnimator, SamplingShowsAnyMomentWithoutEvents) {
    ASSERT_TRUE(player.AddClip(Celebration()));
    // Sampling poses the objects without starting a play. A key counts from its own time on, so
    // Stars is already hidden at exactly 0.75 s.
    EXPECT_TRUE(player.Sample("animation", 0.75f));
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 2.0f * 0.9375f);
    EXPECT_FALSE(stars.ActiveSelf());
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 0.75f);
    EXPECT_TRUE(player.Sample("animation", 99.0f));  // clamped to the end
    EXPECT_FLOAT_EQ(root.GetTransform().LocalPosition.x, 200.0f);
    EXPECT_FALSE(player.IsPlaying());
    Run(1.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineAnimator, LoopsRaiseEveryPassesEventsAtSpeedOnTheChosenClock) {
    AnimationClip clip;
    clip.Name = "pulse";
    clip.Loop = true;
    clip.Length = 1.0f;
    clip.Tracks = {{"", AnimatedProperty::GroupAlpha, {Key(0.0f, 0.0f), Key(1.0f, 1.0f)}}};
    // One event at each end of the loop. When a pass ends, its "out" comes before the "in" of the
    // next pass, both in the same frame.
    clip.Events = {{0.0f, "in"}, {1.0f, "out"}};
    ASSERT_TRUE(player.AddClip(clip));
    ASSERT_TRUE(player.Play("pulse"));
    Run(1.0f);
    EXPECT_EQ(player.CompletedLoops(), 1);
    // Reaching the end exactly wraps to the start of the next pass, so alpha is 0 here and not 1.
    EXPECT_FLOAT_EQ(group.Alpha, 0.0f);
    player.Speed = 2.0f;
    Run(0.25f);
    EXPECT_FLOAT_EQ(group.Alpha, 0.5f);
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 0.5f);
    // A paused game stops it; on unscaled time it plays on.
    engine.GetTime().SetTimeScale(0.0f);
    // The player stands still, but the journal's clock goes on from 1.25 to 1.75 s.
    Run(0.5f);
    EXPECT_FLOAT_EQ(group.Alpha, 0.5f);
    player.UnscaledTime = true;
    // At double speed this frame covers 0.5 s of the clip, from the middle to the end, so the
    // second loop closes at 2.00 s.
    Run(0.25f);
    EXPECT_EQ(journal, (Journal{"in@0.25", "out@1.00", "in@1.00", "out@2.00", "in@2.00"}));
    EXPECT_EQ(player.CompletedLoops(), 2);
    EXPECT_TRUE(player.IsPlaying());
    // Playing again restarts from the first moment; the loop can be chosen per play.
    ASSERT_TRUE(player.Play("pulse", false));
    // The false passed to Play overrides the clip's own Loop. One second of clip at double speed
    // takes half a second, from 2.00 to 2.50 s.
    Run(1.0f);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(journal.back(), "complete pulse@2.50");  // still at twice the speed
}

TEST_F(EngineAnimator, HidingOrDestroyingStopsItSilently) {
    AnimationClip clip = Celebration();
    // Keeps only the star's scale track, so the clip itself never hides an object.
    clip.Tracks.resize(1);
    ASSERT_TRUE(player.AddClip(clip));
    // Set up while hidden, then shown: it plays from the first moment.
    root.SetActive(false);
    // A play begun on a hidden object is accepted and waits, whereas hiding an object during a
    // play ends it, and showing it again does not resume.
    ASSERT_TRUE(player.Play("animation"));
    Run(0.5f);
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 0.0f);
    root.SetActive(true);
    Run(0.25f);
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 2.0f * 0.4375f);
    root.SetActive(false);
    EXPECT_FALSE(player.IsPlaying());
    root.SetActive(true);
    Run(1.0f);
    EXPECT_FLOAT_EQ(star.GetTransform().LocalScale.x, 2.0f * 0.4375f);

    // A listener that destroys the object ends the play at once: no later events, no end.
    ASSERT_TRUE(player.Play("animation"));
    Connection destroy = player.OnEvent.Connect([this](const std::string& e) {
        if (e == "burst") {
            root.Destroy();
        }
    });
    // The play begins at 1.75 s, so "start" comes with the frame to 2.00 and "burst" with the one
    // to 2.25. Neither "end" nor a completion may follow.
    Run(2.0f);
    EXPECT_EQ(journal, (Journal{"start@0.75", "start@2.00", "burst@2.25"}));
    // The destroyed player must also be gone from the engine's list of animations.
    EXPECT_EQ(engine.GetAnimation().Count(), 0u);
}

TEST_F(EngineAnimator, AClipOfOneMomentIsAPoseThatEndsWithTheFirstFrame) {
    AnimationClip pose;
    pose.Name = "hidden";
    // A single key at time 0 makes a clip of no length, whose pose is already applied by Play.
    pose.Tracks = {{"Stars", AnimatedProperty::Active, {Key(0.0f, false)}}};
    ASSERT_TRUE(player.AddClip(pose));
    ASSERT_TRUE(player.Play("hidden"));
    EXPECT_FALSE(stars.ActiveSelf());
    engine.GetTime().SetTimeScale(0.0f);
    Run(0.25f);
    EXPECT_TRUE(player.IsPlaying());  // no time passed
    engine.GetTime().SetTimeScale(1.0f);
    // The play ends with the first frame in which scaled time passes. The journal says 0.50
    // because the paused frame also moved the unscaled clock.
    Run(0.25f);
    EXPECT_EQ(journal, (Journal{"complete hidden@0.50"}));
}

TEST_F(EngineAnimator, AListenerMayStopOrRestartThePlayer) {
    ASSERT_TRUE(player.AddClip(Celebration()));
    int restarts = 0;
    // The counter lets only the first "burst" restart the player; without it each pass would start
    // over at 0.5 s and never reach its end.
    Connection c = player.OnEvent.Connect([&](const std::string& e) {
        if (e == "burst" && restarts++ == 0) {
            player.Play("animation");  // the rest of this pass's events are not raised
        }
    });
    ASSERT_TRUE(player.Play("animation"));
    Run(2.0f);
    // The restart at 0.50 s makes the clip begin anew, so its events come at 0.75, 1.00 and 1.50
    // s.
    EXPECT_EQ(journal, (Journal{"start@0.25", "burst@0.50", "start@0.75", "burst@1.00", "end@1.50",
                                "complete animation@1.50"}));
}

TEST_F(EngineAnimator, WrongClipsAndMissingTargetsAreReportedNotFatal) {
    AnimationClip bad = Celebration();
    bad.Tracks[0].Keys[1].Value = 2.0f;  // a number where the scale takes three
    EXPECT_FALSE(player.AddClip(bad));
    EXPECT_TRUE(engine.GetLog().Contains(
        "clip \"animation\": track 0 \"Stars/Star\" LocalScale: key 1: LocalScale takes three "
        "numbers",
        LogLevel::Error));
    // A refused clip is not stored, so playing it fails as for an unknown name.
    EXPECT_FALSE(player.Play("animation"));
    EXPECT_TRUE(engine.GetLog().Contains("Animation \"animation\" not found on Yatzy"));

    AnimationClip moved = Celebration();
    moved.Tracks[0].Path = "Stars/Gone";
    // Stars has no RectTransform, so this track finds its object but not the component. It is
    // track 6, after the six of the celebration.
    moved.Tracks.push_back({"Stars", AnimatedProperty::SizeDelta, {Key(0.0f, Vec2(1.0f))}});
    moved.Tracks.push_back({"Stars/Star",
                            AnimatedProperty::AnchoredPosition,
                            {Key(0.0f, Vec2(0.0f)), Key(1.0f, Vec2(40.0f, -8.0f))}});
    ASSERT_TRUE(player.AddClip(moved));
    // Cleared so that the count below covers only the two warnings of this play.
    engine.GetLog().Clear();
    ASSERT_TRUE(player.Play("animation"));
    Run(0.5f);
    EXPECT_EQ(engine.GetLog().Count(), 2u);  // once per play, not every frame
    EXPECT_TRUE(engine.GetLog().Contains("track 0 \"Stars/Gone\" LocalScale: no object there",
                                         LogLevel::Warning));
    EXPECT_TRUE(engine.GetLog().Contains("track 6 \"Stars\" SizeDelta: no RectTransform there"));
    // Tracks with a target play on beside the broken ones: at 0.5 s the position is halfway to
    // (40, -8).
    EXPECT_EQ(rect.AnchoredPosition, Vec2(20.0f, -4.0f));
    EXPECT_EQ(image.Sprite, "burst");
}

}  // namespace
}  // namespace Tesk::Engine

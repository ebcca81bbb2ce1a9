#include "engine/animation/AnimationJson.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/services/TextResources.h"
#include "engine/ui/Graphic.h"

namespace Tesk::Engine {
namespace {

constexpr const char* kCelebration = R"({"Clips": [
  {"Name": "animation", "Length": 2,
   "Tracks": [
     {"Path": "Star", "Property": "LocalScale",
      "Keys": [{"Time": 0, "Value": 0, "Ease": "OutBack"}, {"Time": 0.5, "Value": [1, 2, 1]}]},
     {"Path": "Star", "Property": "LocalRotation", "Keys": [{"Time": 0, "Value": 90}]},
     {"Path": "Star", "Property": "Color", "Keys": [{"Time": 0, "Value": [1, 0.5, 0]}]},
     {"Property": "Active", "Keys": [{"Time": 0, "Value": true}]}],
   "Events": [{"Time": 1.5, "Name": "Burst"}]},
  {"Name": "idle", "Loop": true}]})";

TEST(EngineAnimationJson, ReadsClipsWithTheirShortForms) {
    const auto parsed = ParseAnimationClips(kCelebration, "Animations/Yatzy");
    ASSERT_TRUE(parsed) << parsed.Error();
    const AnimationLibrary& clips = parsed.Value();
    ASSERT_EQ(clips.size(), 2u);
    const AnimationClip& clip = *clips.at("animation");
    EXPECT_FLOAT_EQ(clip.Duration(), 2.0f);
    EXPECT_FALSE(clip.Loop);
    ASSERT_EQ(clip.Tracks.size(), 4u);
    EXPECT_EQ(clip.Tracks[0].Keys[0].Value, KeyValue(Vec3(0.0f)));
    EXPECT_EQ(clip.Tracks[0].Keys[0].EaseType, Ease::OutBack);
    EXPECT_EQ(clip.Tracks[0].Keys[1].EaseType, Ease::Linear);
    EXPECT_EQ(clip.Tracks[1].Keys[0].Value, KeyValue(Vec3(0.0f, 0.0f, 90.0f)));
    EXPECT_EQ(clip.Tracks[2].Keys[0].Value, KeyValue(Color(1.0f, 0.5f, 0.0f, 1.0f)));
    EXPECT_EQ(clip.Tracks[3].Path, "");
    EXPECT_EQ(clip.Events[0].Name, "Burst");
    EXPECT_TRUE(clips.at("idle")->Loop);
}

TEST(EngineAnimationJson, APlayerLoadsItsClipsFromContent) {
    auto resources = std::make_unique<MemoryTextResources>();
    resources->Texts["Animations/Yatzy"] = kCelebration;
    resources->Texts["Animations/Broken"] = R"({"Clips": [{"Name": "x", "Lenght": 1}]})";
    EngineOptions options;
    options.TextResources = std::move(resources);
    Engine engine(std::move(options));
    GameObject& root = engine.GetWorld().CreateObject("Yatzy");
    GameObject& star = engine.GetWorld().CreateObject("Star", &root);
    auto& image = star.AddComponent<UI::Image>();
    auto& player = root.AddComponent<Animator>();

    EXPECT_FALSE(player.LoadClips(engine.GetTextResources(), "Animations/Broken"));
    EXPECT_TRUE(engine.GetLog().Contains(
        "Animations/Broken: clip 0 \"x\": unknown member \"Lenght\"", LogLevel::Error));
    EXPECT_FALSE(player.LoadClips(engine.GetTextResources(), "Animations/None"));
    EXPECT_EQ(player.GetClip("x"), nullptr);

    ASSERT_TRUE(player.LoadClips(engine.GetTextResources(), "Animations/Yatzy"));
    ASSERT_TRUE(player.Play("animation"));
    engine.Advance(0.5f, 0.25f);
    EXPECT_EQ(star.GetTransform().LocalScale, Vec3(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(image.Color, Color(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST(EngineAnimationJson, RefusesFaultyContentNamingWhereTheFaultIs) {
    const auto clip = [](const std::string& tracks) {
        return R"({"Clips": [{"Name": "fx", "Tracks": [)" + tracks + "]}]}";
    };
    const std::string scale = R"({"Path": "A/B", "Property": "LocalScale", "Keys": )";
    const std::string cases[][2] = {
        {"{\"Clips\": [", "F: not valid JSON: syntax error at byte 12"},
        {"{\"Clips\": " + std::string(100000, '['), "F: nested deeper than 64 levels at byte 74"},
        {"[]", "F: must be an object"},
        {"{}", "F: needs \"Clips\""},
        {R"({"Clips": {}})", "Clips must be an array"},
        {R"({"Clips": [{"Length": 1}]})", "F: clip 0: needs \"Name\""},
        {R"({"Clips": [{"Name": "a"}, {"Name": "a"}]})", "clip \"a\" is defined twice"},
        {R"({"Clips": [{"Name": "a", "Loop": 1}]})", "clip 0 \"a\": Loop must be true or false"},
        {R"({"Clips": [{"Name": "a", "Length": -1}]})", "clip \"a\": length must be"},
        {clip(R"({"Property": "Colour", "Keys": []})"),
         "clip 0 \"fx\": track 0: unknown Property \"Colour\" (one of LocalPosition,"},
        {clip(scale + "[]}"), "track 0 \"A/B\" LocalScale: has no keys"},
        {clip(scale + R"([], "Pth": "C"})"), "track 0 \"A/B\" LocalScale: unknown member \"Pth\""},
        {clip(scale + R"([{"Time": 0, "Value": [1, 2]}]})"),
         "track 0 \"A/B\" LocalScale: key 0: Value must be an array of 3 numbers"},
        {clip(scale + R"([{"Time": 0, "Value": 1}, {"Time": 1, "Value": "big"}]})"),
         "key 1: Value must be an array of 3 numbers"},
        {clip(scale + R"([{"Time": 1, "Value": 1}, {"Time": 0.5, "Value": 2}]})"),
         "key 1: time 0.5 s comes before the previous key's 1 s"},
        {clip(scale + R"([{"Time": 0, "Value": 1, "Ease": "Springy"}]})"),
         "key 0: unknown Ease \"Springy\""},
        {clip(scale + R"([{"Value": 1}]})"), "key 0: needs \"Time\""},
        {clip(scale + R"([{"Time": 1e300, "Value": 1}]})"), "key 0: Time is out of range"},
        {clip(R"({"Path": "A//B", "Property": "Alpha", "Keys": [{"Time": 0, "Value": 1}]})"),
         "a path is names joined by single '/'"},
        {clip(R"({"Property": "Active", "Keys": [{"Time": 0, "Value": 1}]})"),
         "Value must be true or false"},
        {clip(R"({"Property": "Color", "Keys": [{"Time": 0, "Value": [1, 1]}]})"),
         "Value must be an array of 4 (or 3) numbers"},
        {R"({"Clips": [{"Name": "a", "Events": [{"Time": 1}]}]})", "event 0: needs \"Name\""},
        {R"({"Clips": [{"Name": "a", "Length": 1, "Events": [{"Time": 2, "Name": "x"}]}]})",
         "clip \"a\": event 0: time must be within the clip"},
    };
    for (const auto& [json, error] : cases) {
        const auto parsed = ParseAnimationClips(json, "F");
        ASSERT_FALSE(parsed) << json;
        EXPECT_NE(parsed.Error().find(error), std::string::npos)
            << json << "\n  -> " << parsed.Error();
    }
}

}  // namespace
}  // namespace Tesk::Engine

/*
 * Follows scene changes from request to activation. The fixture registers builders, two of which
 * attach Recorders, and notes each change of the active scene in the same journal, so hooks and
 * the change event can be checked in one order. A load is only requested by the call and takes
 * effect during engine.Step. The background variant returns an operation that reports progress and
 * can hold back activation.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/support/Recorder.h"

namespace Tesk::Engine {
namespace {

using Testing::Only;
using Testing::Recorder;
using Journal = std::vector<std::string>;

class EngineScenes : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Menu", "Game"}) {
            // The name is captured by value: the pointer refers to a string literal and stays
            // valid when the builder runs after this loop.
            world.RegisterScene(name, [this, name](World& w) {
                w.CreateObject(std::string(name) + "Root").AddComponent<Recorder>(journal, name);
            });
        }
        // The last argument is the loading time; with 0 the scene is ready in the first step.
        world.RegisterScene(
            "Instant", [](World& w) { w.CreateObject("InstantRoot"); }, 0);
        changes = world.ActiveSceneChanged.Connect([this](const Scene& from, const Scene& to) {
            journal.push_back("changed:" + from.Name() + ">" + to.Name());
        });
    }

    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    World& world = engine.GetWorld();
    Connection changes;
};

TEST_F(EngineScenes, LoadIsAppliedBetweenFramesAndKeptObjectsSurvive) {
    world.LoadScene("Menu");
    EXPECT_EQ(world.ActiveScene().Name(), "");
    engine.Step(0.1f);
    ASSERT_EQ(world.ActiveScene().Name(), "Menu");
    GameObject& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<Recorder>(journal, "keeper");
    keeper.DontDestroyOnLoad();
    journal.clear();

    world.LoadScene("Game");
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
    engine.Step(0.1f);
    // The old scene is gone before the new one wakes, and the change is announced before any
    // Start. Both Starts precede the Updates; the keeper was made after the last Step, so its
    // Start is due here too, behind the new scene's.
    EXPECT_EQ(journal, (Journal{"Menu:OnDisable", "Menu:OnDestroy", "Game:Awake", "Game:OnEnable",
                                "changed:Menu>Game", "Game:Start", "keeper:Start", "Game:Update",
                                "keeper:Update"}));
    EXPECT_EQ(world.Find("MenuRoot"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), &keeper);
    EXPECT_EQ(&keeper.GetScene(), &world.KeptScene());
}

TEST_F(EngineScenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    world.LoadScene("Menu");
    engine.Step(0.1f);
    std::shared_ptr<AsyncOperation> op = world.LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    op->AllowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.Step(0.1f);
        progress.push_back(op->Progress());
    }
    // Each step of 0.1 adds 0.3 until 0.9, where progress waits for permission.
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    for (size_t i = 2; i < progress.size(); ++i) {
        EXPECT_FLOAT_EQ(progress[i], 0.9f);
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.ActiveScene().Name(), "Menu");

    bool completed = false;
    // Connected before permission is given, as the event fires within the next Step.
    Connection c = op->Completed.Connect([&] { completed = true; });
    op->AllowSceneActivation = true;
    engine.Step(0.1f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(world.ActiveScene().Name(), "Game");
}

TEST_F(EngineScenes, InstantSceneStillWaitsForActivation) {
    std::shared_ptr<AsyncOperation> op = world.LoadSceneAsync("Instant");
    op->AllowSceneActivation = false;
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    engine.Advance(5.0f);
    EXPECT_FALSE(op->IsDone());
    op->AllowSceneActivation = true;
    engine.Step(0.1f);
    EXPECT_NE(world.Find("InstantRoot"), nullptr);
}

TEST_F(EngineScenes, UnknownSceneIsLoggedAndIgnored) {
    world.LoadScene("Nowhere");
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
    engine.Step(0.1f);
    // Each of the two calls logs one entry. The background one also returns null, so callers must
    // check it.
    EXPECT_EQ(engine.GetLog().Count("'Nowhere' couldn't be loaded"), 2u);
    EXPECT_EQ(world.ActiveScene().Name(), "");
}

TEST_F(EngineScenes, BuilderObjectsAwakeOnlyOnceTheSceneExists) {
    struct Finder : Component {
        bool FoundLater = false;
        // Later is created after this component is attached, so it is found only if Awake waits
        // for the whole builder.
        void Awake() override { FoundLater = GetWorld().Find("Later") != nullptr; }
    };
    Finder* finder = nullptr;
    world.RegisterScene("Wired", [&finder](World& w) {
        finder = &w.CreateObject("First").AddComponent<Finder>();
        w.CreateObject("Later");
    });
    world.LoadScene("Wired");
    engine.Step(0.1f);
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->FoundLater);
}

}  // namespace
}  // namespace Tesk::Engine

#include "app/shell/SceneSingleton.h"

#include <gtest/gtest.h>

#include "engine/harness/Harness.h"

namespace Tesk {
namespace {

/// A run-long service as the games-service wrapper will be.
class Probe : public SceneSingleton<Probe> {
public:
    int Inits = 0;

protected:
    void Init() override { ++Inits; }
};

class AppSceneSingleton : public ::testing::Test {
protected:
    Engine::Harness harness;
    Engine::World& world = harness.GetWorld();
    size_t Logged() { return harness.GetEngine().GetLog().Count("No instance of Probe"); }
};

TEST_F(AppSceneSingleton, ReachingAMissingInstanceCreatesOneTemporaryObjectOnce) {
    Probe& first = Probe::Instance(world);
    Probe& again = Probe::Instance(world);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.Inits, 1);
    EXPECT_EQ(Logged(), 1u);
    EXPECT_TRUE(
        harness.GetEngine().GetLog().Contains("No instance of Probe, a temporary one is created."));
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.Find("Temp Instance of Probe"), &first.GetGameObject());
    EXPECT_EQ(&first.GetGameObject().GetScene(), &world.KeptScene());
}

TEST_F(AppSceneSingleton, AnInstanceInTheScenesIsFoundAndACopyDestroysItself) {
    world.RegisterScene("Holder",
                        [](Engine::World& w) { w.CreateObject("Probe").AddComponent<Probe>(); });
    harness.LoadScene("Holder");
    Probe* held = Probe::Registered();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(&Probe::Instance(world), held);
    EXPECT_EQ(held->Inits, 1);
    EXPECT_EQ(Logged(), 0u);

    // Reloading the scene brings a second copy: it goes at once, the first one stays.
    harness.LoadScene("Holder");
    EXPECT_EQ(Probe::Registered(), held);
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST(AppSceneSingletonName, DropsNamespacesButNotTemplateArguments) {
    EXPECT_EQ(Detail::ShortTypeName(typeid(Probe)), "Probe");
    EXPECT_EQ(Detail::ShortTypeName(typeid(SceneSingleton<Probe>)),
              "SceneSingleton<Tesk::(anonymous namespace)::Probe>");
}

}  // namespace
}  // namespace Tesk

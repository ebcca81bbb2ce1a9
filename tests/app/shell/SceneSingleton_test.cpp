#include "app/shell/SceneSingleton.h"

#include <gtest/gtest.h>

#include "engine/harness/Harness.h"

namespace Tesk::App {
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
};

TEST_F(AppSceneSingleton, TheFirstInstanceRegistersOnceAndACopyDestroysItself) {
    world.RegisterScene("Holder",
                        [](Engine::World& w) { w.CreateObject("Probe").AddComponent<Probe>(); });
    harness.LoadScene("Holder");
    Probe* held = Probe::Registered();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Inits, 1);

    // Reloading the scene brings a second copy: it goes at once, the first one stays.
    harness.LoadScene("Holder");
    EXPECT_EQ(Probe::Registered(), held);
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

}  // namespace
}  // namespace Tesk::App

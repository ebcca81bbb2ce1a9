#pragma once

#include <optional>

#include "app/AppContext.h"
#include "app/shell/SceneRouter.h"
#include "engine/Engine.h"
#include "engine/scene/World.h"

namespace Tesk::Testing {

/// A run's context as a test makes it: its own router over the test's world, the engine's
/// clock and hand-over queue, and whichever other parts the test gives (none by default).
class TestContext {
public:
    explicit TestContext(Engine::World& world) : _world(world) {
        NewRun();
        Context.Clock = &world.GetEngine().GetWallClock();
        Context.MainThread = world.GetEngine().GetMainThreadQueue().get();
    }
    /// With the test's store and, when given, its tables.
    TestContext(Engine::World& world, Save::SaveGame* store,
                Configuration::Configs* tables = nullptr)
        : TestContext(world) {
        Context.Store = store;
        Context.Tables = tables;
    }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    App::SceneRouter& Router() { return *_router; }
    /// A router as a new run has it: no scene asked for yet, the start-up pass to come.
    void NewRun() {
        _router.emplace(_world);
        Context.Router = &*_router;
    }
    operator App::AppContext&() { return Context; }

    App::AppContext Context;

private:
    Engine::World& _world;
    std::optional<App::SceneRouter> _router;
};

}  // namespace Tesk::Testing

#pragma once

#include <optional>

#include "app/AppContext.h"
#include "app/shell/SceneRouter.h"
#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/World.h"
#include "services/analytics/AnalyticsReporter.h"

namespace Tesk::Testing {

/// A run's context as a test makes it: its own router over the test's world, the engine's
/// clock and hand-over queue, its own event bus, the test's store and tables when it gives
/// them, and whichever other parts the test sets.
class TestContext {
public:
    explicit TestContext(Engine::World& world, Save::SaveGame* store = nullptr,
                         Configuration::Configs* tables = nullptr)
        : _world(world) {
        Context.Store = store;
        Context.Tables = tables;
        NewRun();
        Context.Clock = &world.GetEngine().GetWallClock();
        Context.MainThread = world.GetEngine().GetMainThreadQueue().get();
        Context.Events = &Bus;
    }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;
    ~TestContext() {
        if (_store != nullptr) {
            _store->SetEvents(nullptr);
        }
    }

    App::SceneRouter& Router() { return *_router; }
    /// A router as a new run has it: no scene asked for yet, the start-up pass to come.
    void NewRun() {
        _router.emplace(_world);
        Context.Router = &*_router;
    }
    operator App::AppContext&() { return Context; }

    /// Reports the events to `sink` through the game's catalogue, as the run does with its own;
    /// the records of `store`, when given, raise on this bus too (until the context goes).
    void ReportTo(Analytics::IAnalyticsSink& sink, Save::SaveGame* store) {
        Context.Analytics = &sink;
        _reporter.emplace(Bus, sink);
        _store = store;
        if (store != nullptr) {
            store->SetEvents(&Bus);
        }
    }

    App::AppContext Context;
    Events::EventBus Bus;

private:
    Engine::World& _world;
    std::optional<App::SceneRouter> _router;
    std::optional<Analytics::AnalyticsReporter> _reporter;
    Save::SaveGame* _store = nullptr;
};

}  // namespace Tesk::Testing

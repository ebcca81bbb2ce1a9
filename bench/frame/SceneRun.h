#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/shell/AdsController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SceneRouter.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/services/TextResources.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::Bench {

/// The builder of a scene of the game, as `App::BuildMenuScene` and `App::BuildGameScene` are.
using SceneBuilder = void (*)(Engine::World&, App::AppContext&);

/// The engine a frame benchmark's scene runs in, drawn by `renderer`: the shipped texts, the
/// run's router, `store` and `tables` in `context`, the texts' holder, the dice textures (and a
/// ready test advertisement when `ads`), and `build` registered as the scene `name`, not yet
/// loaded.
inline std::unique_ptr<Engine::Harness> StartScene(Engine::IRenderer* renderer,
                                                   std::optional<App::SceneRouter>& router,
                                                   App::AppContext& context, Save::SaveGame* store,
                                                   Configuration::Configs* tables, std::string name,
                                                   SceneBuilder build, bool ads) {
    context.Store = store;
    context.Tables = tables;
    Engine::EngineOptions options;
    options.Renderer = renderer;
    options.TextResources = std::make_unique<Engine::FolderTextResources>(YATZY_SOURCE_ASSETS_DIR);
    auto harness = std::make_unique<Engine::Harness>(std::move(options));
    Engine::World& world = harness->GetWorld();
    router.emplace(world);
    context.Router = &*router;
    world.CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
    if (ads) {
        world.CreateObject("AdsController").AddComponent<App::AdsController>(true);
    }
    world.CreateObject("DiceTextureController").AddComponent<App::DiceTextureController>(tables);
    world.RegisterScene(std::move(name),
                        [build, &context](Engine::World& w) { build(w, context); });
    return harness;
}

}  // namespace Tesk::Bench

#include "app/scenes/Scenes.h"
#include "app/shell/SceneLoader.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"

namespace Tesk::App {

void BuildSplashScene(Engine::World& world, AppContext& context) {
    using namespace SceneKit;
    Engine::GameObject& canvas = MakeCanvas(world);

    UI::Image& bg = AddImage(MakeStretched(world, canvas, "Background"), "shell/splash_bg");
    Engine::GameObject& teskLogo = MakeElement(world, canvas, "TeskLogo", {0, 80}, {640, 260});
    AddImage(teskLogo, "shell/tesk_logo");
    // The game logo and the loading text belong to the later passes' loading look.
    Engine::GameObject& gameLogo = MakeElement(world, canvas, "GameLogo", {0, 380}, {840, 420});
    AddImage(gameLogo, "shell/game_logo");
    gameLogo.SetActive(false);
    Engine::GameObject& loadingText =
        MakeElement(world, canvas, "LoadingText", {0, -560}, {800, 100});
    AddText(loadingText, Localized("loading"), Theme::TextSize::Body);
    loadingText.SetActive(false);

    Engine::GameObject& bar = MakeElement(world, canvas, "LoadingBar", {0, -680}, {820, 64});
    AddImage(bar, "shell/loading_bar_frame");
    Engine::GameObject& fill = MakeElement(world, bar, "Fill", {0, 0}, {800, 44});
    UI::Image& fillImage = AddImage(fill, "shell/loading_bar_fill");
    fillImage.Filled = true;
    fillImage.FillAmount = 0.0f;

    for (UI::Image* image : {&bg, &fillImage}) {
        image->RaycastTarget = false;
    }
    world.CreateObject("SceneLoader")
        .AddComponent<SceneLoader>(SceneLoader::View{&fillImage, &bg, "shell/loading_bg", &gameLogo,
                                                     &teskLogo, &loadingText},
                                   context);
}

}  // namespace Tesk::App

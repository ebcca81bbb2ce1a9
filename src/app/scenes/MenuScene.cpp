#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/menu/References.h"
#include "app/scenes/Scenes.h"
#include "app/teach/RulesScreen.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;

/// An empty slot of `size` hanging `fromTop` below the top edge (its centre), or standing
/// `fromBottom` above the bottom edge when `fromTop` is negative.
GameObject& Slot(Engine::World& world, GameObject& screen, const char* name, Vec2 size, float x,
                 float fromTop, float fromBottom = 0.0f) {
    GameObject& slot = SceneKit::MakeElement(world, screen, name, {0, 0}, size);
    auto& rect = *slot.GetComponent<UI::RectTransform>();
    const float anchorY = fromTop >= 0.0f ? 1.0f : 0.0f;
    rect.AnchorMin = rect.AnchorMax = {0.5f, anchorY};
    rect.AnchoredPosition = {x, fromTop >= 0.0f ? -fromTop : fromBottom};
    return slot;
}

}  // namespace

MenuLayout LayOutMenu(Engine::World& world, AppContext& context) {
    using namespace SceneKit;
    MakeEventSystem(world);
    GameObject& canvas = MakeCanvas(world);
    // Made before any other part of the menu: each is handed it.
    References& references = world.CreateObject("References").AddComponent<References>();
    AddImage(MakeStretched(world, canvas, "Background"), Theme::Art::Felt).RaycastTarget = false;

    MenuLayout layout;
    layout.Context = &context;
    layout.References = &references;
    layout.Canvas = &canvas;
    GameObject& screen = MakeStretched(world, canvas, "Screen");
    layout.Screen = &screen;
    layout.ProfileSlot = &Slot(world, screen, "ProfileSlot", {760, 240}, -140, 150);
    layout.SettingsSlot = &Slot(world, screen, "SettingsSlot", {240, 240}, 400, 150);
    layout.GoldSlot = &Slot(world, screen, "GoldSlot", {1040, 110}, 0, 345);
    AddImage(Slot(world, screen, "Title", {900, 200}, 0, 505), "menu/logo").RaycastTarget = false;
    layout.GiftSlot = &Slot(world, screen, "GiftSlot", {500, 220}, -270, 710);
    layout.WatchEarnSlot = &Slot(world, screen, "WatchEarnSlot", {500, 220}, 270, 710);
    layout.MiniGameSlot = &Slot(world, screen, "MiniGameSlot", {1040, 340}, 0, 1000);
    layout.PlaySlot = &Slot(world, screen, "PlaySlot", {1040, 480}, 0, -1, 500);
    layout.BottomSlot = &Slot(world, screen, "BottomSlot", {1040, 200}, 0, -1, 160);
    layout.Popups = &MakeStretched(world, canvas, "Popups");
    layout.Overlays = &layout.Popups->AddComponent<OverlayStack>();
    return layout;
}

void BuildMenuScene(Engine::World& world, AppContext& context) {
    MenuLayout layout = LayOutMenu(world, context);
    References& references = *layout.References;
    BuildProfile(world, layout);
    BuildDiceStore(world, layout);
    BuildHourlyGift(world, layout);
    BuildPlaySetup(world, layout);
    BuildMainMenu(world, layout);
    references._rules = &BuildRulesScreen(world, *layout.Popups, context.Store);

    // With nothing open, the back key asks whether to quit; closing the question is "Stay".
    Popup& quit = SceneKit::MakeQuestionPopup(world, *layout.Popups, "QuitPopup");
    Engine::Engine& engine = world.GetEngine();
    quit.SetTexts(SceneKit::Localized("quitTitle"), SceneKit::Localized("quitMessage"))
        .SetPositiveButtonTexts(SceneKit::Localized("quit"))
        .SetNegativeButtonTexts(SceneKit::Localized("stay"))
        .SetPositiveButtonListener([&engine] { engine.Quit(); })
        .SetNegaiveButtonListener([&quit] { quit.Exit(); })
        .CloseOnBack();
    layout.Overlays->Fallback = [&quit] { quit.Enter(); };
    BuildResumeOffer(world, layout);
}

}  // namespace Tesk::App

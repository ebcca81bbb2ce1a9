#include <algorithm>
#include <vector>

#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/menu/References.h"
#include "app/scenes/Scenes.h"
#include "app/teach/RulesScreen.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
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

/// Spreads a taller screen's extra height over the gaps between the top slots and the play
/// buttons, so no empty band opens in one place; and holds the tiles' breathing while a popup
/// covers them, where nothing should move while the player reads it.
class MenuFit : public Engine::Component {
public:
    struct Spread {
        GameObject* Slot;
        float FromTop;
        /// The share of the extra height above the slot: the gaps above it, of all the gaps.
        float Share;
    };

    MenuFit(std::vector<Spread> spread, std::vector<GameObject*> breathing, OverlayStack* overlays)
        : _spread(std::move(spread)), _breathing(std::move(breathing)), _overlays(overlays) {}

protected:
    void Start() override { Fit(); }
    void LateUpdate() override {
        Fit();
        const bool covered = _overlays != nullptr && _overlays->Top() != nullptr;
        // Held every frame while covered: a tile may begin a new breath under the popup.
        if (covered || _held) {
            for (GameObject* tile : _breathing) {
                Hold(*tile, covered);
            }
        }
        _held = covered;
    }

private:
    void Fit() {
        const float height = GetEngine().CanvasSize().y;
        if (height == _fitted) {
            return;
        }
        _fitted = height;
        const float extra = std::max(0.0f, height - kDesignHeight);
        for (const Spread& s : _spread) {
            s.Slot->GetComponent<UI::RectTransform>()->AnchoredPosition.y =
                -(s.FromTop + extra * s.Share);
        }
    }
    void Hold(GameObject& object, bool held) {
        Tweens().SetPaused(object, held);
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            Hold(object.GetChild(i), held);
        }
    }

    static constexpr float kDesignHeight = 1920.0f;
    std::vector<Spread> _spread;
    std::vector<GameObject*> _breathing;
    OverlayStack* _overlays;
    float _fitted = -1.0f;
    bool _held = false;
};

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
    layout.GoldSlot = &Slot(world, screen, "GoldSlot", {640, 150}, 0, 355);
    GameObject& title = Slot(world, screen, "Title", {560, 124}, 0, 505);
    AddImage(title, "menu/logo").RaycastTarget = false;
    layout.GiftSlot = &Slot(world, screen, "GiftSlot", {500, 220}, -270, 700);
    layout.WatchEarnSlot = &Slot(world, screen, "WatchEarnSlot", {500, 220}, 270, 700);
    layout.MiniGameSlot = &Slot(world, screen, "MiniGameSlot", {1040, 340}, 0, 990);
    layout.PlaySlot = &Slot(world, screen, "PlaySlot", {1040, 480}, 0, -1, 500);
    layout.BottomSlot = &Slot(world, screen, "BottomSlot", {1040, 200}, 0, -1, 160);
    layout.Popups = &MakeStretched(world, canvas, "Popups");
    layout.Overlays = &layout.Popups->AddComponent<OverlayStack>();
    // Five gaps share a taller screen: above the gold, the logo, the middle row, the tiles
    // and the play buttons (the profile row stays under the top edge).
    std::vector<MenuFit::Spread> spread = {{layout.GoldSlot, 355, 1.0f / 5},
                                           {&title, 505, 2.0f / 5},
                                           {layout.GiftSlot, 700, 3.0f / 5},
                                           {layout.WatchEarnSlot, 700, 3.0f / 5},
                                           {layout.MiniGameSlot, 990, 4.0f / 5}};
    screen.AddComponent<MenuFit>(std::move(spread),
                                 std::vector<GameObject*>{layout.GiftSlot, layout.MiniGameSlot},
                                 layout.Overlays);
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
    BuildCloudButtons(world, layout);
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

#include "app/scenes/SceneKit.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneLoader.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"

namespace Tesk::App {
namespace {

/// The match until its screens arrive. Leaving it counts as finishing the tutorial, so a new
/// player's first pass (which always leads here) can reach the menu.
class MatchScreen : public Engine::Component {
public:
    explicit MatchScreen(UI::Button& menu) : _menu(menu) {}

protected:
    void Awake() override {
        _menu.OnClick.AddListener(*this, [this] {
            if (Save::SaveGame* store = Save::SaveGame::Instance()) {
                store->PlayerData().TutorialCompleted = true;
                store->PlayerData().Dirty = true;
            }
            SceneLoader::LoadMenu(GetWorld());
        });
    }
    // The back button (Escape) does what the screen's way back does.
    void Update() override {
        if (GetEngine().GetInput().GetKeyDown(Engine::KeyCode::Escape)) {
            _menu.Press();
        }
    }

private:
    UI::Button& _menu;
};

}  // namespace

void BuildGameScene(Engine::World& world) {
    using namespace SceneKit;
    SceneKit::MakeEventSystem(world);
    Engine::GameObject& canvas = MakeCanvas(world);
    AddImage(MakeStretched(world, canvas, "Background"), Theme::Art::Felt).RaycastTarget = false;
    AddText(MakeElement(world, canvas, "Title", {0, 520}, {900, 200}), "Match", 120.0f);
    UI::Button& menu =
        MakeButton(world, canvas, "MenuButton", Localized("menu"), {0, -300}, {560, 180});
    world.CreateObject("MatchScreen").AddComponent<MatchScreen>(menu);
}

}  // namespace Tesk::App

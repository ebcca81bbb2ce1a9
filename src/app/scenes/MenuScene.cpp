#include "app/scenes/SceneKit.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/SoundManager.h"
#include "core/save/SaveGame.h"

namespace Tesk::App {
namespace {

/// The menu until its screens arrive: shows the player's gold and starts a match.
class MenuScreen : public Engine::Component {
public:
    MenuScreen(UI::Text& gold, UI::Button& play) : _gold(gold), _play(play) {}

protected:
    void Awake() override {
        _play.OnClick.AddListener(*this, [this] {
            SoundManager::PlayAudio(SoundManager::Audio::PlayButton);
            SceneLoader::LoadGame(GetWorld());
        });
    }
    void OnEnable() override {
        _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { ShowGold(); });
        ShowGold();
    }
    void OnDisable() override { _goldChanged.Disconnect(); }

private:
    void ShowGold() {
        Save::SaveGame* store = Save::SaveGame::Instance();
        _gold.String = store != nullptr ? "<sprite=0> " + store->PlayerData().Gold.ToString() : "";
    }

    UI::Text& _gold;
    UI::Button& _play;
    Connection _goldChanged;
};

}  // namespace

void BuildMenuScene(Engine::World& world) {
    using namespace SceneKit;
    SceneKit::MakeEventSystem(world);
    Engine::GameObject& canvas = MakeCanvas(world);
    AddImage(MakeStretched(world, canvas, "Background"), "shell/loading_bg").RaycastTarget = false;
    AddText(MakeElement(world, canvas, "Title", {0, 520}, {900, 200}), "Yatzy", 140.0f);
    UI::Text& gold = AddText(MakeElement(world, canvas, "Gold", {0, 300}, {900, 120}), "", 72.0f);
    UI::Button& play = MakeButton(world, canvas, "PlayButton", "Play", {0, -300}, {560, 180});
    world.CreateObject("MenuScreen").AddComponent<MenuScreen>(gold, play);
}

}  // namespace Tesk::App

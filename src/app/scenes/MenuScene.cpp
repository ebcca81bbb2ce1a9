#include "app/scenes/SceneKit.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/SoundManager.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"

namespace Tesk::App {
namespace {

/// The menu until its screens arrive: shows the player's gold and starts a match. The back
/// button (Escape) asks whether to quit, and answers the question with "Stay" when it is open.
class MenuScreen : public Engine::Component {
public:
    MenuScreen(UI::Text& gold, UI::Button& play, UI::Popup& quit)
        : _gold(gold), _play(play), _quit(quit) {}

protected:
    void Awake() override {
        _play.OnClick.AddListener(*this, [this] {
            SoundManager::PlayAudio(SoundManager::Audio::PlayButton);
            SceneLoader::LoadGame(GetWorld());
        });
        _quit.SetTexts(SceneKit::Localized("quitTitle"), SceneKit::Localized("quitMessage"))
            .SetPositiveButtonTexts(SceneKit::Localized("quit"))
            .SetNegativeButtonTexts(SceneKit::Localized("stay"))
            .SetPositiveButtonListener([this] { GetEngine().Quit(); })
            .SetNegaiveButtonListener([this] { _quit.Exit(); });
    }
    void Update() override {
        if (!GetEngine().GetInput().GetKeyDown(Engine::KeyCode::Escape)) {
            return;
        }
        if (_quit.GetGameObject().ActiveSelf()) {
            _quit.Exit();
        } else {
            _quit.Enter();
        }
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
    UI::Popup& _quit;
    Connection _goldChanged;
};

}  // namespace

void BuildMenuScene(Engine::World& world) {
    using namespace SceneKit;
    SceneKit::MakeEventSystem(world);
    Engine::GameObject& canvas = MakeCanvas(world);
    AddImage(MakeStretched(world, canvas, "Background"), Theme::Art::Felt).RaycastTarget = false;
    AddText(MakeElement(world, canvas, "Title", {0, 520}, {900, 200}), "Yatzy", 140.0f);
    UI::Text& gold = AddText(MakeElement(world, canvas, "Gold", {0, 300}, {900, 120}), "", 72.0f);
    UI::Button& play =
        MakeButton(world, canvas, "PlayButton", Localized("play"), {0, -300}, {560, 180});
    UI::Popup& quit = MakeQuestionPopup(world, canvas, "QuitPopup");
    world.CreateObject("MenuScreen").AddComponent<MenuScreen>(gold, play, quit);
}

}  // namespace Tesk::App

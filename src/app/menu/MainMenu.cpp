#include "app/menu/MainMenu.h"
#include "app/menu/MenuParts.h"
#include "app/scenes/SceneKit.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/SoundManager.h"
#include "engine/scene/World.h"

namespace Tesk::App {

void NoGoldPopup::Show() {
    Enter();
}

void BuildMainMenu(Engine::World& world, MenuLayout& layout) {
    UI::Button& play = SceneKit::MakeButton(world, *layout.PlaySlot, "PlayNowButton",
                                            SceneKit::Localized("play"), {0, 120}, {900, 200});
    Engine::World* scene = &world;
    play.OnClick.AddListener(play, [scene] {
        SoundManager::PlayAudio(SoundManager::Audio::PlayButton);
        SceneLoader::LoadGame(*scene);
    });
}

}  // namespace Tesk::App

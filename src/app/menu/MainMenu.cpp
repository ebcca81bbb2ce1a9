#include "app/menu/MainMenu.h"

#include "app/menu/DiceStore.h"
#include "app/menu/MenuParts.h"
#include "app/menu/PlaySetup.h"
#include "app/menu/Profile.h"
#include "app/menu/References.h"
#include "app/scenes/SceneKit.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/SoundManager.h"
#include "app/teach/RulesScreen.h"
#include "core/save/SaveGame.h"
#include "engine/scene/World.h"

namespace Tesk::App {

void NoGoldPopup::Show() {
    Enter();
}

namespace {

using SceneKit::ButtonRole;

// Until the play popups exist a play button starts its match at once.
void Play(Engine::World& world, Save::PlayMode mode, PlayPopup* popup) {
    if (Save::SaveGame* store = Save::SaveGame::Instance()) {
        store->GameData().PlayModeType = mode;
        store->GameData().Dirty = true;
    }
    if (popup != nullptr) {
        popup->OpenPopup(-1);
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::PlayButton);
    SceneLoader::LoadGame(world);
}

}  // namespace

void BuildMainMenu(Engine::World& world, MenuLayout& layout) {
    using SceneKit::Localized;
    using SceneKit::MakeButton;
    Engine::World* scene = &world;
    UI::Button& playNow = MakeButton(world, *layout.PlaySlot, "PlayNowButton", Localized("play"),
                                     {0, 130}, {1000, 200});
    playNow.OnClick.AddListener(
        playNow, [scene] { Play(*scene, Save::PlayMode::Multi, References::MultiPlayPopup()); });
    UI::Button& solo = MakeButton(world, *layout.PlaySlot, "SoloButton", Localized("solo"),
                                  {-260, -110}, {480, 180}, ButtonRole::Plain);
    solo.OnClick.AddListener(
        solo, [scene] { Play(*scene, Save::PlayMode::Solo, References::SoloPlayPopup()); });
    UI::Button& rooms = MakeButton(world, *layout.PlaySlot, "RoomsButton", Localized("rooms"),
                                   {260, -110}, {480, 180}, ButtonRole::Plain);
    rooms.OnClick.AddListener(rooms, [] {
        if (Save::SaveGame* store = Save::SaveGame::Instance()) {
            store->GameData().PlayModeType = Save::PlayMode::Multi;
            store->GameData().Dirty = true;
        }
        if (RoomsController* list = References::Rooms()) {
            list->OpenRooms();
        }
    });
    UI::Button& store = MakeButton(world, *layout.BottomSlot, "StoreButton", Localized("diceStore"),
                                   {-260, 0}, {480, 160}, ButtonRole::Plain);
    store.OnClick.AddListener(store, [] {
        if (DiceStore* popup = References::Store()) {
            popup->OpenDiceStore();
        }
    });
    UI::Button& rules = MakeButton(world, *layout.BottomSlot, "HowToPlayButton",
                                   Localized("howToPlay"), {260, 0}, {480, 160}, ButtonRole::Plain);
    rules.OnClick.AddListener(rules, [] {
        if (RulesScreen* screen = References::Rules()) {
            screen->OpenRulesScreen();
        }
    });
    UI::Button& settings = MakeButton(world, *layout.SettingsSlot, "SettingsButton",
                                      Localized("settings"), {0, 0}, {200, 200}, ButtonRole::Plain);
    settings.OnClick.AddListener(settings, [] {
        if (SettingsPopup* popup = References::Settings()) {
            popup->OpenSettings();
        }
    });
}

}  // namespace Tesk::App

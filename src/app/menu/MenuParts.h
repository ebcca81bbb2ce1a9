#pragma once

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

struct AppContext;
class MiniGameController;
class OverlayStack;
class References;

/// Where each part of the menu lives. The canvas is 1080 wide and 1920 to 2520 high: the top
/// slots hang from the top edge, the play slots stand on the bottom edge (the thumb's third),
/// and a taller phone's extra height is shared by the gaps from the gold down to the play
/// buttons. Every slot is an empty element of the size
/// its comment gives, centred where its part belongs; a part lays its widgets out inside it.
/// Popups go under `Popups`, which draws over the whole screen; parts build in the order of
/// the functions below, so a later part's popup draws over an earlier one's.
struct MenuLayout {
    /// The run's context, which every part of the menu is built with.
    AppContext* Context = nullptr;
    /// The menu's shared objects, which the parts fill in as they are built.
    App::References* References = nullptr;
    Engine::GameObject* Canvas = nullptr;
    /// The main screen (hidden while a mini-game covers the menu).
    Engine::GameObject* Screen = nullptr;
    /// 760 x 240, top left: the profile panel (avatar, name, level bar, level).
    Engine::GameObject* ProfileSlot = nullptr;
    /// 640 x 150, under the profile panel: the gold counter on its dark panel, the coins'
    /// target.
    Engine::GameObject* GoldSlot = nullptr;
    /// 240 x 240, top right: the settings button.
    Engine::GameObject* SettingsSlot = nullptr;
    /// 500 x 220, left of the middle row: the hourly gift.
    Engine::GameObject* GiftSlot = nullptr;
    /// 500 x 220, right of the middle row: watch and earn.
    Engine::GameObject* WatchEarnSlot = nullptr;
    /// 1040 x 340: the three mini-game buttons.
    Engine::GameObject* MiniGameSlot = nullptr;
    /// 1040 x 480, above the bottom row: the three play buttons (play now, solo, rooms).
    Engine::GameObject* PlaySlot = nullptr;
    /// 1040 x 200, along the bottom: the dice store and how-to-play buttons.
    Engine::GameObject* BottomSlot = nullptr;
    /// Stretched over the canvas, above `Screen`: every popup of the menu.
    Engine::GameObject* Popups = nullptr;
    /// The menu's overlay stack, on `Popups`: what is open over the menu, and the back key.
    OverlayStack* Overlays = nullptr;
    /// The mini-game hub, once the mini-game part is built: what the mini-game buttons open.
    MiniGameController* MiniGames = nullptr;
};

/// The menu's event system, canvas, `References` and empty slots, as the menu scene lays them
/// out; a test builds one part into them on its own.
MenuLayout LayOutMenu(Engine::World& world, AppContext& context);

/// The profile panel, the profile popup with the statistics, the settings popup.
void BuildProfile(Engine::World& world, MenuLayout& layout);
/// The dice store and its confirmation.
void BuildDiceStore(Engine::World& world, MenuLayout& layout);
/// The hourly gift, the mini-game hub (`app/minigames`) and the mini-game buttons.
void BuildHourlyGift(Engine::World& world, MenuLayout& layout);
/// The room list and the two play popups.
void BuildPlaySetup(Engine::World& world, MenuLayout& layout);
/// The menu's controller: play, store, how-to-play and settings buttons, watch and earn,
/// the no-gold popup.
void BuildMainMenu(Engine::World& world, MenuLayout& layout);
/// The cloud save's sign-in and sign-out buttons (beside the gold, and in the profile popup,
/// which must be built already) and its sign-in form.
void BuildCloudButtons(Engine::World& world, MenuLayout& layout);
/// The question a match the last run left unfinished asks at start ("ResumePopup": resume or
/// forfeit it), or the one line saying its file could not be read and its stake came back.
void BuildResumeOffer(Engine::World& world, MenuLayout& layout);

}  // namespace Tesk::App

#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::App {

class Popup;

}  // namespace Tesk::App

namespace Tesk::App {

class PlayPopup;
class RoomsController;
class NoGoldPopup;
class DiceStore;
class StatsController;
class SettingsPopup;
class RulesScreen;

/// The menu scene's shared objects, handed to the menu's parts in `MenuLayout::References`;
/// no registry reaches it. It is created before anything else of the menu; pointers stay empty
/// until their part of the menu is built.
class References : public Engine::Component {
public:
    References() = default;
    References(const References&) = delete;
    References& operator=(const References&) = delete;

    /// The dice store's buy-button pictures: 0 for a usable or locked skin, 1 for one that can
    /// be bought.
    std::array<std::string, 2> DiceButtonSprites{"ui/button", "ui/button"};
    /// The settings switches' pictures: 0 on, 1 off.
    std::array<std::string, 2> SettingsSwitchSprites{"menu/switch_on", "menu/switch_off"};
    /// The difficulty buttons' text colours: 0 unselected, 1 selected.
    std::array<Engine::Color, 2> DifficultyButtonColors{Engine::Color{0.118f, 0.165f, 0.149f, 1},
                                                        Engine::Color{1, 1, 1, 1}};

    PlayPopup* _soloPlayPopup = nullptr;
    PlayPopup* _multiPlayPopup = nullptr;
    RoomsController* _rooms = nullptr;
    RulesScreen* _rules = nullptr;
    DiceStore* _diceStore = nullptr;
    StatsController* _stats = nullptr;
    SettingsPopup* _settings = nullptr;
    NoGoldPopup* _noGold = nullptr;
};

}  // namespace Tesk::App

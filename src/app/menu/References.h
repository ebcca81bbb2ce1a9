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

namespace Tesk::UI {
class Popup;
}

namespace Tesk::App {

class PlayPopup;
class RoomsController;
class NoGoldPopup;
class DiceStore;
class StatsController;
class SettingsPopup;
class RulesScreen;

/// The menu scene's shared objects, handed to the menu's parts in `MenuLayout::References`
/// (and registered, for the dice store and the mini-game buttons, which look it up). It is
/// created before anything else of the menu; pointers stay empty until their part of the menu
/// is built.
class References : public Engine::Component {
public:
    References();
    ~References() override;
    References(const References&) = delete;
    References& operator=(const References&) = delete;

    /// The menu's instance, or none outside the menu scene.
    static References* Instance();

    static PlayPopup* SoloPlayPopup() { return Get(&References::_soloPlayPopup); }
    static PlayPopup* MultiPlayPopup() { return Get(&References::_multiPlayPopup); }
    static RoomsController* Rooms() { return Get(&References::_rooms); }
    static RulesScreen* Rules() { return Get(&References::_rules); }
    static DiceStore* Store() { return Get(&References::_diceStore); }
    static StatsController* Stats() { return Get(&References::_stats); }
    static SettingsPopup* Settings() { return Get(&References::_settings); }
    static NoGoldPopup* NoGold() { return Get(&References::_noGold); }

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

private:
    template <typename T>
    static T* Get(T* References::*field) {
        References* instance = Instance();
        return instance != nullptr ? instance->*field : nullptr;
    }
};

}  // namespace Tesk::App

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/ui/Popup.h"
#include "app/ui/Theme.h"
#include "core/config/RoomConfig.h"
#include "core/save/SaveEnums.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"

namespace Tesk::Engine {
class GameObject;
}
namespace Tesk::Save {
class GameData;
}

namespace Tesk::App {

class References;

/// The stake of the next match, picked on a slider in steps of the current room's `BetStep`
/// and written straight into the game record. It sets itself up (the room's minimum bet)
/// each time it is shown; the bet turns red while the player's gold cannot pay it.
class BetSlider : public Engine::Component {
public:
    /// The bet's colour while the player's gold is short of it.
    static constexpr Engine::Color kShortOfGold = Theme::Colors::Warning;
    static constexpr Engine::Color kAffordable = Theme::Colors::Ink;

    /// `store` holds the stake and the gold, `tables` the rooms; without either the slider
    /// logs that it has no room to read.
    BetSlider(UI::Slider& slider, UI::Text& betText, Save::SaveGame* store,
              const Configuration::Configs* tables)
        : _betSlider(&slider), _betText(&betText), _store(store), _tables(tables) {}

    /// The texts under the track's ends that show the room's smallest and largest bet.
    void SetRangeTexts(UI::Text& minimum, UI::Text& maximum) {
        _minText = &minimum;
        _maxText = &maximum;
    }
    /// Puts the slider on the current room's minimum bet; the next change plays no coin sound.
    void SetSlider();
    /// The slider's change handler: the bet follows the slider, with a coin sound up or down.
    void OnBetValueChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The room at the game record's index; an index outside the table is corrected to 0.
    const Configuration::Room& GetRoomInfo();
    void ColourBet();

    UI::Slider* _betSlider;
    UI::Text* _betText;
    UI::Text* _minText = nullptr;
    UI::Text* _maxText = nullptr;
    Save::SaveGame* _store;
    const Configuration::Configs* _tables;
    Configuration::Room _roomConfig;
    int64_t _oldBet = 0;
    // The slider notifies while its range is being set; those are not the player's moves.
    bool _settingUp = false;
    Connection _goldChanged;
};

/// The gold a win of the match being set up in `mode` pays, by the settlement's rule: twice
/// the bet against the computer, the bet times the target's multiplier alone.
int64_t WinPayout(const Save::GameData& game, Save::PlayMode mode);
/// "Win: <coin> 330".
std::string WinPayoutText(int64_t gold);

/// The line that says what a win pays, following the game record's bet and target.
class WinLine : public Engine::Component {
public:
    WinLine(UI::Text& text, Save::PlayMode mode, Save::SaveGame* store)
        : _text(&text), _mode(mode), _store(store) {}

protected:
    void OnEnable() override { _shown = -1; }
    void LateUpdate() override;

private:
    UI::Text* _text;
    Save::PlayMode _mode;
    Save::SaveGame* _store;
    int64_t _shown = -1;
};

/// The target of a solo match: a slider over the rule variant's target table, showing the
/// target and its reward multiplier. Switching the variant reads the other table at the same
/// position.
class ScoreSlider : public Engine::Component {
public:
    /// `store` holds the variant and the target, `tables` the target tables.
    ScoreSlider(UI::Slider& slider, UI::Text& scoreText, UI::Text& rewardText,
                Save::SaveGame* store, const Configuration::Configs* tables)
        : _scoreSlider(&slider),
          _scoreText(&scoreText),
          _rewardText(&rewardText),
          _store(store),
          _tables(tables) {}

    /// The texts under the track's ends that show the table's lowest and highest target.
    void SetRangeTexts(UI::Text& minimum, UI::Text& maximum) {
        _minText = &minimum;
        _maxText = &maximum;
    }
    /// Puts the slider on the first target of the variant's table.
    void SetSlider();
    /// The slider's change handler, and the answer to a variant switch.
    void OnScoreValueChanged();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowRange(const std::vector<Configuration::ScoreReward>& table);
    /// The target table of the game record's variant; none without the store or the tables.
    const std::vector<Configuration::ScoreReward>* Table() const;
    void Show(const Configuration::ScoreReward& entry);

    UI::Slider* _scoreSlider;
    UI::Text* _scoreText;
    UI::Text* _rewardText;
    UI::Text* _minText = nullptr;
    UI::Text* _maxText = nullptr;
    Save::SaveGame* _store;
    const Configuration::Configs* _tables;
    bool _settingUp = false;
    Connection _gameModeChanged;
};

/// One of the opponent's difficulties. Every shown difficulty button follows the game
/// record: the chosen one is marked and takes no presses.
class DifficultyButton : public Engine::Component {
public:
    /// Raised when any difficulty button is chosen.
    static Signal<Save::Difficulty>& DifficultyChanged();

    /// `face` is tinted to mark the chosen button; it may be null. `store` holds the chosen
    /// difficulty, `references` the text colours (the theme's without).
    DifficultyButton(Save::Difficulty difficulty, UI::Button& button, UI::Text& text,
                     UI::Image* face, Save::SaveGame* store, const References* references)
        : _button(&button),
          _buttonText(&text),
          _face(face),
          _store(store),
          _references(references),
          _difficulty(difficulty) {}

    void ButtonClicked();
    bool IsSelected() const { return _isSelected; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(Save::Difficulty difficulty);

    UI::Button* _button;
    UI::Text* _buttonText;
    UI::Image* _face;
    Save::SaveGame* _store;
    const References* _references;
    Save::Difficulty _difficulty;
    bool _isSelected = false;
    Connection _difficultyChanged;
};

/// One of the rule variants. Every shown variant button follows the game record: the chosen
/// one shows its select icon.
class GameModeButton : public Engine::Component {
public:
    /// Raised when any variant button is chosen.
    static Signal<YatzyType>& GameModeChanged();

    /// `store` holds the chosen variant.
    GameModeButton(YatzyType mode, UI::Button& button, Engine::GameObject& selectIcon,
                   Save::SaveGame* store)
        : _button(&button), _selectIcon(&selectIcon), _store(store), _mode(mode) {}

    void ButtonClicked();
    bool IsSelected() const { return _isSelected; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(YatzyType mode);

    UI::Button* _button;
    Engine::GameObject* _selectIcon;
    Save::SaveGame* _store;
    YatzyType _mode;
    bool _isSelected = false;
    Connection _gameModeChanged;
};

/// A play popup (one for solo matches, one against the computer): takes the stake and starts
/// the match set up in the game record.
class PlayPopup : public Popup {
public:
    using Popup::Popup;
    /// Shows the popup for `roomId`, or for the best room the player can enter when it is -1.
    void OpenPopup(int32_t roomId);
    /// Writes into the game record the highest room the player has reached and can afford.
    void GetCorrectRoomId();
    /// The popup's play button.
    void PlayButtonClicked();

    /// Shown instead of starting when the gold cannot pay the bet; the menu's no-gold popup
    /// when unset.
    Popup* _adPopup = nullptr;
    /// The run's context, set by the builder.
    AppContext* _context = nullptr;
    /// The store the match is set up in, the rooms, and the menu's no-gold popup; set by the
    /// builder.
    Save::SaveGame* _store = nullptr;
    const Configuration::Configs* _tables = nullptr;
    References* _references = nullptr;
    /// The popup's sliders, set up again when the popup is reopened before it has hidden.
    BetSlider* _betSlider = nullptr;
    ScoreSlider* _scoreSlider = nullptr;

protected:
    void OnEnable() override;

private:
    void ShowAdPopup();
    // A second press before the scene changes must not take the stake twice.
    bool _starting = false;
};

/// One entry of the room list: the table's picture, the bet range, and either the way in
/// (the active group, which holds the entry's button) or the lock with its level.
class Room : public Engine::Component {
public:
    struct Parts {
        /// Whose player level opens the room; without one every room is locked.
        const Save::SaveGame* Store = nullptr;
        const Configuration::Configs* Tables = nullptr;
        /// Where the versus popup is found.
        const App::References* References = nullptr;
        Engine::GameObject* ActiveObjects = nullptr;
        Engine::GameObject* LockedObjects = nullptr;
        UI::Text* BetText = nullptr;
        UI::Text* LockedLevelText = nullptr;
        UI::Image* TableBg = nullptr;
    };
    explicit Room(Parts parts) : _parts(parts) {}

    void SetRoom(int32_t roomId);
    /// Opens the versus popup with this room.
    void ButtonPressed();
    int32_t RoomId() const { return _roomId; }
    /// The entry's height on screen: one row of the list.
    float Height() const;

private:
    Parts _parts;
    int32_t _roomId = -1;
};

/// The list of rooms, two to a row, built on its first opening.
class RoomsController : public Engine::Component {
public:
    /// Makes one entry under `parent`, its `Room` not yet set.
    using RoomTemplate = std::function<Room&(Engine::World&, Engine::GameObject& parent)>;

    /// `popup` shows and hides the list (silently: the list plays its own sounds); `tables`
    /// hold the rooms (none without).
    RoomsController(Popup& popup, Engine::GameObject& container, RoomTemplate roomItem,
                    const Configuration::Configs* tables)
        : _popup(&popup),
          _roomItemParent(&container),
          _roomItem(std::move(roomItem)),
          _tables(tables) {}

    /// The list's panel.
    Popup& GetPopup() { return *_popup; }

    void OpenRooms();
    void BackClicked();
    const std::vector<Room*>& Entries() const { return _entries; }

private:
    void Build();

    Popup* _popup;
    Engine::GameObject* _roomItemParent;
    RoomTemplate _roomItem;
    const Configuration::Configs* _tables;
    std::vector<Room*> _entries;
    bool _isInitialized = false;
};

}  // namespace Tesk::App

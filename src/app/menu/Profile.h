#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/Popup.h"
#include "app/ui/ShownName.h"
#include "core/events/GameEvents.h"
#include "core/signal/Signal.h"

namespace Configuration {
class Configs;
}

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {

class InputField;

}  // namespace Tesk::UI

namespace Tesk::App {

class ScrollSnap;

}  // namespace Tesk::App

namespace Tesk::App {

class ProfilePopup;
class References;

/// The player's identity in the menu: avatar, name, level bar and level, and the gold counter
/// that the hourly gift's coins fly to. While shown it follows the records through their
/// class-level events, and it records the highest gold balance seen on every gold change.
class ProfilePanel : public Engine::Component {
public:
    struct Parts {
        /// Whose player record it shows; without one it draws nothing.
        Save::SaveGame* Store = nullptr;
        /// Where the avatars' pictures are listed.
        const Configuration::Configs* Tables = nullptr;
        UI::Image* PlayerAvatar = nullptr;
        UI::Image* LevelFillImage = nullptr;
        UI::Text* PlayerName = nullptr;
        UI::Text* PlayerGold = nullptr;
        UI::Text* PlayerLevel = nullptr;
        ProfilePopup* Popup = nullptr;
    };

    explicit ProfilePanel(const Parts& parts);

    /// Both open the profile popup.
    void ProfileClicked();
    void StatsClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw();
    void DrawGold();
    void DrawLevel();
    void DrawAvatar();

    Save::SaveGame* _store;
    const Configuration::Configs* _tables;
    UI::Image* _playerAvatar;
    UI::Image* _levelFillImage;
    UI::Text* _playerName;
    UI::Text* _playerGold;
    UI::Text* _playerLevel;
    ProfilePopup* _profilePopup;
    Connection _goldChanged;
    Connection _expChanged;
    Connection _avatarChanged;
    Connection _nameChanged;
    Connection _maxGold;
};

/// One avatar of the profile popup's carousel.
class ProfileItem : public Engine::Component {
public:
    explicit ProfileItem(UI::Image& image) : _image(image) {}
    void SetImage(const std::string& sprite);

private:
    UI::Image& _image;
};

/// One statistic's value.
class StatsItem : public Engine::Component {
public:
    explicit StatsItem(UI::Text& valueText) : _valueText(valueText) {}
    void SetValue(std::string value);
    const std::string& Value() const;

private:
    UI::Text& _valueText;
};

/// The ten statistics, five for solo matches and five for matches against the computer.
/// While shown it keeps the two highest-balance values up to date with the gold.
class StatsController : public Engine::Component {
public:
    struct Items {
        StatsItem* GamesPlayedItemSolo = nullptr;
        StatsItem* GameWinItemSolo = nullptr;
        StatsItem* MaxScoreItemSolo = nullptr;
        StatsItem* GoldEarnedItemSolo = nullptr;
        /// The highest balance, one figure for the player across both modes.
        StatsItem* MaxGoldItem = nullptr;
        StatsItem* GamesPlayedItemMulti = nullptr;
        StatsItem* GameWinItemMulti = nullptr;
        StatsItem* MaxScoreItemMulti = nullptr;
        StatsItem* GoldEarnedItemMulti = nullptr;
    };

    StatsController() = default;
    /// `store` holds the statistics; without one they stay as drawn.
    StatsController(const Items& items, Save::SaveGame* store) : _items(items), _store(store) {}

    /// Redraws all nine statistics from the records.
    void InitializeStats();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DrawMaxGold();

    Items _items;
    Save::SaveGame* _store = nullptr;
    Connection _goldChanged;
    Connection _cloudLoaded;
};

/// The profile popup: the avatar carousel, the name input and the statistics. Its contents
/// are built on the first opening.
class ProfilePopup : public Popup {
public:
    /// Most characters a name keeps.
    static constexpr int32_t kNameLimit = App::kNameLimit;

    struct Parts {
        App::Popup::Parts Popup;
        /// Whose player record the avatar and the name are read from and written to.
        Save::SaveGame* Store = nullptr;
        /// Where the carousel's avatars are listed.
        const Configuration::Configs* Tables = nullptr;
        StatsController* Stats = nullptr;
        ScrollSnap* ScrolSnap = nullptr;
        /// The carousel's content, which the avatars are made under.
        Engine::GameObject* ProfileItemsParent = nullptr;
        UI::InputField* InputField = nullptr;
        UI::Text* PlaceHolderText = nullptr;
    };

    explicit ProfilePopup(const Parts& parts);

    /// Raised with the new name when the player has finished editing it.
    static Signal<const std::string&>& NameChanged();

    /// Builds the contents on the first call, then shows the popup.
    void OpenProfile();
    /// Each change of the input (a keystroke).
    void OnNameEdit();
    /// The input is finished: the name is taken as typed.
    void OnNameEditEnd();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddProfileItem(int32_t index, const std::string& sprite);
    void AvatarPicked(int32_t index);

    Save::SaveGame* _store;
    const Configuration::Configs* _tables;
    StatsController* _statsController;
    ScrollSnap* _scrolSnap;
    Engine::GameObject* _profileItemsParent;
    UI::InputField* _inputField;
    UI::Text* _placeHolderText;
    bool _isInitialized = false;
    /// Whether the text changed since the field took the keyboard: focusing the field and
    /// leaving it must not wipe the name, whose text starts empty under its placeholder.
    bool _edited = false;
    Connection _indexChanged;
};

/// One switch of the settings popup.
class SettingsItem : public Engine::Component {
public:
    using SettingsType = Events::Setting;

    /// `stateText` (optional) says "On" or "Off" beside the picture; `store` holds the
    /// switches (all off without one), `references` the switch pictures (the default ones
    /// without); the switch raises its state on `events` (none raises nothing).
    SettingsItem(SettingsType type, UI::Image& switchImage, UI::Text* stateText = nullptr,
                 Save::SaveGame* store = nullptr, const References* references = nullptr,
                 Events::EventBus* events = nullptr)
        : _type(type),
          _switchImage(switchImage),
          _stateText(stateText),
          _store(store),
          _references(references),
          _events(events) {}

    /// Flips the switch, acts on it at once and redraws it.
    void ButtonClick();
    /// Draws the switch from the records and raises its value.
    void SetItem();

    SettingsType Type() const { return _type; }
    /// The value of the switch (false for `None` or without records).
    bool Value() const;

private:
    SettingsType _type;
    UI::Image& _switchImage;
    UI::Text* _stateText;
    Save::SaveGame* _store;
    const References* _references;
    Events::EventBus* _events;
};

/// The four switches: sound effects, music, notifications, hints.
class SettingsPopup : public Popup {
public:
    SettingsPopup(const Popup::Parts& parts, std::vector<SettingsItem*> items,
                  Events::EventBus* events = nullptr)
        : Popup(parts), _settingsItems(std::move(items)), _events(events) {}

    /// Draws the switches on the first call, shows the popup and raises the opening.
    void OpenSettings();

private:
    std::vector<SettingsItem*> _settingsItems;
    Events::EventBus* _events;
    bool _isInitialized = false;
};

}  // namespace Tesk::App

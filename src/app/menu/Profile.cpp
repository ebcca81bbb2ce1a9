#include "app/menu/Profile.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu/References.h"
#include "app/shell/CloudController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ScrollSnap.h"
#include "app/ui/ShownName.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "services/analytics/Sharing.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

// The player's avatars, or none without the tables.
const std::vector<std::string>* Avatars(const Configuration::Configs* tables) {
    return tables != nullptr ? &tables->Profiles().ProfilSprites : nullptr;
}

// The input already refuses C0 controls and DEL; the C1 block (U+0080 to U+009F, two bytes
// from 0xC2 0x80) is a control range too, and a name must stay one printable line.
std::string WithoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0xC2u && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80u && next <= 0x9Fu) {
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string GoldText(const InfNumber& amount) {
    return "<sprite=0> " + amount.ToString();
}

}  // namespace

// ---- Profile panel ----

ProfilePanel::ProfilePanel(const Parts& parts)
    : _store(parts.Store),
      _tables(parts.Tables),
      _playerAvatar(parts.PlayerAvatar),
      _levelFillImage(parts.LevelFillImage),
      _playerName(parts.PlayerName),
      _playerGold(parts.PlayerGold),
      _playerLevel(parts.PlayerLevel),
      _profilePopup(parts.Popup) {}

void ProfilePanel::ProfileClicked() {
    if (_profilePopup != nullptr) {
        _profilePopup->OpenProfile();
    }
}

void ProfilePanel::StatsClicked() {
    ProfileClicked();
}

void ProfilePanel::OnEnable() {
    _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { DrawGold(); });
    // A cloud load replaces the record and raises its events: the level follows it, and the
    // name and the avatar, which the account's copy brings along.
    _expChanged = Save::PlayerData::ExpChanged().Connect([this] { Draw(); });
    _avatarChanged = Save::PlayerData::AvatarChanged().Connect([this] { DrawAvatar(); });
    _nameChanged = ProfilePopup::NameChanged().Connect([this](const std::string& name) {
        if (_playerName != nullptr) {
            _playerName->String = ShownName(name);
            FitOneLine(_playerName, Theme::TextSize::Body, true);
        }
    });
    _maxGold = Save::PlayerData::GoldChanged().Connect([this] {
        if (_store != nullptr) {
            _store->StatsData().SetMaxGold(_store->PlayerData().Gold);
        }
    });
    Draw();
}

void ProfilePanel::OnDisable() {
    _goldChanged.Disconnect();
    _expChanged.Disconnect();
    _avatarChanged.Disconnect();
    _nameChanged.Disconnect();
    _maxGold.Disconnect();
}

void ProfilePanel::Draw() {
    DrawGold();
    DrawLevel();
    DrawAvatar();
    Save::SaveGame* store = _store;
    if (_playerName != nullptr && store != nullptr) {
        _playerName->String = ShownName(store->PlayerData().PlayerName);
        FitOneLine(_playerName, Theme::TextSize::Body, true);
    }
}

void ProfilePanel::DrawGold() {
    Save::SaveGame* store = _store;
    if (_playerGold != nullptr && store != nullptr) {
        _playerGold->String =
            Localization::FormatText("{0} <sprite=0>", {store->PlayerData().Gold.ToString()});
    }
}

void ProfilePanel::DrawLevel() {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return;
    }
    const Save::PlayerData& player = store->PlayerData();
    if (_playerLevel != nullptr) {
        _playerLevel->String = std::to_string(player.Level);
    }
    if (_levelFillImage != nullptr) {
        // A damaged record may hold a zero or negative requirement: show an empty bar.
        const double share =
            player.MaxExperience > 0
                ? static_cast<double>(player.Experience) / static_cast<double>(player.MaxExperience)
                : 0.0;
        _levelFillImage->FillAmount = static_cast<float>(std::clamp(share, 0.0, 1.0));
    }
}

void ProfilePanel::DrawAvatar() {
    Save::SaveGame* store = _store;
    const std::vector<std::string>* avatars = Avatars(_tables);
    if (_playerAvatar == nullptr || store == nullptr || avatars == nullptr) {
        return;
    }
    const int32_t index = store->PlayerData().AvatarIndex;
    if (index >= 0 && static_cast<size_t>(index) < avatars->size()) {
        _playerAvatar->Sprite = (*avatars)[static_cast<size_t>(index)];
    }
}

// ---- Small items ----

void ProfileItem::SetImage(const std::string& sprite) {
    _image.Sprite = sprite;
}

void StatsItem::SetValue(std::string value) {
    _valueText.String = std::move(value);
}

const std::string& StatsItem::Value() const {
    return _valueText.String;
}

// ---- Statistics ----

void StatsController::InitializeStats() {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return;
    }
    const Save::StatsData& stats = store->StatsData();
    auto draw = [](const Save::StatsData::StatsHelper& block, StatsItem* played, StatsItem* won,
                   StatsItem* best, StatsItem* earned, StatsItem* most) {
        const std::pair<StatsItem*, std::string> values[] = {
            {played, std::to_string(block.GamesPlayed)},
            {won, std::to_string(block.GameWin)},
            {best, std::to_string(block.MaxScore)},
            {earned, GoldText(block.GoldEarned)},
            {most, GoldText(block.MaxGold)},
        };
        for (const auto& [item, text] : values) {
            if (item != nullptr) {
                item->SetValue(text);
            }
        }
    };
    draw(stats.SoloGameStats, _items.GamesPlayedItemSolo, _items.GameWinItemSolo,
         _items.MaxScoreItemSolo, _items.GoldEarnedItemSolo, nullptr);
    draw(stats.MultiplayerGameStats, _items.GamesPlayedItemMulti, _items.GameWinItemMulti,
         _items.MaxScoreItemMulti, _items.GoldEarnedItemMulti, nullptr);
    DrawMaxGold();
}

void StatsController::OnEnable() {
    // Connected after the panel's own gold listener, so the maximum is already recorded.
    _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { DrawMaxGold(); });
    DrawMaxGold();
    // A cloud load replaces the statistics under an open profile.
    if (CloudController* cloud = CloudController::Instance()) {
        _cloudLoaded = cloud->UpdateStats.Connect([this] { InitializeStats(); });
    }
}

void StatsController::OnDisable() {
    _goldChanged.Disconnect();
    _cloudLoaded.Disconnect();
}

void StatsController::DrawMaxGold() {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return;
    }
    // The player's one highest balance, whatever the mode: both blocks hold it, and the
    // larger is shown should a file ever have them apart.
    const Save::StatsData& stats = store->StatsData();
    const InfNumber& solo = stats.SoloGameStats.MaxGold;
    const InfNumber& multi = stats.MultiplayerGameStats.MaxGold;
    if (_items.MaxGoldItem != nullptr) {
        _items.MaxGoldItem->SetValue(GoldText(multi > solo ? multi : solo));
    }
}

// ---- Profile popup ----

ProfilePopup::ProfilePopup(const Parts& parts)
    : Popup(parts.Popup),
      _store(parts.Store),
      _tables(parts.Tables),
      _statsController(parts.Stats),
      _scrolSnap(parts.ScrolSnap),
      _profileItemsParent(parts.ProfileItemsParent),
      _inputField(parts.InputField),
      _placeHolderText(parts.PlaceHolderText) {}

Signal<const std::string&>& ProfilePopup::NameChanged() {
    static Signal<const std::string&> signal;
    return signal;
}

void ProfilePopup::OpenProfile() {
    if (!_isInitialized) {
        _isInitialized = true;
        Save::SaveGame* store = _store;
        const std::vector<std::string>* avatars = Avatars(_tables);
        const size_t count = avatars != nullptr ? avatars->size() : 0;
        for (size_t i = 0; i < count; ++i) {
            AddProfileItem(static_cast<int32_t>(i), (*avatars)[i]);
        }
        if (_scrolSnap != nullptr) {
            // Centred on the avatar in use, so the carousel shows what the panel shows; the
            // index it reports now is not a choice (nothing listens until the popup shows).
            int32_t start = store != nullptr ? store->PlayerData().AvatarIndex : 0;
            if (start < 0 || static_cast<size_t>(start) >= count) {
                start = 0;
            }
            _scrolSnap->InitializeScroll(start);
        }
        if (_placeHolderText != nullptr && store != nullptr) {
            _placeHolderText->String = ShownName(store->PlayerData().PlayerName);
            FitOneLine(_placeHolderText, Theme::TextSize::Body);
        }
        if (_statsController != nullptr) {
            _statsController->InitializeStats();
        }
    }
    Enter();
}

void ProfilePopup::OnEnable() {
    if (_scrolSnap != nullptr) {
        _indexChanged =
            _scrolSnap->ScrollIndexChanged.Connect([this](int32_t index) { AvatarPicked(index); });
    }
}

void ProfilePopup::OnDisable() {
    _indexChanged.Disconnect();
}

void ProfilePopup::AvatarPicked(int32_t index) {
    SoundManager::PlayAudio(SoundManager::Audio::AvatarSelect);
    if (Save::SaveGame* store = _store) {
        store->PlayerData().ChangeAvatar(index);
    }
}

void ProfilePopup::OnNameEdit() {
    if (_inputField == nullptr) {
        return;
    }
    const std::string& text = _inputField->GetText();
    const std::string clean = WithoutControls(text);
    if (clean != text) {
        _inputField->SetTextWithoutNotify(clean);
    }
    FitOneLine(_inputField->TextComponent, Theme::TextSize::Body);
    _edited = true;
    SoundManager::PlayAudio(SoundManager::Audio::Type);
}

void ProfilePopup::OnNameEditEnd() {
    if (_inputField == nullptr || !_edited) {
        return;
    }
    _edited = false;
    const std::string text = _inputField->GetText();
    if (Save::SaveGame* store = _store) {
        store->PlayerData().SetName(text);
    }
    NameChanged().Emit(text);
}

// ---- Settings ----

bool SettingsItem::Value() const {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return false;
    }
    switch (_type) {
        case SettingsType::Sound:
            return store->SettingsData().IsSoundsOn;
        case SettingsType::Music:
            return store->SettingsData().IsMusicOn;
        case SettingsType::Notification:
            return store->SettingsData().IsNotificationsOn;
        case SettingsType::Hints:
            return store->PlayerData().HintsEnabled;
        case SettingsType::ShareUsage:
            return Analytics::SharingChosen(store->Preferences());
        case SettingsType::None:
            break;
    }
    return false;
}

void SettingsItem::ButtonClick() {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return;
    }
    Save::SettingsData& settings = store->SettingsData();
    switch (_type) {
        case SettingsType::Sound:
            settings.ToggleSounds();
            break;
        case SettingsType::Music: {
            settings.ToggleMusic();
            const std::string& scene = GetEngine().GetWorld().ActiveScene().Name();
            if (settings.IsMusicOn) {
                SoundManager::PlayMusic(scene);
            } else {
                SoundManager::StopMusic(scene);
            }
            break;
        }
        case SettingsType::Notification:
            // The notification scheduler reads the switch when it next plans.
            settings.ToggleNotifications();
            break;
        case SettingsType::Hints:
            store->PlayerData().SetHintsEnabled(!store->PlayerData().HintsEnabled);
            break;
        case SettingsType::ShareUsage:
            // The senders follow the switch's event (off drops what waits).
            Analytics::ChooseSharing(store->Preferences(),
                                     !Analytics::SharingChosen(store->Preferences()));
            break;
        case SettingsType::None:
            break;
    }
    SetItem();
}

void SettingsItem::SetItem() {
    const bool on = Value();
    static const std::array<std::string, 2> kDefault{"menu/switch_on", "menu/switch_off"};
    _switchImage.Sprite =
        (_references != nullptr ? _references->SettingsSwitchSprites : kDefault)[on ? 0 : 1];
    if (_stateText != nullptr) {
        _stateText->String = SceneKit::Localized(on ? "on" : "off");
    }
    Events::Raise(_events, Events::SettingChanged{_type, on});
}

void SettingsPopup::OpenSettings() {
    if (!_isInitialized) {
        _isInitialized = true;
        for (SettingsItem* item : _settingsItems) {
            item->SetItem();
        }
    }
    Enter();
    Events::Raise(_events, Events::ButtonPressed{Events::Button::Settings});
}

}  // namespace Tesk::App

#include "app/menu/PlaySetup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "app/match/MatchKeeper.h"
#include "app/menu/MainMenu.h"
#include "app/menu/References.h"
#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/match/Settlement.h"
#include "core/match/Stake.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationManager.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using Audio = SoundManager::Audio;
using Localization::FormatText;

/// The room table, or none without the tables.
const std::vector<Configuration::Room>* Rooms(const Configuration::Configs* tables) {
    return tables != nullptr ? &tables->Rooms().Rooms : nullptr;
}

std::string GoldText(int64_t amount) {
    return InfNumber(static_cast<double>(amount)).ToString();
}

std::string Shortest(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

std::string UpperLevel() {
    return Localization::LocalizationManager::GetLocalizedText(
        "level", Localization::LocalizationManager::TextType::UPPER);
}

int64_t SliderSteps(const UI::Slider& slider) {
    return static_cast<int64_t>(std::trunc(slider.Value()));
}

/// The one look of a chosen option, the variant's and the difficulty's alike: the player's
/// colour on the face, its ink on the label, and the tick in the corner.
void ShowSelected(UI::Button& button, bool selected, const std::array<Engine::Color, 2>& ink) {
    Engine::GameObject& element = button.GetGameObject();
    if (auto* face = element.GetComponent<UI::Image>()) {
        face->Color = selected ? Theme::Colors::Player : Theme::Colors::Plain;
    }
    if (auto* label = element.GetComponentInChildren<UI::Text>(true)) {
        label->Color = ink[selected ? 1 : 0];
    }
    if (Engine::GameObject* tick = element.Find("SelectIcon")) {
        tick->SetActive(selected);
    }
}

constexpr std::array<Engine::Color, 2> kOptionInk{Theme::Colors::Ink, Theme::Colors::OnSide};

}  // namespace

// --- Bet slider ---------------------------------------------------------------------------

void BetSlider::Awake() {
    _betSlider->SetWholeNumbers(true);
    _betSlider->OnValueChanged.AddListener(*this, [this](float) {
        if (!_settingUp) {
            OnBetValueChanged();
        }
    });
}

void BetSlider::OnEnable() {
    SetSlider();
    // Gold can arrive while the popup is open (the no-gold popup pays over it).
    _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { ColourBet(); });
}

void BetSlider::OnDisable() {
    _goldChanged.Disconnect();
}

const Configuration::Room& BetSlider::GetRoomInfo() {
    const std::vector<Configuration::Room>* rooms = Rooms(_tables);
    Save::SaveGame* store = _store;
    if (rooms == nullptr || rooms->empty() || store == nullptr) {
        Log::Error("The bet slider has no room table to read");
        _roomConfig = Configuration::Room{};
        return _roomConfig;
    }
    Save::GameData& game = store->GameData();
    if (game.RoomId < 0 || static_cast<size_t>(game.RoomId) >= rooms->size()) {
        Log::Error(FormatText("room index is out of range: {0} - {1}",
                              {std::to_string(game.RoomId), std::to_string(rooms->size())}));
        game.RoomId = 0;
    }
    _roomConfig = (*rooms)[static_cast<size_t>(game.RoomId)];
    if (_roomConfig.BetStep <= 0) {
        // A step of 0 would divide by zero; a step of 1 still lets the slider work.
        Log::Error(FormatText("room {0} has a bet step of {1}",
                              {std::to_string(game.RoomId), std::to_string(_roomConfig.BetStep)}));
        _roomConfig.BetStep = 1;
    }
    return _roomConfig;
}

void BetSlider::SetSlider() {
    const Configuration::Room& room = GetRoomInfo();
    const float minimum = static_cast<float>(room.MinBet / room.BetStep);
    _settingUp = true;
    _betSlider->SetMinValue(minimum);
    _betSlider->SetMaxValue(static_cast<float>(room.MaxBet / room.BetStep));
    _betSlider->SetValueWithoutNotify(minimum);
    _settingUp = false;
    _betText->String = FormatText("<sprite=0> {0}", {GoldText(room.MinBet)});
    if (_minText != nullptr && _maxText != nullptr) {
        _minText->String = GoldText(room.MinBet);
        _maxText->String = GoldText(room.MaxBet);
    }
    if (Save::SaveGame* store = _store) {
        store->GameData().Bet = InfNumber(static_cast<double>(room.MinBet));
    }
    _oldBet = 0;
    ColourBet();
}

void BetSlider::OnBetValueChanged() {
    const Configuration::Room& room = GetRoomInfo();
    const int64_t bet = room.BetStep * SliderSteps(*_betSlider);
    if (_oldBet != 0) {
        if (bet > _oldBet) {
            SoundManager::PlayAudio(Audio::CoinUp);
        } else if (bet < _oldBet) {
            SoundManager::PlayAudio(Audio::CoinDown);
        }
    }
    _oldBet = bet;
    _betText->String = FormatText("<sprite=0> {0}", {GoldText(bet)});
    if (Save::SaveGame* store = _store) {
        store->GameData().SetBet(InfNumber(static_cast<double>(bet)));
    }
    ColourBet();
}

void BetSlider::ColourBet() {
    Save::SaveGame* store = _store;
    const bool shortOfGold = store != nullptr && store->PlayerData().Gold < store->GameData().Bet;
    _betText->Color = shortOfGold ? kShortOfGold : kAffordable;
}

// --- Score slider -------------------------------------------------------------------------

const std::vector<Configuration::ScoreReward>* ScoreSlider::Table() const {
    if (_store == nullptr || _tables == nullptr) {
        return nullptr;
    }
    return &_tables->Rooms().GetScoreRewards(_store->GameData().GameYatzyType);
}

void ScoreSlider::Awake() {
    _scoreSlider->SetWholeNumbers(true);
    _scoreSlider->OnValueChanged.AddListener(*this, [this](float) {
        if (!_settingUp) {
            OnScoreValueChanged();
        }
    });
}

void ScoreSlider::OnEnable() {
    _gameModeChanged =
        GameModeButton::GameModeChanged().Connect([this](YatzyType) { OnScoreValueChanged(); });
    SetSlider();
}

void ScoreSlider::OnDisable() {
    _gameModeChanged.Disconnect();
}

void ScoreSlider::SetSlider() {
    const std::vector<Configuration::ScoreReward>* table = Table();
    if (table == nullptr || table->empty()) {
        Log::Error(FormatText("scoreReward is corrupted, scoreReward: {0}",
                              {table != nullptr ? "True" : "False"}));
        return;
    }
    _settingUp = true;
    _scoreSlider->SetMinValue(0.0f);
    _scoreSlider->SetMaxValue(static_cast<float>(table->size() - 1));
    _scoreSlider->SetValueWithoutNotify(0.0f);
    _settingUp = false;
    Save::GameData& game = _store->GameData();
    game.Score = (*table)[0].Score;
    game.Reward = (*table)[0].Reward;
    Show((*table)[0]);
    ShowRange(*table);
}

void ScoreSlider::OnScoreValueChanged() {
    const std::vector<Configuration::ScoreReward>* table = Table();
    const int64_t i = SliderSteps(*_scoreSlider);
    const size_t entries = table != nullptr ? table->size() : 0;
    if (i < 0 || static_cast<size_t>(i) >= entries) {
        Log::Error(FormatText("score index is out of range: {0} - {1}",
                              {std::to_string(i), std::to_string(entries)}));
        return;
    }
    const Configuration::ScoreReward& entry = (*table)[static_cast<size_t>(i)];
    Save::GameData& game = _store->GameData();
    game.Score = entry.Score;
    game.Reward = entry.Reward;
    Show(entry);
    ShowRange(*table);
}

void ScoreSlider::ShowRange(const std::vector<Configuration::ScoreReward>& table) {
    // A switch of the variant switches the table, and with it the range.
    if (_minText != nullptr && _maxText != nullptr) {
        _minText->String = std::to_string(table.front().Score);
        _maxText->String = std::to_string(table.back().Score);
    }
}

void ScoreSlider::Show(const Configuration::ScoreReward& entry) {
    _scoreText->String = FormatText("{0}", {std::to_string(entry.Score)});
    _rewardText->String = FormatText("{0}: <color=#B84A0C>x{1}</color>",
                                     {SceneKit::Localized("reward"), Shortest(entry.Reward)});
}

// --- What a win pays ------------------------------------------------------------------------

int64_t WinPayout(const Save::GameData& game, Save::PlayMode mode) {
    // The settlement's own rule, on a match the player wins.
    MatchTotals win;
    win.Mode = mode;
    win.PlayerTotal = 1;
    win.Bet = game.Bet;
    win.Reward = game.Reward;
    return DecideSettlement(win).Result.Gold;
}

std::string WinPayoutText(int64_t gold) {
    return FormatText(SceneKit::Localized("winPays"), {"<sprite=0> " + GoldText(gold)});
}

void WinLine::LateUpdate() {
    if (_store == nullptr) {
        return;
    }
    const int64_t gold = WinPayout(_store->GameData(), _mode);
    if (gold != _shown) {
        _shown = gold;
        _text->String = WinPayoutText(gold);
    }
}

// --- Difficulty and variant buttons -------------------------------------------------------

Signal<Save::Difficulty>& DifficultyButton::DifficultyChanged() {
    static Signal<Save::Difficulty> signal;
    return signal;
}

void DifficultyButton::Awake() {
    _button->OnClick.AddListener(*this, [this] { ButtonClicked(); });
}

void DifficultyButton::OnEnable() {
    _difficultyChanged =
        DifficultyChanged().Connect([this](Save::Difficulty chosen) { Apply(chosen); });
    if (Save::SaveGame* store = _store) {
        Apply(store->GameData().Diff);
    }
}

void DifficultyButton::OnDisable() {
    _difficultyChanged.Disconnect();
}

void DifficultyButton::Apply(Save::Difficulty difficulty) {
    _isSelected = difficulty == _difficulty;
    _button->Interactable = !_isSelected;
    ShowSelected(*_button, _isSelected,
                 _references != nullptr ? _references->DifficultyButtonColors : kOptionInk);
}

void DifficultyButton::ButtonClicked() {
    SoundManager::PlayAudio(Audio::DifficultySelect);
    if (Save::SaveGame* store = _store) {
        store->GameData().Diff = _difficulty;
    }
    DifficultyChanged().Emit(_difficulty);
}

Signal<YatzyType>& GameModeButton::GameModeChanged() {
    static Signal<YatzyType> signal;
    return signal;
}

void GameModeButton::Awake() {
    _button->OnClick.AddListener(*this, [this] { ButtonClicked(); });
}

void GameModeButton::OnEnable() {
    _gameModeChanged = GameModeChanged().Connect([this](YatzyType chosen) { Apply(chosen); });
    if (Save::SaveGame* store = _store) {
        Apply(store->GameData().GameYatzyType);
    }
}

void GameModeButton::OnDisable() {
    _gameModeChanged.Disconnect();
}

void GameModeButton::Apply(YatzyType mode) {
    _isSelected = mode == _mode;
    ShowSelected(*_button, _isSelected, kOptionInk);
    _selectIcon->SetActive(_isSelected);
}

void GameModeButton::ButtonClicked() {
    SoundManager::PlayAudio(Audio::RuleSwitch);
    if (Save::SaveGame* store = _store) {
        store->GameData().GameYatzyType = _mode;
    }
    GameModeChanged().Emit(_mode);
}

// --- Play popup ---------------------------------------------------------------------------

void PlayPopup::OnEnable() {
    _starting = false;
    Popup::OnEnable();
}

void PlayPopup::GetCorrectRoomId() {
    Save::SaveGame* store = _store;
    if (store == nullptr) {
        return;
    }
    Save::GameData& game = store->GameData();
    game.RoomId = 0;
    const std::vector<Configuration::Room>* rooms = Rooms(_tables);
    if (rooms == nullptr) {
        return;
    }
    const Save::PlayerData& player = store->PlayerData();
    for (auto it = rooms->rbegin(); it != rooms->rend(); ++it) {
        if (it->UnlockLevel <= player.Level &&
            InfNumber(static_cast<double>(it->MinBet)) <= player.Gold) {
            game.RoomId = it->RoomId;
            return;
        }
    }
}

void PlayPopup::OpenPopup(int32_t roomId) {
    if (roomId == -1) {
        GetCorrectRoomId();
    } else if (Save::SaveGame* store = _store) {
        store->GameData().RoomId = roomId;
    }
    // Reopened while its exit still plays, the popup stays active and its parts are not shown
    // afresh: set them up for the new room here.
    const bool stillShown = GetGameObject().ActiveSelf();
    Enter();
    if (stillShown) {
        _starting = false;
        if (_betSlider != nullptr) {
            _betSlider->SetSlider();
        }
        if (_scoreSlider != nullptr) {
            _scoreSlider->SetSlider();
        }
    }
}

void PlayPopup::ShowAdPopup() {
    if (_adPopup != nullptr) {
        _adPopup->Enter();
    } else if (NoGoldPopup* noGold = _references != nullptr ? _references->_noGold : nullptr) {
        noGold->Show();
    } else {
        Log::Warning("The bet is more than the gold, and there is no no-gold popup to offer");
    }
}

void PlayPopup::PlayButtonClicked() {
    Save::SaveGame* store = _store;
    if (_starting || store == nullptr) {
        return;
    }
    if (!TakeStake(store->GameData(), store->PlayerData(),
                   _tables != nullptr ? &_tables->Rooms() : nullptr, _context->Events)) {
        ShowAdPopup();
        return;
    }
    KeepStakedMatch(*_context, GetEngine().GetRandom());
    _starting = true;
    SoundManager::PlayAudio(Audio::PlayButton);
    _context->Router->Load(SceneId::Game);
}

// --- Room list ----------------------------------------------------------------------------

void Room::SetRoom(int32_t roomId) {
    _roomId = roomId;
    const std::vector<Configuration::Room>* rooms = Rooms(_parts.Tables);
    const size_t count = rooms != nullptr ? rooms->size() : 0;
    if (roomId < 0 || static_cast<size_t>(roomId) >= count) {
        Log::Error(FormatText("roomId is out of bounds: {0} - {1}",
                              {std::to_string(roomId), std::to_string(count)}));
        if (_parts.LockedObjects != nullptr) {
            _parts.LockedObjects->SetActive(false);
        }
        if (_parts.LockedLevelText != nullptr) {
            _parts.LockedLevelText->String = UpperLevel() + " --";
        }
        return;
    }
    const Configuration::Room& room = (*rooms)[static_cast<size_t>(roomId)];
    const Save::SaveGame* store = _parts.Store;
    const bool open = store != nullptr && store->PlayerData().Level >= room.UnlockLevel;
    if (_parts.ActiveObjects != nullptr) {
        _parts.ActiveObjects->SetActive(open);
    }
    if (_parts.LockedObjects != nullptr) {
        _parts.LockedObjects->SetActive(!open);
    }
    if (_parts.TableBg != nullptr) {
        _parts.TableBg->Sprite = room.MenuSprite;
    }
    if (_parts.LockedLevelText != nullptr) {
        _parts.LockedLevelText->String =
            FormatText("{0} {1}", {UpperLevel(), std::to_string(room.UnlockLevel)});
    }
    if (_parts.BetText != nullptr) {
        _parts.BetText->String =
            FormatText("<sprite=0> {0} - {1}", {GoldText(room.MinBet), GoldText(room.MaxBet)});
    }
}

void Room::ButtonPressed() {
    if (PlayPopup* popup =
            _parts.References != nullptr ? _parts.References->_multiPlayPopup : nullptr) {
        popup->OpenPopup(_roomId);
    } else {
        Log::Warning("A room was chosen, but the menu has no versus play popup");
    }
}

float Room::Height() const {
    const auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->SizeDelta.y : 0.0f;
}

void RoomsController::Build() {
    _isInitialized = true;
    const std::vector<Configuration::Room>* rooms = Rooms(_tables);
    const int32_t count = rooms != nullptr ? static_cast<int32_t>(rooms->size()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        Room& entry = _roomItem(GetWorld(), *_roomItemParent);
        entry.GetGameObject().SetName("Room" + std::to_string(i));
        entry.SetRoom(i);
        _entries.push_back(&entry);
    }
    if (_entries.empty()) {
        return;
    }
    if (auto* rect = _roomItemParent->GetComponent<UI::RectTransform>()) {
        const int32_t rows = (count - 1) / 2 + 1;
        rect->SizeDelta.y = _entries.front()->Height() * static_cast<float>(rows);
    }
}

void RoomsController::OpenRooms() {
    if (!_isInitialized) {
        Build();
    }
    SoundManager::PlayAudio(Audio::PopUp);
    _popup->Enter();
}

void RoomsController::BackClicked() {
    SoundManager::PlayAudio(Audio::ExitButton);
    _popup->Exit();
}

}  // namespace Tesk::App

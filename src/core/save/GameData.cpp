#include "core/save/GameData.h"

#include <utility>

#include "core/config/RoomConfig.h"

namespace Tesk::Save {

int32_t GameData::GetRoomID(const Configuration::RoomConfig* rooms) const {
    if (PlayModeType == PlayMode::Rooms) {
        return RoomId;
    }
    if (rooms == nullptr) {
        return 0;
    }
    int32_t bet = 0;
    try {
        bet = InfNumber::ToInt(Bet);
    } catch (const InfNumberError&) {
        return -1;  // beyond every room's range
    }
    return rooms->GetRoomIDByBet(bet);
}

void GameData::SetBet(const InfNumber& bet) {
    Bet = bet;
    Dirty = true;
}

void GameData::SetPlayMode(PlayMode mode) {
    PlayModeType = mode;
    Dirty = true;
}

void GameData::SetOpponent(std::string name, int32_t avatarIndex, bool male) {
    OpponentName = std::move(name);
    OpponentAvatarIndex = avatarIndex;
    OpponentMale = male;
    Dirty = true;
}

void GameData::SetUpTutorial() {
    PlayModeType = PlayMode::Solo;
    GameYatzyType = YatzyType::Yahtzee;
    Bet = InfNumber(0.0);
    Score = 0;
    Reward = 0.0f;
    Dirty = true;
    Events::Raise(_events, Events::TutorialBegun{});
}

}  // namespace Tesk::Save

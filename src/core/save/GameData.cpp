#include "core/save/GameData.h"

#include "core/config/Configs.h"

namespace Tesk::Save {

int32_t GameData::GetRoomID() const {
    if (PlayModeType == PlayMode::Rooms) {
        return RoomId;
    }
    if (Configuration::Configs::Instance() == nullptr) {
        return 0;
    }
    int32_t bet = 0;
    try {
        bet = InfNumber::ToInt(Bet);
    } catch (const InfNumberError&) {
        return -1;  // beyond every room's range
    }
    return Configuration::Configs::RoomConfig().GetRoomIDByBet(bet);
}

}  // namespace Tesk::Save

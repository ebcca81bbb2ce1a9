#include "core/match/Stake.h"

#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/save/GameData.h"
#include "core/save/PlayerData.h"

namespace Tesk {

bool CanPayStake(const Save::GameData& game, const Save::PlayerData& player) {
    return !(player.Gold < game.Bet);
}

bool TakeStake(const Save::GameData& game, Save::PlayerData& player,
               const Configuration::RoomConfig* rooms, Events::EventBus* bus) {
    if (!CanPayStake(game, player)) {
        return false;
    }
    // The event carries the bet as it stood when the stake was taken.
    const Events::MatchStarted started{game.PlayModeType, game.GameYatzyType, game.GetRoomID(rooms),
                                       game.Bet};
    player.ChangeGold(-game.Bet, Analytics::ItemTypes::EnterMatch);
    Events::Raise(bus, started);
    return true;
}

}  // namespace Tesk

#pragma once

namespace Configuration {
struct RoomConfig;
}

namespace Tesk::Events {
class EventBus;
}

namespace Tesk::Save {
class GameData;
class PlayerData;
}  // namespace Tesk::Save

namespace Tesk {

/// Whether the player's gold pays the game record's bet.
bool CanPayStake(const Save::GameData& game, const Save::PlayerData& player);

/// Takes the bet of `game`'s set-up from the player's gold to start a match of it: the gold
/// change (reason `EnterMatch`), then `Events::MatchStarted` with the set-up's mode, variant,
/// room (read in `rooms`, 0 without) and bet on `bus`. Every way into a match for a stake goes
/// through here, so a match is never played for a payout without its stake. When the gold
/// cannot pay the bet nothing is taken or raised and it returns false.
bool TakeStake(const Save::GameData& game, Save::PlayerData& player,
               const Configuration::RoomConfig* rooms, Events::EventBus* bus);

}  // namespace Tesk

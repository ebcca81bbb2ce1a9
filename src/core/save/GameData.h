#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/events/GameEvents.h"
#include "core/math/InfNumber.h"
#include "core/save/SaveEnums.h"
#include "core/score/ScoreCategory.h"

namespace Configuration {
struct RoomConfig;
}

namespace Tesk::Save {

/// The set-up of the next match, written by the play set-up and read by the match. Its
/// operations set `Dirty`.
class GameData {
public:
    InfNumber Bet{10.0};
    int32_t RoomId = 0;
    /// Target score of a solo match.
    int32_t Score = 0;
    /// 0: the player moves first, 1: the opponent.
    int32_t StartingPlayer = 0;
    int32_t OpponentAvatarIndex = 0;
    bool OpponentMale = false;
    /// Gold multiplier that belongs to the chosen target score.
    float Reward = 0;
    std::optional<std::string> OpponentName;
    Difficulty Diff = Difficulty::Easy;
    YatzyType GameYatzyType = YatzyType::Yahtzee;
    PlayMode PlayModeType = PlayMode::Solo;
    bool Dirty = false;

    /// The room of the match: the chosen one in `Rooms` mode, else the room of the bet in
    /// `rooms` (0 without a table).
    int32_t GetRoomID(const Configuration::RoomConfig* rooms) const;

    /// A play button starts a new set-up: the record is saved with whatever the set-up screens
    /// then choose (difficulty, variant, room, target), which they write as plain members.
    void BeginSetUp() { Dirty = true; }
    void SetBet(const InfNumber& bet);
    void SetPlayMode(PlayMode mode);
    void SetOpponent(std::string name, int32_t avatarIndex, bool male);
    /// The lesson's match: solo Yahtzee for nothing, with no target score. Raises that the
    /// tutorial begins.
    void SetUpTutorial();

    /// Where the record raises the tutorial's start (the store's bus); none, the default,
    /// raises nothing. Not stored.
    void AttachEvents(Events::EventBus* bus) { _events = bus; }

private:
    Events::EventBus* _events = nullptr;
};

}  // namespace Tesk::Save

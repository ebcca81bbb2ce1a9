#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/math/InfNumber.h"
#include "core/math/Random.h"
#include "core/save/SaveEnums.h"
#include "core/score/ScoreCategory.h"
#include "core/util/Expected.h"

namespace Tesk::Save {
class GameData;
class PlayerData;
}  // namespace Tesk::Save

namespace Tesk {

/// A match in progress as it stood after its last step, kept beside the save records (its own
/// file, "match.json") so that a match the app did not finish (closed, killed, a power cut)
/// goes on at the next start exactly where it was. It holds what the next steps depend on:
/// the set-up, both sheets, the dice and locks, whose turn and how far into it, and the states
/// of the match's random sources, so the rolls and the opponent's choices that follow are the
/// ones the uninterrupted match would have had.
struct SavedMatch {
    /// The layout written; a file of another layout is not read.
    static constexpr int32_t kVersion = 1;
    /// The file's name in the records' folder.
    static constexpr std::string_view kFileName = "match.json";

    /// Where the match stands.
    enum class Phase : int32_t {
        /// The player's turn; `Rolled` says whether the dice show this turn's roll.
        PlayerTurn = 0,
        /// The opponent's turn; `Rolled` says whether its cup shows a roll it has to act on.
        OpponentTurn = 1,
        /// Both sheets are full: only the settlement is left.
        Settling = 2,
    };

    /// One side: its sheet, its cup and the rolls left in its turn.
    struct Side {
        /// Recorded scores by category value (index 0 unused); -1 for an open category.
        std::array<int32_t, kCategoryCount + 1> Scores{};
        int32_t Bonus = 0;
        std::array<int32_t, 5> Dice{};
        std::array<bool, 5> Locks{};
        int32_t RollsLeft = 3;

        Side() { Scores.fill(-1); }
    };

    // The set-up, as the game record held it when the match began.
    Save::PlayMode Mode = Save::PlayMode::Solo;
    YatzyType Variant = YatzyType::Yahtzee;
    Save::Difficulty Diff = Save::Difficulty::Easy;
    /// Whole gold: a bet is a room's, never above 2147483647.
    int32_t Bet = 0;
    int32_t Target = 0;
    float Reward = 0.0f;
    int32_t RoomId = 0;
    int32_t StartingPlayer = 0;
    std::string OpponentName;
    int32_t OpponentAvatarIndex = 0;
    bool OpponentMale = false;

    /// The player's level and experience when the match was saved. Every settlement adds
    /// experience, so records that differ have been paid this match's outcome already.
    int32_t Level = 1;
    int64_t Experience = 0;

    /// Whether the match's screen has begun it (and counted it played). A match kept when its
    /// stake was taken, before its screen came up, is begun afresh on its set-up and sources.
    bool Begun = true;
    /// A match kept at its stake: the matches the player had played (every mode) then. The
    /// screen counts the match as it begins it, and the count can reach the disk ahead of the
    /// begun match's file: a count past this one was this match's.
    std::optional<int64_t> Played;
    /// The player's gold when the file was written (the stake taken). The file reaches the disk
    /// ahead of the records it is written with, so records still holding this plus the bet
    /// were written before the stake: the next start takes it. None in older files.
    std::optional<InfNumber> Gold;
    Side Player;
    Side Opponent;
    Phase Turn = Phase::PlayerTurn;
    bool Rolled = false;
    /// Extra rolls still on offer for advertisements in the player's turn.
    int32_t WatchEarn = 0;
    /// The lesson's match: the step of its script to start again from (the match is kept as
    /// that step began), or one past the last once the script has ended and the match plays
    /// on as the lesson's. None for any other match, and in files written before lessons
    /// were kept.
    std::optional<int32_t> Tutorial;

    Random::StateWords RollRandom{1, 0, 0, 0};
    Random::StateWords DelayRandom{1, 0, 0, 0};
};

/// Writes the match's set-up back into the game record, so that everything built on the record
/// (the screens, the steered rolls) sees the match it was.
void ApplySetUp(const SavedMatch& match, Save::GameData& game);

/// Whether the player's records already hold this match's payout: every settlement adds
/// experience, so a player no longer at the level and experience the match was saved with has
/// been paid for it (the records were written, the match's file not yet removed).
bool AlreadySettled(const SavedMatch& match, const Save::PlayerData& player);

/// Whether the player's records were written before the match's stake was taken: the file
/// says what the gold was with the stake taken, and the records hold that plus the bet.
bool StakeMissing(const SavedMatch& match, const Save::PlayerData& player);

/// A match whose stake has just been taken, not begun: its set-up and fresh sources drawn from
/// `seeds`, so that a start cut short before the match comes up still offers the match staked.
SavedMatch StakedMatch(const Save::GameData& game, const Save::PlayerData& player, Random& seeds);

/// The match as the text of its file.
std::string ToJson(const SavedMatch& match);

/// Reads a match file; any text that is not one (damage, another layout, hostile input) is an
/// error naming the first fault, never an exception. Every value is checked against what a
/// match can hold: a sheet's scores against what its category can score, the dice 1 to 6,
/// the rolls 0 to 3, the bet from 0 to 2147483647, and the phase against the sheets.
Expected<SavedMatch> ReadSavedMatch(std::string_view text);

}  // namespace Tesk

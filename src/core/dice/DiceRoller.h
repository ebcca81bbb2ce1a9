#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/dice/SteerTargets.h"
#include "core/math/Random.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk {

class DiceCup;
class ScoreSheet;

/// The scene's source of dice values: the fair roll, preset values while the tutorial scripts
/// the dice, and the steered roll that sometimes completes a combination still open on the
/// roller's sheet. The difficulty levels differ only by how often each side's rolls are
/// steered; the opponent decides the same way at every level.
class DiceRoller {
public:
    using Values = std::array<int32_t, 5>;

    explicit DiceRoller(Random& random) : _random(random) {}

    /// Preset values returned by `RegularRoll` while `RandomRoll` is false.
    Values Rolls{1, 2, 3, 4, 5};
    bool RandomRoll = true;

    /// Where `HocusPocus` reads the match's mode and difficulty, the player's luck and the
    /// tutorial flag, at each call. Unset: the records' defaults, and no tutorial.
    std::function<SteerSettings()> Settings;

    /// Five values: fair faces 1..6, or `Rolls` when rolls are preset.
    Values RegularRoll();
    void SetRolls(const Values& rolls) { Rolls = rolls; }

    /// Steered values for the next roll of `diceCup`, or none: then the roll is not steered
    /// and the caller rolls fairly (`RegularRoll`).
    /// - `diceCup`: the rolling side's cup; its locked dice keep their values in the result.
    /// - `type`: the target set; 1 is the only one (every caller passes 1), any other value
    ///   has no targets and so gives none.
    /// - `scoreSheet`: the rolling side's sheet; only categories still open are aimed at, and
    ///   hands are judged by the sheet's variant (the match's).
    /// - `userLevel`: the player's level, also when the opponent rolls.
    /// - `isBot`: true for the computer opponent's rolls.
    /// None in the tutorial and with every die locked, before any draw. Otherwise one draw
    /// from 0..99 against `SteerChance` decides; a steered roll picks an open target by a
    /// lottery of `kSteerTargets` tickets among those that can still be completed, then one of
    /// its candidates, each uniformly. Cost: the search visits 6^k hands for k dice rolled
    /// (1,296 for four), only after the chance test passed.
    std::optional<Values> HocusPocus(const DiceCup& diceCup, int32_t type,
                                     const ScoreSheet& scoreSheet, int32_t userLevel, bool isBot);
    /// The same with the match's settings given instead of read.
    std::optional<Values> HocusPocus(const DiceCup& diceCup, int32_t type,
                                     const ScoreSheet& scoreSheet, int32_t userLevel, bool isBot,
                                     const SteerSettings& settings);
    /// What a steered roll does once the chance test passed: the lottery among the targets
    /// and the choice of a candidate. None when no open target can be completed.
    std::optional<Values> SteeredValues(const DiceCup& diceCup, int32_t type,
                                        const ScoreSheet& scoreSheet);

    /// The candidate table for the dice of `diceCup` that are not locked (k of them). With
    /// nothing locked, each open target gets one hand drawn by its generator; with 1 to 4
    /// rolled, each open target gets every assignment of faces to the rolled dice (first
    /// rolled die slowest) that completes it with the locked ones; with none rolled, nothing.
    /// Valid until the roller's next steered roll.
    const CandidateTable& BestScoreListValues(const DiceCup& diceCup, int32_t type,
                                              const ScoreSheet& scoreSheet);

    /// The game record's mode and difficulty and the player record's luck from `store` (the
    /// defaults without one); the tutorial flag is left false.
    static SteerSettings SettingsOf(const Save::SaveGame* store);

    /// Hand generators: five values, each face drawn uniformly from the faces named.
    Values RollsForYatzy();
    Values RollsForFourOfAKind();
    Values RollsForThreeOfAKind();
    Values RollsForFullHouse();
    Values RollsForTwoPairs();
    /// A pair and three values other than the pair's face, which may repeat among themselves.
    Values RollsForOnePairs();
    Values RollsForLargeStraight(int32_t type);
    Values RollsForSmallStraight(int32_t type);

    /// Shuffles a vector or array in place; every order equally likely, no draw for fewer
    /// than two elements.
    template <typename List>
    void Shuffle(List& list) {
        auto n = static_cast<int32_t>(list.size());
        while (n > 1) {
            const int32_t k = _random.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    Random& Rng() { return _random; }

private:
    /// Nothing locked: one generated hand per open target, drawn in `kCandidateOrder`.
    void ScoreFilter(CandidateTable& table, const ScoreSheet& scoreSheet);
    /// Some dice locked: every assignment of the rolled dice, filed under each open target it
    /// completes.
    void ScoreFilter(const DiceCup& diceCup, CandidateTable& table, const ScoreSheet& scoreSheet);
    /// A face from 1..6 other than those in `used`.
    int32_t OtherFace(std::initializer_list<int32_t> used);

    Random& _random;
    CandidateTable _table;
    /// Working space: the hands of the search, then the candidates' places in the lottery.
    std::array<uint16_t, 1296> _order{};
    std::vector<int32_t> _tickets;
};

}  // namespace Tesk

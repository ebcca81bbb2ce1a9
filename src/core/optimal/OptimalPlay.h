#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/optimal/KeepLattice.h"
#include "core/score/ScoreCategory.h"
#include "core/util/Expected.h"

namespace Tesk {

class ScoreSheet;

/// Which bonuses a solo game is valued under. `Game` scores as our sheets do: the upper bonus
/// and 25 points for every later five of a kind once the Yatzy entry is recorded (a scratch
/// included). `Standard` is the American sheet's common rules, only for Yahtzee: 35 at 63, 100
/// for every later five of a kind while the Yahtzee entry holds 50, and the joker: with the
/// Yahtzee entry and the face's own upper entry recorded, a five of a kind scores the full house
/// and the straights at their full value (25, 30, 40).
enum class OptimalRules : int32_t {
    Game = 0,
    Standard = 1,
};

/// A sheet between turns, as far as the rest of the game depends on it.
struct OptimalState {
    /// Bit (category value) set for each recorded category.
    uint32_t Recorded = 0;
    /// The recorded upper values' sum, capped at 63.
    int32_t Upper = 0;
    /// The Yatzy entry holds 50 (only the standard rules look at it).
    bool YatzyScored = false;

    bool IsRecorded(ScoreCategory c) const {
        return (Recorded >> static_cast<uint32_t>(c) & 1u) != 0;
    }
    static OptimalState Of(const ScoreSheet& sheet);
};

/// Whether some five dice score `value` in `category` of `type` (so a position holding it can
/// come about in play).
bool IsScorable(YatzyType type, ScoreCategory category, int32_t value);

/// The expected points still to come under optimal solo play from the start of a turn, for
/// every sheet state one can reach: solved once by dynamic programming from the full sheet back
/// to the empty one, each turn's rolls and holds taken exactly.
class OptimalTable {
public:
    /// Solves the table on `threads` threads (0: every hardware thread). Standard rules need
    /// the Yahtzee sheet. With `fewestRecorded`, only the states with at least that many
    /// categories recorded are solved (the rest read 0): the end of a game, cheaply.
    static OptimalTable Solve(YatzyType type, OptimalRules rules, unsigned threads = 0,
                              int32_t fewestRecorded = 0);

    /// Reads a table written by `Save`; one made under other scores, another variant or rules,
    /// or damaged, is refused with the reason.
    static Expected<OptimalTable> Load(const std::filesystem::path& path, YatzyType type,
                                       OptimalRules rules);
    Expected<void> Save(const std::filesystem::path& path) const;
    /// The table from `folder`'s cache file, or solved and cached there when the file is
    /// missing or refused (a failed write only loses the cache). `solved` says which it was.
    static OptimalTable LoadOrSolve(const std::filesystem::path& folder, YatzyType type,
                                    OptimalRules rules, bool* solved = nullptr);
    /// `LoadOrSolve` on a thread of its own, so that no frame waits for a first solve (a few
    /// seconds on two cores); a later load takes milliseconds.
    static std::shared_future<std::shared_ptr<const OptimalTable>> LoadOrSolveAsync(
        std::filesystem::path folder, YatzyType type, OptimalRules rules);
    /// The cache file's name in a folder ("optimal-yatzy-game.bin").
    static std::filesystem::path FileName(YatzyType type, OptimalRules rules);

    YatzyType Type() const { return _type; }
    OptimalRules Rules() const { return _rules; }
    /// The expected final total of a whole game.
    double ExpectedScore() const;
    /// Expected points still to come from the start of a turn in `state` (0 for a full sheet).
    double Value(const OptimalState& state) const;
    /// Whether play can reach `state`: its upper sum is one its recorded upper entries make.
    bool Reachable(const OptimalState& state) const;

private:
    OptimalTable(YatzyType type, OptimalRules rules);
    friend class OptimalAdvisor;

    size_t IndexOf(uint32_t slots, int32_t upper, bool yatzyScored) const;

    YatzyType _type;
    OptimalRules _rules;
    std::vector<float> _values;
};

/// One choice of a turn: hold some dice and roll again, or record a category. `Value` is the
/// expected points still to come, this turn's included, with optimal play afterwards.
struct OptimalAction {
    /// Cup positions kept (bit n = position n), for a hold.
    uint32_t Hold = 0;
    /// The category recorded, or `Undefined` for a hold.
    ScoreCategory Category = ScoreCategory::Undefined;
    double Value = 0.0;

    bool IsHold() const { return Category == ScoreCategory::Undefined; }
};

/// Values a turn's choices against a table. `BeginTurn` values every hand and hold of the
/// state's turn (a few microseconds); `Actions` then only reads them.
class OptimalAdvisor {
public:
    explicit OptimalAdvisor(const OptimalTable& table);

    void BeginTurn(const OptimalState& state);
    /// Every distinct hold (while rolls are left; holding all five is recording now) and every
    /// category the rules allow, best first (ties in the order: holds by fewer dice, then
    /// categories in sheet order). Rolls left count as 0 to 2. The span lives until the next
    /// call.
    std::span<const OptimalAction> Actions(const std::array<int32_t, 5>& dice, int32_t rollsLeft);
    /// What recording `category` with `dice` is worth; none for a recorded category.
    std::optional<double> CategoryValue(const std::array<int32_t, 5>& dice,
                                        ScoreCategory category) const;
    /// What holding the dice at `hold`'s positions and rolling is worth (1 or 2 rolls left).
    double HoldValue(const std::array<int32_t, 5>& dice, uint32_t hold, int32_t rollsLeft) const;
    /// The turn's value from its first roll (the table's value of the state).
    double TurnValue() const { return _turnValue; }

private:
    const OptimalTable& _table;
    OptimalState _state;
    double _turnValue = 0.0;
    // Hand values with 0, 1, 2 rolls left, and hold values with 1, 2 rolls left.
    std::array<std::array<double, KeepLattice::kHands>, 3> _hands{};
    std::array<std::array<double, KeepLattice::kKeeps>, 3> _keeps{};
    std::vector<OptimalAction> _actions;
};

}  // namespace Tesk

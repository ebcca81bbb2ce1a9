#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Random.h"

namespace Tesk::MiniGames::Scratch {

/// The amounts a card can show, by pool index.
inline constexpr std::array<int64_t, 14> kPrizePool = {
    250, 500, 1000, 2000, 5000, 10000, 15000, 25000, 50000, 100000, 150000, 250000, 300000, 500000};
inline constexpr int kCells = 9;
/// Cells that carry the prize; no other amount appears this often.
inline constexpr int kPrizeCopies = 3;
/// The cover is a square of kZoneSide × kZoneSide zones; the card settles at kSettleZones.
inline constexpr int kZoneSide = 6;
inline constexpr int kZones = kZoneSide * kZoneSide;
inline constexpr int kSettleZones = 30;
/// Cards the rewarded ad adds, once per cooldown.
inline constexpr int kAdCards = 3;

/// The highest pool index a card can pay at `level`.
int TopPrizeIndex(int32_t level);

/// The pool indices decoys are drawn from for a prize range [lo, hi) (lo == hi: the top prize)
/// and its drawn index `prize`, ascending and without `prize`. When the range sits at the top of
/// the pool, too few values remain to fill six cells at two copies each; the window then
/// reaches down until it holds three values.
std::vector<int> DecoyWindow(int lo, int hi, int prize);

/// One dealt card.
struct Card {
    int TopIndex = 0;
    int PrizeIndex = 0;
    int64_t Prize = 0;
    /// Each cell's pool index, in the view's order.
    std::array<int, kCells> CellIndex{};
    /// The three winning cells, in the order they were placed.
    std::array<int, kPrizeCopies> PrizeCells{};

    int64_t Amount(int cell) const { return kPrizePool[static_cast<std::size_t>(CellIndex[cell])]; }
};

/// Deals a card for a player of `level`: the prize by the level's odds, placed in three random
/// cells, and six decoys, none of which appears three times.
Card Deal(int32_t level, Random& random);

/// The scratch-off cover's zones, on a square of side `side` centred on the origin.
class Cover {
public:
    explicit Cover(float side = 1.0f) : _side(side) {}

    float Side() const { return _side; }
    bool Inside(float x, float y) const;
    /// Whether the segment from (x0, y0) to (x1, y1) touches the cover.
    bool Crosses(float x0, float y0, float x1, float y1) const;
    /// Uncovers the zones the segment from (x0, y0) to (x1, y1) crosses (a point when both ends
    /// are equal), parts outside the cover ignored; the number newly uncovered.
    int Scratch(float x0, float y0, float x1, float y1);
    /// Uncovers zone (column, row); true when it was covered.
    bool Uncover(int column, int row);
    bool IsUncovered(int column, int row) const {
        return _zones[static_cast<std::size_t>(row * kZoneSide + column)];
    }
    int Revealed() const { return _revealed; }
    bool ReadyToSettle() const { return _revealed >= kSettleZones; }
    void Reset();

private:
    float _side;
    std::array<bool, kZones> _zones{};
    int _revealed = 0;
};

}  // namespace Tesk::MiniGames::Scratch

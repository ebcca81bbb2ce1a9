#include "core/minigames/Scratch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tesk::MiniGames::Scratch {
namespace {

constexpr int kPoolSize = static_cast<int>(kPrizePool.size());
/// Six decoy cells at two copies each need three values.
constexpr size_t kDecoyValues = 3;
constexpr int kDecoyUses = 2;

struct LevelBand {
    int32_t MaxLevel;
    int Top;
};

constexpr LevelBand kBands[] = {{11, 3}, {15, 4},  {20, 6},  {30, 8},
                                {50, 9}, {60, 10}, {70, 11}, {80, 12}};

/// Clips the segment to [0, n]² (Liang–Barsky); false when it misses the square.
bool Clip(float& x0, float& y0, float& x1, float& y1, float n) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0, n - x0, y0, n - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) {
                return false;
            }
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    const float ax = x0 + t0 * dx;
    const float ay = y0 + t0 * dy;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = ax;
    y0 = ay;
    return true;
}

int ZoneOf(float u) {
    return std::clamp(static_cast<int>(std::floor(u)), 0, kZoneSide - 1);
}

}  // namespace

int TopPrizeIndex(int32_t level) {
    for (const LevelBand& band : kBands) {
        if (level <= band.MaxLevel) {
            return band.Top;
        }
    }
    return kPoolSize - 1;
}

std::vector<int> DecoyWindow(int lo, int hi, int prize) {
    int from = lo > 0 ? lo - 1 : 0;
    const int to = std::min(hi > 11 ? hi + 1 : hi + 3, kPoolSize);
    const auto count = [&] {
        size_t n = 0;
        for (int i = from; i < to; ++i) {
            n += i != prize ? 1 : 0;
        }
        return n;
    };
    // Widened downward only: the amounts above the prize are already all in.
    while (count() < kDecoyValues && from > 0) {
        --from;
    }
    std::vector<int> window;
    for (int i = from; i < to; ++i) {
        if (i != prize) {
            window.push_back(i);
        }
    }
    return window;
}

Card Deal(int32_t level, Random& random) {
    Card card;
    const int top = TopPrizeIndex(level);
    const int half = (top + 1) / 2;
    const int roll = random.Range(0, 100);
    int lo = top;
    int hi = top;
    if (roll <= 59) {
        lo = 0;
        hi = half;
    } else if (roll <= 94) {
        lo = half;
        hi = top;
    }
    const int prize = lo == hi ? lo : random.Range(lo, hi);
    card.TopIndex = top;
    card.PrizeIndex = prize;
    card.Prize = kPrizePool[static_cast<size_t>(prize)];

    std::array<bool, kCells> taken{};
    for (int copy = 0; copy < kPrizeCopies; ++copy) {
        // The k-th free cell, counted in cell order.
        int pick = random.Range(0, kCells - copy);
        for (int cell = 0; cell < kCells; ++cell) {
            if (taken[static_cast<size_t>(cell)]) {
                continue;
            }
            if (pick-- == 0) {
                taken[static_cast<size_t>(cell)] = true;
                card.CellIndex[static_cast<size_t>(cell)] = prize;
                card.PrizeCells[static_cast<size_t>(copy)] = cell;
                break;
            }
        }
    }

    std::vector<int> window = DecoyWindow(lo, hi, prize);
    std::array<int, kPoolSize> uses{};
    for (int cell = 0; cell < kCells; ++cell) {
        if (taken[static_cast<size_t>(cell)]) {
            continue;
        }
        const auto at = static_cast<size_t>(random.Range(0, static_cast<int32_t>(window.size())));
        const int decoy = window[at];
        card.CellIndex[static_cast<size_t>(cell)] = decoy;
        if (++uses[static_cast<size_t>(decoy)] == kDecoyUses) {
            window.erase(window.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return card;
}

bool Cover::Inside(float x, float y) const {
    const float half = _side / 2.0f;
    return x >= -half && x < half && y >= -half && y < half;
}

bool Cover::Crosses(float x0, float y0, float x1, float y1) const {
    if (Inside(x1, y1) || Inside(x0, y0)) {
        return true;
    }
    const float half = _side / 2.0f;
    float u0 = x0 + half;
    float v0 = y0 + half;
    float u1 = x1 + half;
    float v1 = y1 + half;
    return std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1) &&
           Clip(u0, v0, u1, v1, _side);
}

bool Cover::Uncover(int column, int row) {
    if (column < 0 || column >= kZoneSide || row < 0 || row >= kZoneSide) {
        return false;
    }
    bool& zone = _zones[static_cast<size_t>(row * kZoneSide + column)];
    if (zone) {
        return false;
    }
    zone = true;
    ++_revealed;
    return true;
}

int Cover::Scratch(float x0, float y0, float x1, float y1) {
    if (_side <= 0.0f) {
        return 0;
    }
    // In zone units, the cover's corner at the origin.
    const float unit = _side / static_cast<float>(kZoneSide);
    const float half = _side / 2.0f;
    float u0 = (x0 + half) / unit;
    float v0 = (y0 + half) / unit;
    float u1 = (x1 + half) / unit;
    float v1 = (y1 + half) / unit;
    if (!(std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1))) {
        return 0;
    }
    if (!Clip(u0, v0, u1, v1, static_cast<float>(kZoneSide))) {
        return 0;
    }
    // Walks the zones the line passes through, one boundary at a time.
    int column = ZoneOf(u0);
    int row = ZoneOf(v0);
    const int lastColumn = ZoneOf(u1);
    const int lastRow = ZoneOf(v1);
    const float du = u1 - u0;
    const float dv = v1 - v0;
    const int stepU = du > 0.0f ? 1 : -1;
    const int stepV = dv > 0.0f ? 1 : -1;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float deltaU = du != 0.0f ? std::abs(1.0f / du) : kNever;
    const float deltaV = dv != 0.0f ? std::abs(1.0f / dv) : kNever;
    float nextU = du != 0.0f ? (stepU > 0 ? (static_cast<float>(column + 1) - u0)
                                          : (u0 - static_cast<float>(column))) *
                                   deltaU
                             : kNever;
    float nextV = dv != 0.0f ? (stepV > 0 ? (static_cast<float>(row + 1) - v0)
                                          : (v0 - static_cast<float>(row))) *
                                   deltaV
                             : kNever;
    int uncovered = Uncover(column, row) ? 1 : 0;
    // At most one step per boundary crossed: bounded however the floats round.
    for (int steps = 0; steps < 2 * kZoneSide && (column != lastColumn || row != lastRow);
         ++steps) {
        if (nextU < nextV) {
            column += stepU;
            nextU += deltaU;
        } else {
            row += stepV;
            nextV += deltaV;
        }
        if (column < 0 || column >= kZoneSide || row < 0 || row >= kZoneSide) {
            break;
        }
        uncovered += Uncover(column, row) ? 1 : 0;
    }
    return uncovered;
}

void Cover::Reset() {
    _zones.fill(false);
    _revealed = 0;
}

}  // namespace Tesk::MiniGames::Scratch

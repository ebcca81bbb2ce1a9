#include "backend-sdl/DamageTracker.h"

#include <algorithm>
#include <unordered_map>

namespace Tesk::Sdl {
namespace {

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

// Joins overlapping rectangles until none overlap, so no pixel is drawn twice; near ones join
// too when their union wastes little, so a scrolling list redraws as one pass, not a pass a row.
// `wasteQuarters` of the joined pair's area may go unused: where a pixel costs more than a
// pass (a GPU's scissor), none.
void Merge(std::vector<SDL_Rect>& rects, int64_t wasteQuarters = 1) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect joined = Union(rects[i], rects[j]);
                if (Overlaps(rects[i], rects[j]) ||
                    Area(joined) * 4 <= (Area(rects[i]) + Area(rects[j])) * (4 + wasteQuarters)) {
                    rects[i] = joined;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

}  // namespace

bool DamageTracker::SameGround(const SDL_Rect& canvas, const Engine::Color& background) const {
    return !_forceFull && SameRect(canvas, _previousClip) &&
           SameColor(background, _previousBackground);
}

Damage DamageTracker::Compare(const std::vector<DrawCommand>& frame, const SDL_Rect& canvas,
                              const Engine::Color& background) const {
    Damage damage;
    if (!_partial || !SameGround(canvas, background)) {
        return damage;
    }
    damage.Dirty = Changes(frame);
    if (!_clipsExact) {
        GrowOverScaledPictures(frame, damage.Dirty);
    }
    int64_t area = 0;
    for (const SDL_Rect& r : damage.Dirty) {
        area += Area(r);
    }
    // Past three quarters of the canvas (or past many rectangles) one full pass costs little
    // more than the clipped ones; below it a clipped pass is cheaper: the prize wheel's turning
    // face dirties half the screen every frame.
    damage.Full = area * 4 > Area(canvas) * 3 || damage.Dirty.size() > 32;
    return damage;
}

std::vector<SDL_Rect> DamageTracker::Changes(const std::vector<DrawCommand>& frame) const {
    std::vector<SDL_Rect> dirty;
    // Commands are matched by who drew them, so a row scrolling out of its list (and not
    // drawn at all) or a popup appearing dirties only its own pixels.
    std::unordered_map<CommandKey, size_t, CommandKeyHash> before;
    before.reserve(_previous.size());
    for (size_t j = 0; j < _previous.size(); ++j) {
        before.emplace(_previous[j].Key, j);
    }
    std::vector<bool> matched(_previous.size(), false);
    size_t lastMatched = 0;
    for (const DrawCommand& c : frame) {
        const auto it = before.find(c.Key);
        if (it == before.end()) {
            dirty.push_back(c.Bounds);
            continue;
        }
        const size_t j = it->second;
        matched[j] = true;
        // A command drawn now before one it used to follow changes what lies on top.
        const bool reordered = j < lastMatched;
        lastMatched = std::max(lastMatched, j);
        if (reordered || !(c == _previous[j])) {
            dirty.push_back(_previous[j].Bounds);
            dirty.push_back(c.Bounds);
            continue;
        }
    }
    for (size_t j = 0; j < _previous.size(); ++j) {
        if (!matched[j]) {
            dirty.push_back(_previous[j].Bounds);
        }
    }
    std::erase_if(dirty, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    Merge(dirty, _clipsExact ? 0 : 1);
    return dirty;
}

// A scaled copy samples its source relative to the clipped target, so drawing part of one
// can differ by a pixel from drawing all of it: a dirty rectangle that cuts a scaled picture
// grows to hold all of it.
void DamageTracker::GrowOverScaledPictures(const std::vector<DrawCommand>& frame,
                                           std::vector<SDL_Rect>& dirty) {
    bool grown = true;
    while (grown) {
        grown = false;
        for (const DrawCommand& c : frame) {
            if (!c.CutsUnevenly()) {
                continue;
            }
            for (SDL_Rect& r : dirty) {
                if (Overlaps(r, c.Bounds) && !Contains(r, c.Bounds)) {
                    r = Union(r, c.Bounds);
                    grown = true;
                }
            }
        }
        if (grown) {
            Merge(dirty);
        }
    }
}

bool DamageTracker::Remember(std::vector<DrawCommand>& frame, const SDL_Rect& canvas,
                             const Engine::Color& background, int64_t drawnPixels) {
    const bool changed =
        _partial ? drawnPixels > 0 : !SameGround(canvas, background) || frame != _previous;
    _previous.swap(frame);
    frame.clear();
    _previousClip = canvas;
    _previousBackground = background;
    _forceFull = false;
    return changed;
}

}  // namespace Tesk::Sdl

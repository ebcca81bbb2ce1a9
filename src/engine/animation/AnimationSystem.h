#pragma once

#include <cstddef>
#include <vector>

namespace Tesk::Engine {

class Animator;

/// The shown animation players, advanced by the engine once per frame. A player joins when
/// it is shown and leaves when it is hidden (destroyed players are hidden before they are
/// freed), so nothing here outlives what it points to.
class AnimationSystem {
public:
    void Add(Animator& player);
    void Remove(const Animator& player);
    /// Advances every player shown at the start of the call; one shown during it starts in
    /// the next frame.
    void Tick(float deltaTime, float unscaledDeltaTime);
    size_t Count() const { return _players.size(); }
    /// Whether a shown player is playing a clip.
    bool AnyPlaying() const;

private:
    std::vector<Animator*> _players;
    std::vector<Animator*> _snapshot;
};

}  // namespace Tesk::Engine

#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace Tesk::Engine {

void AnimationSystem::Add(Animator& player) {
    if (std::find(_players.begin(), _players.end(), &player) == _players.end()) {
        _players.push_back(&player);
    }
}

void AnimationSystem::Remove(const Animator& player) {
    std::erase(_players, &player);
}

void AnimationSystem::Tick(float deltaTime, float unscaledDeltaTime) {
    // Listeners may show, hide or destroy players. Players are freed only between frame
    // phases, so the snapshot stays valid; the flags tell which ones to skip.
    _snapshot = _players;
    for (Animator* player : _snapshot) {
        if (player->IsActiveAndEnabled() && !player->IsDestroyed()) {
            player->Tick(deltaTime, unscaledDeltaTime);
        }
    }
}

bool AnimationSystem::AnyPlaying() const {
    return std::any_of(_players.begin(), _players.end(),
                       [](const Animator* p) { return p->IsPlaying(); });
}

}  // namespace Tesk::Engine

#pragma once

#include <cstdint>
#include <string>

#include "engine/signal/Signal.h"

namespace Tesk::Engine {

/// A scene loading in the background. Its progress climbs towards 0.9 over the scene's
/// loading frames; there it waits until `AllowSceneActivation` is true, and in a later frame
/// the scene replaces the active one, progress becomes 1 and the operation is done.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    /// Whether the scene may become active once loaded; clear it to hold the switch.
    bool AllowSceneActivation = true;
    /// Raised once the scene has become active.
    Signal<> Completed;

    /// Loading progress in [0, 1]; stays at 0.9 while activation is held.
    float Progress() const { return _progress; }
    /// Whether the scene has become active.
    bool IsDone() const { return _done; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class World;

    std::string _sceneName;
    int32_t _framesLoaded = 0;
    float _progress = 0.0f;
    bool _done = false;
};

}  // namespace Tesk::Engine

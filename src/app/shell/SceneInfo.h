#pragma once

#include <string>

#include "app/shell/SceneNames.h"

namespace Tesk {

/// Carries the target of a scene change across the pass through the splash scene. It lives
/// for the whole run; `Boot` resets it, since a run is one boot.
struct SceneInfo {
    /// The scene the next pass through the splash scene leads to.
    static inline std::string SceneToTransit{kMenuSceneName};
    /// Set during the start-up pass: the splash keeps its company look and asks no cloud save.
    static inline bool FirstTime = true;

    /// Back to the values of a fresh run.
    static void Reset() {
        SceneToTransit = std::string(kMenuSceneName);
        FirstTime = true;
    }
};

}  // namespace Tesk

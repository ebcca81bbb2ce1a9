#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Localization {

/// Keeps the run's `LocalizationManager` on a run-long object: it makes and registers one
/// over the engine's text resources when it wakes, keeps its object across scene changes,
/// and unregisters it when destroyed. The tables themselves load on the first look-up. A
/// second holder while one is registered destroys its own object.
class LocalizationHolder : public Engine::Component {
public:
    /// The registered manager, or none.
    LocalizationManager* Manager() const { return _manager.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<LocalizationManager> _manager;
};

}  // namespace Tesk::Localization

#pragma once

#include "core/save/SaveEnums.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

class Popup;

}  // namespace Tesk::App

namespace Tesk::App {

struct MenuLayout;

/// The menu's mini-game hub: what the three mini-game buttons open, over the menu, through the
/// menu's overlay stack (the back key closes what it opened). Until the games exist every game
/// opens the coming-soon card.
class MiniGameController : public Engine::Component {
public:
    explicit MiniGameController(Popup& comingSoon) : _comingSoon(comingSoon) {}

    /// Opens `type` over the menu; `None` opens nothing.
    void Open(MiniGameType type);
    /// The game open over the menu, or `None`.
    MiniGameType OpenGame() const;

private:
    Popup& _comingSoon;
    MiniGameType _open = MiniGameType::None;
};

/// Builds the hub and its coming-soon card under the menu's popups and sets `layout.MiniGames`.
MiniGameController& BuildMiniGameHub(Engine::World& world, MenuLayout& layout);

}  // namespace Tesk::App

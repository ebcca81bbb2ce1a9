#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

// Until the game is built its view says so.
Engine::GameObject& BuildPrizeWheel(Engine::World& world, Engine::GameObject& parent,
                                    IMiniGameHub& /*hub*/) {
    using namespace SceneKit;
    Engine::GameObject& view = MakeStretched(world, parent, "SpinMiniGame");
    AddText(MakeElement(world, view, "ComingSoon", {0, 0}, {900, 200}),
            Localized("comingSoonMessage"), Theme::TextSize::Body)
        .Color = Theme::Colors::OnFelt;
    view.SetActive(false);
    return view;
}

}  // namespace Tesk::App

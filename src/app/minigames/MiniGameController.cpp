#include "app/minigames/MiniGameController.h"

#include "app/menu/MenuParts.h"
#include "app/ui/Popup.h"
#include "app/ui/SceneKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

void MiniGameController::Open(MiniGameType type) {
    if (type == MiniGameType::None) {
        return;
    }
    _open = type;
    _comingSoon.Enter();
}

MiniGameType MiniGameController::OpenGame() const {
    return _comingSoon.GetGameObject().ActiveSelf() ? _open : MiniGameType::None;
}

namespace {

Popup& MakeComingSoonCard(Engine::World& world, MenuLayout& layout) {
    using namespace SceneKit;
    Popup& card = MakeQuestionPopup(world, *layout.Popups, "ComingSoonPopup");
    card.SetTexts(Localized("comingSoon"), Localized("comingSoonMessage"))
        .SetPositiveButtonTexts(Localized("ok"))
        .SetPositiveButtonListener([&card] { card.Exit(); });
    const Popup::Parts& parts = card.GetParts();
    if (parts.ButtonNegative != nullptr) {
        parts.ButtonNegative->GetGameObject().SetActive(false);
    }
    if (parts.ButtonPositive != nullptr) {
        parts.ButtonPositive->GetGameObject()
            .GetComponent<UI::RectTransform>()
            ->AnchoredPosition.x = 0.0f;
    }
    card.CloseOnBack();
    return card;
}

}  // namespace

MiniGameController& BuildMiniGameHub(Engine::World& world, MenuLayout& layout) {
    Popup& card = MakeComingSoonCard(world, layout);
    // On the popups' object, beside the overlay stack it opens over.
    auto& hub = layout.Popups->AddComponent<MiniGameController>(card);
    layout.MiniGames = &hub;
    return hub;
}

}  // namespace Tesk::App

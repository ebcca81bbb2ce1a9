#include "app/teach/TutorialBubble.h"

#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

void TutorialBubble::RememberInitPos() {
    if (auto* rect = GetGameObject().GetComponent<UI::RectTransform>()) {
        _initPos = rect->AnchoredPosition;
    }
}

void TutorialBubble::Show(std::string_view text) {
    SetTexts("", text);
    Enter();
}

void TutorialBubble::MoveToInitPos() {
    if (auto* rect = GetGameObject().GetComponent<UI::RectTransform>()) {
        rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
        rect->AnchoredPosition = _initPos;
    }
}

void TutorialBubble::MoveToMiddle() {
    if (auto* rect = GetGameObject().GetComponent<UI::RectTransform>()) {
        rect->AnchorMin = rect->AnchorMax = {0.5f, 0.5f};
        rect->AnchoredPosition = {0.0f, 0.0f};
    }
}

TutorialBubble& BuildTutorialBubble(Engine::World& world, Engine::GameObject& layer, float top) {
    using namespace App::SceneKit;
    namespace Theme = App::Theme;
    Engine::GameObject& root = MakeElement(world, layer, "Bubble", {0, 0}, TutorialBubble::kSize);
    auto* rect = root.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
    rect->AnchoredPosition = {0.0f, -top - TutorialBubble::kSize.y * 0.5f};
    auto& group = root.AddComponent<UI::CanvasGroup>();
    // The bubble only speaks: taps go on to whatever the step waits for.
    group.BlocksRaycasts = false;
    AddShadow(world, root);
    AddFrame(root, Theme::Art::Card, Theme::Art::CardBorder, Theme::Colors::Card).RaycastTarget =
        false;
    // A gold edge tells the teacher's card from the game's own cards.
    Engine::GameObject& edge =
        MakeElement(world, root, "Edge", {0, -TutorialBubble::kSize.y * 0.5f + 6},
                    {TutorialBubble::kSize.x - 120, 12});
    UI::Image& edgeImage = AddImage(edge, "");
    edgeImage.Color = Theme::Colors::Gold;
    edgeImage.RaycastTarget = false;
    Popup::Parts parts;
    parts.Group = &group;
    parts.ExplanationText = &AddText(
        MakeElement(world, root, "Text", {0, 0}, TutorialBubble::kSize - Engine::Vec2(100, 70)), "",
        Theme::TextSize::Body);
    parts.ExplanationText->Color = Theme::Colors::Ink;
    parts.ExplanationText->RaycastTarget = false;
    auto& bubble = root.AddComponent<TutorialBubble>(parts, false);
    bubble.RememberInitPos();
    root.SetActive(false);
    return bubble;
}

}  // namespace Tesk::App

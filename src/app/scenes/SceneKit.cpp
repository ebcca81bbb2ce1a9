#include "app/scenes/SceneKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App::SceneKit {

Engine::GameObject& MakeCanvas(Engine::World& world) {
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    canvas.AddComponent<UI::RectTransform>().Stretch();
    return canvas;
}

void MakeEventSystem(Engine::World& world) {
    world.CreateObject("EventSystem").AddComponent<UI::EventSystem>();
}

Engine::GameObject& MakeElement(Engine::World& world, Engine::GameObject& parent, std::string name,
                                Engine::Vec2 offset, Engine::Vec2 size) {
    Engine::GameObject& element = world.CreateObject(std::move(name), &parent);
    auto& rect = element.AddComponent<UI::RectTransform>();
    rect.AnchoredPosition = offset;
    rect.SizeDelta = size;
    return element;
}

Engine::GameObject& MakeStretched(Engine::World& world, Engine::GameObject& parent,
                                  std::string name) {
    Engine::GameObject& element = world.CreateObject(std::move(name), &parent);
    element.AddComponent<UI::RectTransform>().Stretch();
    return element;
}

UI::Image& AddImage(Engine::GameObject& element, std::string sprite) {
    auto& image = element.AddComponent<UI::Image>();
    image.Sprite = std::move(sprite);
    return image;
}

UI::Text& AddText(Engine::GameObject& element, std::string text, float fontSize) {
    auto& label = element.AddComponent<UI::Text>();
    label.String = std::move(text);
    label.FontSize = fontSize;
    return label;
}

UI::Button& MakeButton(Engine::World& world, Engine::GameObject& parent, std::string name,
                       std::string label, Engine::Vec2 offset, Engine::Vec2 size) {
    Engine::GameObject& element = MakeElement(world, parent, std::move(name), offset, size);
    AddImage(element, "shell/button");
    auto& button = element.AddComponent<UI::Button>();
    AddText(MakeStretched(world, element, "Label"), std::move(label), 64.0f);
    return button;
}

UI::Popup& MakeQuestionPopup(Engine::World& world, Engine::GameObject& canvas, std::string name) {
    Engine::GameObject& root = MakeStretched(world, canvas, std::move(name));
    auto& group = root.AddComponent<UI::CanvasGroup>();
    // The shade keeps taps from reaching the screen behind the question.
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Engine::Color(0, 0, 0, 0.6f);
    Engine::GameObject& panel = MakeElement(world, root, "Panel", {0, 0}, {900, 640});
    AddImage(panel, "").Color = Engine::Color(0.11f, 0.14f, 0.19f, 1.0f);
    UI::Popup::Parts parts;
    parts.Group = &group;
    parts.TitleText = &AddText(MakeElement(world, panel, "Title", {0, 200}, {820, 120}), "", 72);
    parts.ExplanationText =
        &AddText(MakeElement(world, panel, "Explanation", {0, 40}, {820, 160}), "", 48);
    parts.ButtonPositive =
        &MakeButton(world, panel, "PositiveButton", "", {-210, -190}, {380, 150});
    parts.ButtonNegative = &MakeButton(world, panel, "NegativeButton", "", {210, -190}, {380, 150});
    parts.ButtonTextPositive =
        parts.ButtonPositive->GetGameObject().GetComponentInChildren<UI::Text>(true);
    parts.ButtonTextNegative =
        parts.ButtonNegative->GetGameObject().GetComponentInChildren<UI::Text>(true);
    auto& popup = root.AddComponent<UI::Popup>(parts);
    root.SetActive(false);
    return popup;
}

}  // namespace Tesk::App::SceneKit

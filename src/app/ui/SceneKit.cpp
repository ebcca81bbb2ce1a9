#include "app/ui/SceneKit.h"

#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App::SceneKit {
namespace {

/// Lays a shadow out from its caster: larger by the soft rim and a little lower (the light is
/// above).
void PlaceShadow(UI::RectTransform& shadow, const UI::RectTransform& caster) {
    shadow.AnchorMin = caster.AnchorMin;
    shadow.AnchorMax = caster.AnchorMax;
    shadow.Pivot = caster.Pivot;
    shadow.SizeDelta = caster.SizeDelta + Engine::Vec2(2.0f * (Theme::Art::ShadowBorder - 24.0f));
    shadow.AnchoredPosition =
        caster.AnchoredPosition - Engine::Vec2(0.0f, Theme::Art::ShadowOffset);
}

/// Keeps a shadow (a sibling, drawn before what casts it) in step with its caster: hidden
/// while the caster is, as transparent as the caster's own fade, so a popup's shadow neither
/// lingers after it nor appears before it, and under it wherever it is moved or resized to
/// (a bubble placed anew, a table laid out for its screen).
class ShadowOf : public Engine::Component {
public:
    ShadowOf(std::string caster, UI::Image& image, float alpha)
        : _caster(std::move(caster)), _image(image), _alpha(alpha) {}

protected:
    void LateUpdate() override { Follow(); }
    void Start() override { Follow(); }

private:
    void Follow() {
        Engine::GameObject* parent = GetGameObject().Parent();
        const Engine::GameObject* caster = parent != nullptr ? parent->Find(_caster) : nullptr;
        float alpha = 0.0f;
        if (caster != nullptr && caster->ActiveInHierarchy()) {
            const auto* group = caster->GetComponent<UI::CanvasGroup>();
            alpha = _alpha * (group != nullptr ? group->Alpha : 1.0f);
            const auto* from = caster->GetComponent<UI::RectTransform>();
            auto* to = GetGameObject().GetComponent<UI::RectTransform>();
            if (from != nullptr && to != nullptr) {
                PlaceShadow(*to, *from);
            }
        }
        _image.Color.a = alpha;
    }

    std::string _caster;
    UI::Image& _image;
    float _alpha;
};

}  // namespace

std::string Localized(std::string_view key) {
    return Localization::LocalizationManager::GetLocalizedText(
        key, Localization::LocalizationManager::TextType::NORMAL);
}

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

void AddFade(Engine::World& world, Engine::GameObject& element, Engine::Color color,
             FadeToward toward) {
    // Plain strips: a picture's graded transparency is drawn at one level.
    constexpr int kStrips = 12;
    const bool across = toward == FadeToward::Left || toward == FadeToward::Right;
    const bool reversed = toward == FadeToward::Left || toward == FadeToward::Down;
    for (int i = 0; i < kStrips; ++i) {
        Engine::GameObject& strip = MakeStretched(world, element, "Strip" + std::to_string(i));
        auto& rect = *strip.GetComponent<UI::RectTransform>();
        // Strip 0 is the opaque one, at the edge the fade runs from.
        const int place = reversed ? kStrips - 1 - i : i;
        const float from = static_cast<float>(place) / kStrips;
        const float to = static_cast<float>(place + 1) / kStrips;
        if (across) {
            rect.AnchorMin = {from, 0.0f};
            rect.AnchorMax = {to, 1.0f};
        } else {
            rect.AnchorMin = {0.0f, from};
            rect.AnchorMax = {1.0f, to};
        }
        UI::Image& image = AddImage(strip, "");
        image.Color = color;
        image.Color.a = color.a * (1.0f - static_cast<float>(i) / kStrips);
        image.RaycastTarget = false;
    }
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

UI::Image& AddFrame(Engine::GameObject& element, std::string sprite, float border,
                    Engine::Color tint) {
    UI::Image& image = AddImage(element, std::move(sprite));
    image.Border = Engine::Vec4(border);
    image.Color = tint;
    return image;
}

void AddShadow(Engine::World& world, Engine::GameObject& element) {
    Engine::GameObject* parent = element.Parent();
    const auto* source = element.GetComponent<UI::RectTransform>();
    if (parent == nullptr || source == nullptr) {
        return;
    }
    // A sibling drawn just before what casts it (a child would draw over its face).
    Engine::GameObject& shadow = world.CreateObject(element.Name() + "Shadow", parent);
    PlaceShadow(shadow.AddComponent<UI::RectTransform>(), *source);
    UI::Image& image = AddFrame(shadow, Theme::Art::Shadow, Theme::Art::ShadowBorder, {1, 1, 1, 1});
    image.RaycastTarget = false;
    shadow.AddComponent<ShadowOf>(element.Name(), image, image.Color.a);
    shadow.SetSiblingIndex(element.SiblingIndex());
}

UI::Button& MakeButton(Engine::World& world, Engine::GameObject& parent, std::string name,
                       std::string label, Engine::Vec2 offset, Engine::Vec2 size, ButtonRole role) {
    Engine::GameObject& element = MakeElement(world, parent, std::move(name), offset, size);
    AddFrame(element, Theme::Art::Button, Theme::Art::ButtonBorder, Theme::Colors::Plain);
    // The lower lip gives a button its depth; shadows are for cards.
    auto& button = element.AddComponent<UI::Button>();
    Engine::GameObject& text = MakeStretched(world, element, "Label");
    // The label sits on the face, above the lower lip.
    text.GetComponent<UI::RectTransform>()->AnchoredPosition = {0.0f, 6.0f};
    AddText(text, std::move(label),
            size.y >= 170.0f ? Theme::TextSize::Title : Theme::TextSize::Body);
    SetButtonRole(button, role);
    return button;
}

void SetButtonRole(UI::Button& button, ButtonRole role) {
    Engine::GameObject& element = button.GetGameObject();
    if (auto* face = element.GetComponent<UI::Image>()) {
        face->Color = role == ButtonRole::Action    ? Theme::Colors::Action
                      : role == ButtonRole::Warning ? Theme::Colors::Warning
                                                    : Theme::Colors::Plain;
    }
    if (Engine::GameObject* label = element.Find("Label")) {
        if (auto* text = label->GetComponent<UI::Text>()) {
            text->Color = role == ButtonRole::Action    ? Theme::Colors::OnAction
                          : role == ButtonRole::Warning ? Theme::Colors::OnWarning
                                                        : Theme::Colors::Ink;
        }
    }
}

Popup& MakeQuestionPopup(Engine::World& world, Engine::GameObject& canvas, std::string name,
                         ButtonRole positive, ButtonRole negative) {
    Engine::GameObject& root = MakeStretched(world, canvas, std::move(name));
    auto& group = root.AddComponent<UI::CanvasGroup>();
    // The shade keeps taps from reaching the screen behind the question.
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Theme::Colors::Shade;
    Engine::GameObject& panel = MakeElement(world, root, "Panel", {0, 0}, {900, 640});
    AddFrame(panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, panel);
    Popup::Parts parts;
    parts.Group = &group;
    parts.TitleText = &AddText(MakeElement(world, panel, "Title", {0, 200}, {820, 120}), "",
                               Theme::TextSize::Title);
    parts.TitleText->Color = Theme::Colors::Ink;
    parts.ExplanationText = &AddText(MakeElement(world, panel, "Explanation", {0, 40}, {820, 160}),
                                     "", Theme::TextSize::Body);
    parts.ExplanationText->Color = Theme::Colors::InkMuted;
    parts.ButtonPositive =
        &MakeButton(world, panel, "PositiveButton", "", {-210, -190}, {380, 150}, positive);
    parts.ButtonNegative =
        &MakeButton(world, panel, "NegativeButton", "", {210, -190}, {380, 150}, negative);
    parts.ButtonTextPositive =
        parts.ButtonPositive->GetGameObject().GetComponentInChildren<UI::Text>(true);
    parts.ButtonTextNegative =
        parts.ButtonNegative->GetGameObject().GetComponentInChildren<UI::Text>(true);
    auto& popup = root.AddComponent<Popup>(parts);
    root.SetActive(false);
    return popup;
}

}  // namespace Tesk::App::SceneKit

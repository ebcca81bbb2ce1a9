#include "backend-sdl/DemoScene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace Tesk::Sdl {
namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kDice = 10;
constexpr int kListRows = 24;
constexpr int kPaint = 256;

/// Drives the scene: turns the dice and the cards, scrolls the list, repaints the texture and
/// counts frames on its label.
class StressSpinner : public Engine::Component {
public:
    int Presses = 0;
    UI::Text* Counter = nullptr;
    std::vector<Engine::GameObject*> Dice;
    std::vector<Engine::GameObject*> Cards;
    Engine::GameObject* Content = nullptr;
    UI::Image* Painted = nullptr;
    UI::Image* Dial = nullptr;

protected:
    void Start() override {
        const std::vector<uint8_t> blank(static_cast<size_t>(kPaint * kPaint) * 4, 0);
        _texture = GetEngine().GetRenderer().CreateTexture(kPaint, kPaint, blank);
        if (Painted != nullptr) {
            Painted->Texture = _texture;
        }
        _band.resize(static_cast<size_t>(kPaint) * 16 * 4);
    }
    void OnDestroy() override {
        if (_texture != 0) {
            GetEngine().GetRenderer().ReleaseTexture(_texture);
        }
    }
    void Update() override {
        const float dt = GetEngine().GetTime().DeltaTime();
        _angle += 90.0f * dt;
        const auto frame = GetEngine().GetTime().FrameCount();
        if (Counter != nullptr) {
            Counter->String =
                "Frame <b>" + std::to_string(frame) + "</b>  <sprite name=\"Gold\"> 12.5K";
        }
        for (size_t i = 0; i < Dice.size(); ++i) {
            const float a = glm::radians(_angle * (1.0f + 0.15f * static_cast<float>(i)));
            Dice[i]->GetTransform().LocalRotation = glm::angleAxis(
                a, glm::normalize(Vec3(0.4f + 0.1f * static_cast<float>(i), 1.0f, 0.3f)));
        }
        for (size_t i = 0; i < Cards.size(); ++i) {
            Engine::Transform& t = Cards[i]->GetTransform();
            t.SetLocalEulerAngles({0.0f, 0.0f, _angle * (i % 2 == 0 ? 1.0f : -0.5f)});
            t.LocalPosition = {
                0.0f, 20.0f * std::sin(glm::radians(_angle * 2.0f + 60.0f * static_cast<float>(i))),
                0.0f};
        }
        if (Content != nullptr) {
            Content->GetTransform().LocalPosition.y = std::fmod(_angle * 2.0f, 900.0f);
        }
        if (Dial != nullptr) {
            Dial->FillAmount = std::fmod(_angle / 360.0f, 1.0f);
        }
        Paint(frame);
    }

private:
    // A band of 16 rows moves down the texture: one dirty rectangle per frame.
    void Paint(int64_t frame) {
        if (_texture == 0) {
            return;
        }
        const int top = static_cast<int>(frame % (kPaint / 16)) * 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < kPaint; ++x) {
                const size_t at = (static_cast<size_t>(y) * kPaint + static_cast<size_t>(x)) * 4;
                _band[at] = static_cast<uint8_t>((x + frame * 3) & 0xFF);
                _band[at + 1] = static_cast<uint8_t>((top + y) * 255 / kPaint);
                _band[at + 2] = 200;
                _band[at + 3] = 255;
            }
        }
        GetEngine().GetRenderer().UpdateTexture(_texture, {0, top, kPaint, 16}, _band);
    }

    float _angle = 0.0f;
    Engine::TextureId _texture = 0;
    std::vector<uint8_t> _band;
};

UI::RectTransform& Element(Engine::World& world, const std::string& name,
                           Engine::GameObject& parent, Vec2 position, Vec2 size) {
    auto& rect = world.CreateObject(name, &parent).AddComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = Vec2(0.0f);
    rect.AnchoredPosition = position;
    rect.SizeDelta = size;
    return rect;
}

UI::Text& Label(Engine::GameObject& object, std::string text, float size) {
    auto& label = object.AddComponent<UI::Text>();
    label.String = std::move(text);
    label.FontSize = size;
    return label;
}

void BuildTiles(Engine::World& world, Engine::GameObject& canvas) {
    const Vec2 cell{108.0f, 60.0f};
    for (int i = 0; i < kColumns * kRows; ++i) {
        const int col = i % kColumns;
        const int row = i / kColumns;
        auto& tile = Element(world, "Tile" + std::to_string(i), canvas,
                             {static_cast<float>(col) * cell.x, static_cast<float>(row) * cell.y},
                             cell - Vec2(4.0f));
        const float hue = static_cast<float>(i) / static_cast<float>(kColumns * kRows);
        tile.GetGameObject().AddComponent<UI::Image>().Color =
            Color(0.2f + 0.5f * hue, 0.25f, 0.55f - 0.35f * hue, 1.0f);
        auto& label = Element(world, "Label", tile.GetGameObject(), Vec2(0.0f), cell - Vec2(4.0f));
        Label(
            label.GetGameObject(),
            (i % 7 == 0 ? "<color=#FFD34E>" + std::to_string(i) + "</color>" : std::to_string(i)) +
                " <size=70%>ığçşé</size>",
            26.0f);
    }
}

void BuildList(Engine::World& world, Engine::GameObject& canvas, StressSpinner& spinner) {
    auto& view = Element(world, "List", canvas, {640.0f, 1220.0f}, {420.0f, 460.0f});
    view.GetGameObject().AddComponent<UI::Image>().Color = Color(0.05f, 0.06f, 0.08f, 1.0f);
    view.GetGameObject().AddComponent<UI::RectMask>();
    auto& content = Element(world, "Content", view.GetGameObject(), {0.0f, 0.0f}, {420.0f, 0.0f});
    content.AnchorMin = content.AnchorMax = content.Pivot = Vec2(0.0f, 1.0f);
    spinner.Content = &content.GetGameObject();
    for (int i = 0; i < kListRows; ++i) {
        auto& row = Element(world, "Row" + std::to_string(i), content.GetGameObject(),
                            {10.0f, -static_cast<float>(i + 1) * 64.0f}, {400.0f, 56.0f});
        row.GetGameObject().AddComponent<UI::Image>().Color =
            i % 2 == 0 ? Color(0.18f, 0.35f, 0.28f, 1.0f) : Color(0.22f, 0.42f, 0.33f, 1.0f);
        auto& text = Element(world, "Label", row.GetGameObject(), Vec2(0.0f), {400.0f, 56.0f});
        Label(text.GetGameObject(), "Row " + std::to_string(i + 1), 36.0f);
    }
}

void BuildCards(Engine::World& world, Engine::GameObject& canvas, StressSpinner& spinner) {
    auto& paint = Element(world, "Painted", canvas, {40.0f, 1480.0f}, {200.0f, 200.0f});
    spinner.Painted = &paint.GetGameObject().AddComponent<UI::Image>();

    auto& dial = Element(world, "Dial", canvas, {270.0f, 1500.0f}, {160.0f, 160.0f});
    auto& dialImage = dial.GetGameObject().AddComponent<UI::Image>();
    dialImage.Color = Color(0.95f, 0.75f, 0.2f, 1.0f);
    dialImage.Fill = Engine::FillMethod::Radial;
    spinner.Dial = &dialImage;

    const std::array<const char*, 2> names{"SpinCard", "TurnCard"};
    for (size_t i = 0; i < names.size(); ++i) {
        auto& card = Element(world, names[i], canvas,
                             {460.0f, 1490.0f - static_cast<float>(i) * 0.0f}, {150.0f, 90.0f});
        card.Pivot = Vec2(0.5f);
        card.AnchoredPosition = {535.0f, 1630.0f - static_cast<float>(i) * 110.0f};
        auto& image = card.GetGameObject().AddComponent<UI::Image>();
        image.Color = i == 0 ? Color(0.85f, 0.3f, 0.3f, 1.0f) : Color(0.3f, 0.5f, 0.9f, 1.0f);
        auto& text = Element(world, "Label", card.GetGameObject(), Vec2(0.0f), {150.0f, 90.0f});
        text.Pivot = Vec2(0.5f);
        text.AnchorMin = text.AnchorMax = Vec2(0.5f);
        Label(text.GetGameObject(), i == 0 ? "Turn" : "Sway", 40.0f);
        spinner.Cards.push_back(&card.GetGameObject());
    }
}

void BuildDice(Engine::World& world, Engine::GameObject& canvas, StressSpinner& spinner) {
    constexpr int kCell = 128;
    const Engine::TextureId atlas = world.GetEngine().GetRenderer().CreateTexture(
        kCell * 3, kCell * 2, Engine::MakeDieAtlas(kCell));
    const auto shape = Engine::MakeDieMesh(110.0f, 16.0f);
    // A mesh sits at its object's origin: under an element pivoted at its bottom left, the
    // dice are placed in the same units as the widgets around them.
    Engine::GameObject& holder =
        Element(world, "Dice", canvas, Vec2(0.0f), {1080.0f, 1920.0f}).GetGameObject();
    for (int i = 0; i < kDice; ++i) {
        Engine::GameObject& die = world.CreateObject("Die" + std::to_string(i), &holder);
        die.GetTransform().LocalPosition = {90.0f + static_cast<float>(i % 5) * 118.0f,
                                            1290.0f + static_cast<float>(i / 5) * 150.0f, 0.0f};
        auto& body = die.AddComponent<Engine::MeshRenderer>();
        body.Shape = shape;
        body.TextureHandle = atlas;
        spinner.Dice.push_back(&die);
    }
}

void BuildStress(Engine::World& world) {
    world.CreateObject("EventSystem").AddComponent<UI::EventSystem>();
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    canvas.AddComponent<UI::RectTransform>().Stretch();

    BuildTiles(world, canvas);
    auto& spinner = canvas.AddComponent<StressSpinner>();
    BuildList(world, canvas, spinner);
    BuildCards(world, canvas, spinner);
    BuildDice(world, canvas, spinner);

    // The header keeps to the top of a taller screen; the rest is laid out from the bottom.
    auto top = [](UI::RectTransform& r) -> UI::RectTransform& {
        r.AnchorMin.y = r.AnchorMax.y = 1.0f;
        r.AnchoredPosition.y -= 1920.0f;
        return r;
    };
    auto& header = top(Element(world, "Header", canvas, {0.0f, 1700.0f}, {1080.0f, 220.0f}));
    header.GetGameObject().AddComponent<UI::Image>().Color = Color(0.1f, 0.13f, 0.2f, 1.0f);
    auto& title = top(Element(world, "Title", canvas, {40.0f, 1800.0f}, {640.0f, 100.0f}));
    UI::Text& titleText = Label(title.GetGameObject(), "Stress test", 72.0f);
    titleText.Alignment = Engine::TextAlignment::Left;
    auto& counter = top(Element(world, "Frame", canvas, {40.0f, 1720.0f}, {600.0f, 70.0f}));
    spinner.Counter = &Label(counter.GetGameObject(), "", 44.0f);
    spinner.Counter->Alignment = Engine::TextAlignment::Left;

    auto& button = Element(world, "ModeButton", canvas, {700.0f, 1725.0f}, {340.0f, 130.0f});
    button.Pivot = Vec2(0.5f);
    button.AnchoredPosition = {870.0f, 1790.0f};
    top(button);
    button.GetGameObject().AddComponent<UI::Image>().Color = Color(0.95f, 0.55f, 0.15f, 1.0f);
    auto& press = button.GetGameObject().AddComponent<UI::Button>();
    auto& buttonLabel =
        Element(world, "Label", button.GetGameObject(), Vec2(0.0f), {340.0f, 130.0f});
    buttonLabel.Pivot = buttonLabel.AnchorMin = buttonLabel.AnchorMax = Vec2(0.5f);
    Label(buttonLabel.GetGameObject(), "<b>Press me</b>", 48.0f).RaycastTarget = false;
    // The count lives outside the listener: the event may call a copy of it.
    press.OnClick.AddListener(spinner, [&titleText, &spinner] {
        titleText.String = "Pressed " + std::to_string(++spinner.Presses);
    });
}

}  // namespace

void RegisterStressScene(Engine::World& world) {
    world.RegisterScene(kStressScene, BuildStress);
}

void SetStressMotion(Engine::World& world, bool moving) {
    if (StressSpinner* spinner = world.FindObjectOfType<StressSpinner>(true)) {
        spinner->SetEnabled(moving);
    }
}

}  // namespace Tesk::Sdl

#include "backend-sdl/DemoScene.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "backend-sdl/SdlRenderer.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::Sdl {
namespace {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kDice = 10;
constexpr const char* kDieTexture = "StressDieFaces";

/// Spins the dice and counts frames on the label it owns.
class StressSpinner : public Engine::Component {
public:
    float Angle = 0.0f;
    int Presses = 0;
    UI::Text* Counter = nullptr;

protected:
    void Update() override {
        Angle += 90.0f * GetEngine().GetTime().DeltaTime();
        if (Counter != nullptr) {
            Counter->String = "Frame <b>" + std::to_string(GetEngine().GetTime().FrameCount()) +
                              "</b>  <sprite name=\"Gold\"> 12.5K";
        }
    }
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

void BuildStress(Engine::World& world) {
    world.CreateObject("EventSystem").AddComponent<UI::EventSystem>();
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    canvas.AddComponent<UI::RectTransform>().Stretch();

    // 200 tiles under the header, each a tinted panel with a two-line rich-text label.
    const Vec2 cell{108.0f, 84.0f};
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
                "\n<size=60%>ığçşé</size>",
            30.0f);
    }

    auto& header = Element(world, "Header", canvas, {0.0f, 1700.0f}, {1080.0f, 220.0f});
    header.GetGameObject().AddComponent<UI::Image>().Color = Color(0.1f, 0.13f, 0.2f, 1.0f);
    auto& title = Element(world, "Title", canvas, {40.0f, 1800.0f}, {1000.0f, 100.0f});
    UI::Text& titleText = Label(title.GetGameObject(), "Stress test", 72.0f);
    titleText.Alignment = UI::TextAlignment::Left;
    auto& counter = Element(world, "Frame", canvas, {40.0f, 1720.0f}, {600.0f, 70.0f});
    auto& spinner = counter.GetGameObject().AddComponent<StressSpinner>();
    spinner.Counter = &Label(counter.GetGameObject(), "", 44.0f);
    spinner.Counter->Alignment = UI::TextAlignment::Left;

    auto& button = Element(world, "ModeButton", canvas, {700.0f, 1725.0f}, {340.0f, 110.0f});
    button.GetGameObject().AddComponent<UI::Image>().Color = Color(0.95f, 0.55f, 0.15f, 1.0f);
    auto& press = button.GetGameObject().AddComponent<UI::Button>();
    auto& buttonLabel =
        Element(world, "Label", button.GetGameObject(), Vec2(0.0f), {340.0f, 110.0f});
    Label(buttonLabel.GetGameObject(), "<b>Press me</b>", 48.0f).RaycastTarget = false;
    // The count lives outside the listener: the event may call a copy of it.
    press.OnClick.AddListener(spinner, [&titleText, &spinner] {
        titleText.String = "Pressed " + std::to_string(++spinner.Presses);
    });
}

// Cell (column, row) of the atlas for each face value; faces follow the layout in the header.
constexpr std::array<std::array<int, 2>, 6> kAtlasCell{
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}};

}  // namespace

std::vector<uint8_t> MakeDieAtlas(int cell) {
    const int width = cell * 3;
    std::vector<uint8_t> rgba(static_cast<size_t>(width * cell * 2) * 4);
    static constexpr std::array<std::array<float, 2>, 9> kSpots{{{0.25f, 0.25f},
                                                                 {0.5f, 0.25f},
                                                                 {0.75f, 0.25f},
                                                                 {0.25f, 0.5f},
                                                                 {0.5f, 0.5f},
                                                                 {0.75f, 0.5f},
                                                                 {0.25f, 0.75f},
                                                                 {0.5f, 0.75f},
                                                                 {0.75f, 0.75f}}};
    static constexpr std::array<std::array<bool, 9>, 6> kPips{{
        {false, false, false, false, true, false, false, false, false},
        {true, false, false, false, false, false, false, false, true},
        {true, false, false, false, true, false, false, false, true},
        {true, false, true, false, false, false, true, false, true},
        {true, false, true, false, true, false, true, false, true},
        {true, false, true, true, false, true, true, false, true},
    }};
    const float radius = static_cast<float>(cell) * 0.09f;
    for (int face = 0; face < 6; ++face) {
        const int ox = kAtlasCell[static_cast<size_t>(face)][0] * cell;
        const int oy = kAtlasCell[static_cast<size_t>(face)][1] * cell;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                float ink = 0.0f;
                for (size_t s = 0; s < 9; ++s) {
                    if (!kPips[static_cast<size_t>(face)][s]) {
                        continue;
                    }
                    const float dx =
                        static_cast<float>(x) + 0.5f - kSpots[s][0] * static_cast<float>(cell);
                    const float dy =
                        static_cast<float>(y) + 0.5f - kSpots[s][1] * static_cast<float>(cell);
                    // One pixel of soft edge keeps the pips round when the die turns.
                    ink = std::max(
                        ink, std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f));
                }
                const size_t at = (static_cast<size_t>(oy + y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(ox + x)) *
                                  4;
                const float paper = 0.96f;
                const float pip = face == 0 ? 0.75f : 0.12f;  // a red one, as on real dice
                rgba[at] = static_cast<uint8_t>(255.0f * (paper + (pip - paper) * ink));
                rgba[at + 1] = static_cast<uint8_t>(
                    255.0f * (paper + ((face == 0 ? 0.1f : pip) - paper) * ink));
                rgba[at + 2] = static_cast<uint8_t>(
                    255.0f * (paper + ((face == 0 ? 0.12f : pip) - paper) * ink));
                rgba[at + 3] = 255;
            }
        }
    }
    return rgba;
}

Engine::MeshDraw MakeDieMesh(float size) {
    Engine::MeshDraw mesh;
    mesh.Texture = kDieTexture;
    const float h = size * 0.5f;
    // Each face: its value, outward normal, and the "right" and "up" directions on it.
    struct Face {
        int value;
        Vec3 normal;
        Vec3 right;
        Vec3 up;
    };
    const std::array<Face, 6> faces{{{1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                     {6, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                     {2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                                     {5, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {3, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                     {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}};
    for (const Face& f : faces) {
        const auto cell = kAtlasCell[static_cast<size_t>(f.value - 1)];
        const float u0 = static_cast<float>(cell[0]) / 3.0f;
        const float v0 = static_cast<float>(cell[1]) / 2.0f;
        const auto base = static_cast<uint32_t>(mesh.Vertices.size());
        const std::array<Vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const Vec2 c : corners) {
            Engine::MeshVertex v;
            v.Position = (f.normal + f.right * c.x + f.up * c.y) * h;
            // Texture rows run downwards: the face's top edge is the cell's first row.
            v.Uv = {u0 + (c.x * 0.5f + 0.5f) / 3.0f, v0 + (0.5f - c.y * 0.5f) / 2.0f};
            mesh.Vertices.push_back(v);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh.Indices.push_back(base + i);
        }
    }
    return mesh;
}

void RegisterStressScene(Engine::World& world) {
    world.RegisterScene(kStressScene, BuildStress);
}

void InstallStressDrawing(SdlRenderer& renderer, Engine::World& world) {
    constexpr int kCell = 128;
    const std::vector<uint8_t> atlas = MakeDieAtlas(kCell);
    renderer.RegisterTexture(kDieTexture, kCell * 3, kCell * 2, atlas);
    renderer.SetOverlay([&world, die = MakeDieMesh(150.0f)](SdlRenderer& r) mutable {
        const StressSpinner* spinner = world.FindObjectOfType<StressSpinner>();
        if (spinner == nullptr) {
            return;
        }
        for (int i = 0; i < kDice; ++i) {
            const float x = 150.0f + static_cast<float>(i % 5) * 195.0f;
            const float y = 1250.0f + static_cast<float>(i / 5) * 230.0f;
            const float a = glm::radians(spinner->Angle * (1.0f + 0.15f * static_cast<float>(i)));
            glm::mat4 m = glm::translate(glm::mat4(1.0f), Vec3(x, y, 0.0f));
            m = glm::rotate(m, a,
                            glm::normalize(Vec3(0.4f + 0.1f * static_cast<float>(i), 1.0f, 0.3f)));
            die.Model = m;
            r.DrawMesh(die);
        }
    });
}

}  // namespace Tesk::Sdl

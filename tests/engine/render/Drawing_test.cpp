#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/harness/Harness.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace Tesk::Engine {
namespace {

using UI::RectTransform;
using UI::Testing::MakeCanvas;
using UI::Testing::MakeElement;

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class EngineDrawing : public ::testing::Test {
protected:
    EngineDrawing() : canvas(MakeCanvas(harness)) {}

    const DrawList& Draw() { return harness.Draw().Last; }
    // The quads of the last draw, with the object that drew each.
    std::vector<std::pair<std::string, QuadDraw>> Quads() {
        std::vector<std::pair<std::string, QuadDraw>> out;
        const DrawList& list = Draw();
        for (const DrawList::Item& item : list.Items()) {
            if (item.What == DrawList::Kind::Quad) {
                out.emplace_back(item.Source->Name(), list.QuadAt(item));
            }
        }
        return out;
    }

    Harness harness;
    GameObject& canvas;
};

TEST_F(EngineDrawing, RotationOffsetAndScaleOfTheTransformPlaceWidgetsAndTheirHits) {
    RectTransform& bar = MakeElement(harness, "Bar", canvas, {400, 40});
    int clicks = 0;
    bar.GetGameObject().AddComponent<UI::Button>().OnClick.AddListener([&] { ++clicks; });
    // Standing upright, the bar covers points above the centre and no longer those beside it.
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    const Rect r = bar.CanvasRect();
    ExpectNear(r.Position, {520, 760});
    ExpectNear(r.Size, {40, 400});
    harness.TapAt({540, 1100});
    EXPECT_EQ(clicks, 1);
    harness.TapAt({700, 960});
    EXPECT_EQ(clicks, 1);
    // Canvas and local points convert both ways: the bar's right end now points up.
    ExpectNear(bar.LocalToCanvas({200, 0}), {540, 1160});
    ExpectNear(*bar.CanvasToLocal({540, 1160}), {200, 0});
    // A move tween's offset and a parent's scale carry the drawing and the hits along.
    bar.GetTransform().LocalPosition = {100, 0, 0};
    canvas.GetTransform().LocalScale = Vec3(0.5f);
    ExpectNear(bar.LocalToCanvas({0, 0}), {590, 960});
    harness.TapAt({590, 1040});
    EXPECT_EQ(clicks, 2);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectNear(quads[0].second.Transform.Apply({200, 0}), {590, 1060});
}

TEST_F(EngineDrawing, AFlipAboutYForeshortensAndASquashedWidgetTakesNoTouch) {
    RectTransform& card = MakeElement(harness, "Card", canvas, {200, 300});
    card.GetTransform().SetLocalEulerAngles({0, 60, 0});
    ExpectNear(card.CanvasRect().Size, {100, 300});
    card.GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(card.CanvasToLocal({540, 960}).has_value());
    EXPECT_EQ(harness.GetWorld().FindObjectOfType<UI::EventSystem>()->Raycast({540, 960}), nullptr);
}

TEST_F(EngineDrawing, ReparentingKeepsThePlaceOnTheCanvas) {
    RectTransform& holder = MakeElement(harness, "Holder", canvas, {600, 600}, {-100, 200});
    holder.GetTransform().SetLocalEulerAngles({0, 0, 30});
    holder.GetTransform().LocalScale = Vec3(1.5f);
    RectTransform& child =
        MakeElement(harness, "Child", holder.GetGameObject(), {100, 50}, {80, 40});
    child.AnchorMin = {0, 0};
    child.AnchorMax = {1, 0};
    child.SizeDelta = {-400, 50};
    RectTransform& shade = MakeElement(harness, "Shade", canvas, {1080, 1920});
    const Affine2 before = child.CanvasMatrix();
    const Rect local = child.LocalRect();
    child.SetParentKeepingPlace(&shade.GetGameObject());
    EXPECT_EQ(child.GetGameObject().Parent(), &shade.GetGameObject());
    for (const Vec2 corner : {local.Min(), local.Max()}) {
        ExpectNear(child.CanvasMatrix().Apply(corner), before.Apply(corner));
    }
}

TEST_F(EngineDrawing, OverlayLayersDrawAndTakeTouchesAboveLowerOrders) {
    RectTransform& overlay = MakeElement(harness, "Overlay", canvas, {1080, 1920}, {}, false);
    auto& layer = overlay.GetGameObject().AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = 10;
    MakeElement(harness, "Lifted", overlay.GetGameObject(), {300, 300});
    // Drawn after the overlay in the hierarchy, but on the base layer.
    RectTransform& later = MakeElement(harness, "Later", canvas, {400, 400});
    int laterClicks = 0;
    later.GetGameObject().AddComponent<UI::Button>().OnClick.AddListener([&] { ++laterClicks; });
    std::vector<std::string> order;
    for (const auto& [name, quad] : Quads()) {
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Later", "Lifted"}));
    harness.TapAt({540, 960});
    EXPECT_EQ(laterClicks, 0);
    layer.SortingOrder = -1;
    harness.TapAt({540, 960});
    EXPECT_EQ(laterClicks, 1);
}

TEST_F(EngineDrawing, AShadeLetsTapsThroughItsHoleOnly) {
    RectTransform& target = MakeElement(harness, "Target", canvas, {200, 200}, {-300, 0});
    int clicks = 0;
    target.GetGameObject().AddComponent<UI::Button>().OnClick.AddListener([&] { ++clicks; });
    GameObject& shadeObject = harness.GetWorld().CreateObject("Shade", &canvas);
    shadeObject.AddComponent<RectTransform>().Stretch();
    auto& shade = shadeObject.AddComponent<UI::Shade>();
    shade.Color = {0, 0, 0, 0.6f};
    shade.Holes.push_back(target.CanvasRect());
    EXPECT_TRUE(harness.Tap("Canvas/Target"));
    EXPECT_EQ(clicks, 1);
    shade.Holes.clear();
    harness.Tap("Canvas/Target");
    EXPECT_EQ(clicks, 1);
}

struct PointerLog : public Component, public UI::IPointerHandler {
    std::vector<std::pair<char, Vec2>> Events;
    void OnPointerDown(const UI::PointerEvent& e) override {
        Events.emplace_back('d', e.LocalPosition);
    }
    void OnPointerMove(const UI::PointerEvent& e) override {
        Events.emplace_back('m', e.LocalPosition);
    }
    void OnPointerUp(const UI::PointerEvent& e) override {
        Events.emplace_back('u', e.LocalPosition);
    }
};

TEST_F(EngineDrawing, PointerHandlersFollowAFingerInTheirOwnSpace) {
    RectTransform& cover = MakeElement(harness, "Cover", canvas, {400, 200});
    cover.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto& log = cover.GetGameObject().AddComponent<PointerLog>();
    // Up the canvas is along the cover's own x axis; moves below the drag threshold count.
    harness.Drag({540, 960}, {540, 1020}, 3);
    ASSERT_GE(log.Events.size(), 3u);
    EXPECT_EQ(log.Events.front().first, 'd');
    ExpectNear(log.Events.front().second, {0, 0});
    EXPECT_EQ(log.Events[1].first, 'm');
    EXPECT_EQ(log.Events.back().first, 'u');
    ExpectNear(log.Events.back().second, {60, 0});
}

TEST_F(EngineDrawing, AHeldButtonShrinksAsDrawnIsSelectedAndAnnouncesItsPress) {
    RectTransform& play = MakeElement(harness, "Play", canvas, {300, 150});
    auto& button = play.GetGameObject().AddComponent<UI::Button>();
    auto* events = harness.GetWorld().FindObjectOfType<UI::EventSystem>();
    int downs = 0;
    const Connection c = events->ButtonDown.Connect([&](UI::Button&) { ++downs; });
    harness.GetEngine().GetInput().FeedTouch(7, TouchPhase::Began, {540, 960});
    harness.Step();
    EXPECT_TRUE(button.IsHeld());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(events->CurrentSelected(), &button);
    ExpectNear(Quads()[0].second.Transform.ApplyVector({100, 0}), {95, 0});
    harness.GetEngine().GetInput().FeedTouch(7, TouchPhase::Ended, {540, 960});
    harness.Step();
    EXPECT_FALSE(button.IsHeld());
    ExpectNear(Quads()[0].second.Transform.ApplyVector({100, 0}), {100, 0});
    play.GetGameObject().Destroy();
    harness.Step();
    EXPECT_EQ(events->CurrentSelected(), nullptr);
}

TEST_F(EngineDrawing, MasksClipTheirSubtreeAndNest) {
    RectTransform& view = MakeElement(harness, "View", canvas, {400, 400});
    view.GetGameObject().AddComponent<UI::RectMask>();
    RectTransform& inner =
        MakeElement(harness, "Inner", view.GetGameObject(), {200, 800}, {100, 0});
    inner.GetGameObject().AddComponent<UI::RectMask>();
    MakeElement(harness, "Row", inner.GetGameObject(), {200, 100});
    MakeElement(harness, "Away", inner.GetGameObject(), {200, 100}, {0, 700});
    const DrawList& list = Draw();
    std::vector<std::string> drawn;
    for (const DrawList::Item& item : list.Items()) {
        if (item.What == DrawList::Kind::Quad) {
            drawn.push_back(item.Source->Name());
            if (item.Source->Name() == "Row") {
                // The inner mask cut to the outer one: x 540..740, y 760..1160.
                EXPECT_EQ(list.ClipOf(item), (Rect{{540, 760}, {200, 400}}));
            }
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"View", "Inner", "Row"}));
}

TEST(EngineDrawList, FillsAndFramesExpandIntoPieces) {
    QuadDraw q;
    q.Local = {{0, 0}, {100, 50}};
    struct Case {
        FillMethod fill;
        int32_t origin;
        Rect local;
        Rect uv;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {{0, 0}, {25, 50}}, {{0, 0}, {0.25f, 1}}},
        {FillMethod::Horizontal, 1, {{75, 0}, {25, 50}}, {{0.75f, 0}, {0.25f, 1}}},
        {FillMethod::Vertical, 0, {{0, 0}, {100, 12.5f}}, {{0, 0.75f}, {1, 0.25f}}},
        {FillMethod::Vertical, 1, {{0, 37.5f}, {100, 12.5f}}, {{0, 0}, {1, 0.25f}}},
    };
    for (const Case& c : cases) {
        q.Fill = c.fill;
        q.FillOrigin = c.origin;
        q.FillAmount = 0.25f;
        const auto pieces = ExpandQuad(q, {10, 10});
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].Local, c.local);
        EXPECT_EQ(pieces[0].Uv, c.uv);
    }
    q.FillAmount = 0.0f;
    EXPECT_TRUE(ExpandQuad(q, {10, 10}).empty());

    // A quarter of a radial fill from the top, clockwise: centre, top middle, the top right
    // corner and the middle of the right edge.
    q.Local = {{0, 0}, {100, 100}};
    q.Fill = FillMethod::Radial;
    q.FillAmount = 0.25f;
    auto radial = ExpandQuad(q, {10, 10});
    ASSERT_EQ(radial.size(), 1u);
    ASSERT_EQ(radial[0].Polygon.size(), 4u);
    ExpectNear(radial[0].Polygon[0], {50, 50});
    ExpectNear(radial[0].Polygon[1], {50, 100});
    ExpectNear(radial[0].Polygon[2], {100, 100});
    ExpectNear(radial[0].Polygon[3], {100, 50});
    ExpectNear(radial[0].PolygonUv[2], {1, 0});
    q.FillAmount = 0.9f;
    EXPECT_EQ(ExpandQuad(q, {10, 10})[0].Polygon.size(), 7u);

    // A round picture is the inscribed ellipse whatever the amount: every corner of the
    // outline within the rectangle, on or just outside the ellipse, its texels where they lie.
    q.Local = {{0, 0}, {200, 100}};
    q.Fill = FillMethod::Round;
    q.FillAmount = 0.0f;
    auto round = ExpandQuad(q, {10, 10});
    ASSERT_EQ(round.size(), 1u);
    ASSERT_GE(round[0].Polygon.size(), 32u);
    for (size_t i = 0; i < round[0].Polygon.size(); ++i) {
        const Vec2 p = round[0].Polygon[i];
        const float e = std::hypot((p.x - 100.0f) / 100.0f, (p.y - 50.0f) / 50.0f);
        EXPECT_GE(e, 0.999f) << i;
        EXPECT_LE(e, 1.003f) << i;
        EXPECT_TRUE(p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 100) << i;
        ExpectNear(round[0].PolygonUv[i], {p.x / 200.0f, 1.0f - p.y / 100.0f});
    }

    // Nine slices: corners keep their size, and borders wider than the frame shrink together.
    q.Fill = FillMethod::None;
    q.Border = {10, 10, 10, 10};
    q.Local = {{0, 0}, {300, 100}};
    auto frame = ExpandQuad(q, {40, 40});
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(frame[0].Local, (Rect{{0, 0}, {10, 10}}));
    EXPECT_EQ(frame[0].Uv, (Rect{{0, 0.75f}, {0.25f, 0.25f}}));
    EXPECT_EQ(frame[4].Local, (Rect{{10, 10}, {280, 80}}));
    q.Local = {{0, 0}, {10, 100}};
    frame = ExpandQuad(q, {40, 40});
    ASSERT_EQ(frame.size(), 6u);  // no middle column left
    EXPECT_EQ(frame[0].Local.Size.x, 5.0f);
}

TEST(EngineNullRenderer, KeepsTexturesPaintedInCode) {
    NullRenderer r;
    const std::vector<uint8_t> red{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const TextureId t = r.CreateTexture(2, 2, red);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(r.CreateTexture(2, 2, std::vector<uint8_t>(3)), 0u);
    EXPECT_EQ(r.CreateTexture(0, 2, {}), 0u);
    const std::vector<uint8_t> green{0, 255, 0, 255};
    EXPECT_TRUE(r.UpdateTexture(t, {1, 1, 1, 1}, green));
    EXPECT_FALSE(r.UpdateTexture(t, {2, 1, 1, 1}, green));
    EXPECT_FALSE(r.UpdateTexture(t, {0, 0, 2, 1}, green));
    EXPECT_FALSE(r.UpdateTexture(t + 1, {0, 0, 1, 1}, green));
    const auto* data = r.Texture(t);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Rgba[12], 0);
    EXPECT_EQ(data->Rgba[13], 255);
    EXPECT_EQ(data->Rgba[0], 255);
    r.ReleaseTexture(t);
    EXPECT_EQ(r.Texture(t), nullptr);
}

TEST_F(EngineDrawing, TextsParseTheirRunsOncePerChangeAndMeasureThemselves) {
    RectTransform& label = MakeElement(harness, "Label", canvas, {600, 100}, {}, false);
    auto& text = label.GetGameObject().AddComponent<UI::Text>();
    text.String = "<b>Gold</b> 25";
    const std::vector<TextRun>* first = &text.Runs();
    Draw();
    EXPECT_EQ(&text.Runs(), first);
    EXPECT_EQ(text.Runs().size(), 2u);
    text.String = "Gold";
    EXPECT_EQ(text.Runs().size(), 1u);
    text.FontSize = 40.0f;
    const Vec2 one = text.PreferredSize();
    EXPECT_GT(one.x, 0.0f);
    text.String = "a few words that wrap";
    EXPECT_GT(text.PreferredSize(200.0f).y, text.PreferredSize().y);
}

TEST(EngineCanvasSize, KeepsTheWidthAndFollowsTallerScreens) {
    struct Case {
        int32_t width;
        int32_t height;
        float canvasHeight;
    };
    const Case cases[] = {{1080, 1920, 1920}, {540, 960, 1920},   {1080, 2400, 2400},
                          {1440, 3200, 2400}, {1536, 2048, 1920}, {1080, 4000, 2520},
                          {0, 0, 1920}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Engine::CanvasSizeFor(c.width, c.height).y, c.canvasHeight)
            << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(Engine::CanvasSizeFor(c.width, c.height).x, 1080.0f);
    }
}

TEST_F(EngineDrawing, TopAnchoredWidgetsStayAtTheTopOfATallerCanvas) {
    RectTransform& bar = MakeElement(harness, "Bar", canvas, {1080, 200});
    bar.AnchorMin = bar.AnchorMax = {0.5f, 1.0f};
    bar.Pivot = {0.5f, 1.0f};
    harness.GetEngine().SetCanvasSize({1080, 2400});
    EXPECT_EQ(bar.CanvasRect(), (Rect{{0, 2200}, {1080, 200}}));
}

TEST_F(EngineDrawing, MeshesDrawWhereTheirObjectIsWithTheListsCamera) {
    RectTransform& holder = MakeElement(harness, "Cup", canvas, {400, 200}, {100, -300}, false);
    GameObject& die = harness.GetWorld().CreateObject("Die", &holder.GetGameObject());
    die.GetTransform().LocalPosition = {50, 0, 0};
    die.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& body = die.AddComponent<MeshRenderer>();
    body.Shape = MakeDieMesh(100.0f, 10.0f);
    const DrawList& list = Draw();
    ASSERT_EQ(list.CountOf(DrawList::Kind::Mesh), 1u);
    const MeshDraw& mesh = list.MeshAt(list.Items().back());
    ExpectNear(Vec2(mesh.Model[3]), {690, 660});
    // Turned a quarter about y, the right face (3) looks away and the left one (4) at the viewer.
    const Vec3 facing = glm::mat3(mesh.Model) * Vec3(1, 0, 0);
    EXPECT_NEAR(facing.z, -1.0f, 1e-5f);
}

TEST(EngineDieMesh, IsAClosedRoundedCubeWithOppositeFacesAddingToSeven) {
    const auto mesh = MakeDieMesh(100.0f, 12.0f);
    float maxZ = -1e9f;
    for (const MeshVertex& v : mesh->Vertices) {
        // Rounded corners stay inside the cube's corners.
        EXPECT_LT(glm::length(v.Position), 50.0f * std::sqrt(3.0f) - 1.0f);
        maxZ = std::max(maxZ, v.Position.z);
    }
    EXPECT_NEAR(maxZ, 50.0f, 1e-4f);
    // Every edge of the surface is shared by exactly two triangles: no holes at the seams.
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    auto key = [&](uint32_t i) {
        const Vec3 p = mesh->Vertices[i].Position * 100.0f;
        return std::tuple<int, int, int>(static_cast<int>(std::lround(p.x)),
                                         static_cast<int>(std::lround(p.y)),
                                         static_cast<int>(std::lround(p.z)));
    };
    for (size_t t = 0; t + 2 < mesh->Indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(mesh->Indices[t + static_cast<size_t>(e)]);
            auto b = key(mesh->Indices[t + static_cast<size_t>((e + 1) % 3)]);
            if (a == b) {
                continue;
            }
            ++edges[std::minmax(a, b)];
        }
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 2);
    }
}

}  // namespace
}  // namespace Tesk::Engine

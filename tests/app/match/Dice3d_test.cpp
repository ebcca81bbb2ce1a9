#include "app/match/Dice3d.h"

#include <gtest/gtest.h>

#include <array>

#include "app/shell/DiceTextureController.h"
#include "engine/harness/Harness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

using Engine::Quaternion;
using Engine::Vec3;

// Frames of 1/40 s put the roll's phase ends (0.2, 0.575, 0.95, 1.15 s) on frame boundaries.
constexpr float kFrame = 0.025f;

/// The face value the viewer sees: the face of the drawn mesh turned most towards +z, found
/// from the mesh's own triangles and the atlas cell each one samples (cells run 1-2-3 over
/// 4-5-6). With it, whether the top of that face's picture is up on the screen.
struct FrontFace {
    int Value = 0;
    bool Upright = false;
};

FrontFace FrontOf(const Engine::MeshDraw& draw) {
    std::array<Vec3, 6> centre{};
    std::array<Vec3, 6> top{};
    std::array<Vec3, 6> bottom{};
    const auto& vertices = draw.Shape->Vertices;
    for (size_t t = 0; t + 2 < draw.Shape->Indices.size(); t += 3) {
        Engine::Vec2 uv(0.0f);
        Vec3 at(0.0f);
        for (size_t k = 0; k < 3; ++k) {
            const auto& v = vertices[draw.Shape->Indices[t + k]];
            uv += v.Uv / 3.0f;
            at += v.Position / 3.0f;
        }
        const int column = static_cast<int>(uv.x * 3.0f);
        const int row = static_cast<int>(uv.y * 2.0f);
        const auto face = static_cast<size_t>(row * 3 + column);
        centre[face] += at;
        // Rows of the picture run downwards: a small v is the top of the face.
        const float v = uv.y * 2.0f - static_cast<float>(row);
        (v < 0.5f ? top : bottom)[face] += at;
    }
    const glm::mat3 turn(draw.Model);
    FrontFace front;
    float best = -1.0f;
    for (size_t face = 0; face < 6; ++face) {
        const float towardsViewer = glm::normalize(turn * centre[face]).z;
        if (towardsViewer > best) {
            best = towardsViewer;
            front.Value = static_cast<int>(face) + 1;
            front.Upright = (turn * top[face]).y > (turn * bottom[face]).y;
        }
    }
    return front;
}

bool Near(const Quaternion& a, const Quaternion& b) {
    return Engine::SameRotation(a, b, 1e-3f);
}

class AppDice3d : public ::testing::Test {
protected:
    AppDice3d() {
        Engine::GameObject& canvas = World().CreateObject("Canvas");
        canvas.AddComponent<UI::Canvas>();
        canvas.AddComponent<UI::RectTransform>().Stretch();
        Engine::GameObject& cup = World().CreateObject("Cup", &canvas);
        cup.AddComponent<UI::RectTransform>().SizeDelta = {800, 200};
        Engine::GameObject& object = World().CreateObject("Die", &cup);
        object.GetTransform().LocalPosition = kRest;
        die = &object.AddComponent<Dice3d>();
        ended = die->OnRollEnded.Connect([this] { ++rolls; });
    }

    Engine::World& World() { return harness.GetWorld(); }
    Engine::Transform& Body() { return die->GetTransform(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.Step(kFrame);
        }
    }
    FrontFace Shown() {
        const Engine::DrawList& list = harness.Draw().Last;
        for (const auto& item : list.Items()) {
            if (item.What == Engine::DrawList::Kind::Mesh) {
                return FrontOf(list.MeshAt(item));
            }
        }
        ADD_FAILURE() << "no die drawn";
        return {};
    }

    static constexpr Vec3 kRest{120, -20, 0};
    int rolls = 0;
    Engine::Harness harness;
    Dice3d* die = nullptr;
    Connection ended;
};

TEST_F(AppDice3d, ARollToEachFaceEndsWithThatFaceTowardsTheViewerAndRaisesTheEndOnce) {
    EXPECT_FLOAT_EQ(die->GetAnimationTime(), 1.15f);
    EXPECT_FLOAT_EQ(die->GetRotationTime(), 1.15f);
    for (int digit = 1; digit <= 6; ++digit) {
        die->SetRotationToZero();
        EXPECT_EQ(Shown().Value, 1);
        rolls = 0;
        die->Roll(digit);
        Frames(45);
        EXPECT_EQ(rolls, 0) << digit;
        Frames(2);  // past 1.15 s
        EXPECT_EQ(rolls, 1) << digit;
        const FrontFace front = Shown();
        EXPECT_EQ(front.Value, digit);
        EXPECT_TRUE(front.Upright) << digit;
        EXPECT_FLOAT_EQ(Body().LocalScale.x, 1.0f);
        EXPECT_EQ(die->Digit(), digit);
        Frames(40);
        EXPECT_EQ(rolls, 1) << digit;
        EXPECT_FALSE(die->IsAnimating());
    }
}

TEST_F(AppDice3d, ARollShrinksAndHoldsThenSpinsAboutTheWorldAxesAtConstantSpeedThenSettles) {
    // Start from a turned die, so a spin about the die's own axes would end elsewhere.
    const Quaternion start = Dice3d::FaceRotation(3);
    Body().SetRotation(start);
    die->Roll(5);
    Frames(4);
    EXPECT_TRUE(Near(Body().Rotation(), start));  // holding
    Frames(4);                                    // 0.2 s
    EXPECT_NEAR(Body().LocalScale.x, 0.9f, 1e-4f);
    EXPECT_TRUE(Near(Body().Rotation(), start));
    Frames(15);  // half the spin: half of every angle
    EXPECT_TRUE(
        Near(Body().Rotation(), Engine::EulerToQuaternion({22.5f, -540.0f, 22.5f}) * start));
    EXPECT_NEAR(Body().LocalScale.x, 0.9f, 1e-4f);
    Frames(15);  // 0.95 s: the spin is over
    EXPECT_TRUE(Near(Body().Rotation(), Engine::EulerToQuaternion({45.0f, 0.0f, 45.0f}) * start));
    Frames(4);  // half the settle, growing back
    EXPECT_GT(Body().LocalScale.x, 0.9f);
    EXPECT_LT(Body().LocalScale.x, 1.0f);
    EXPECT_EQ(rolls, 0);
    Frames(5);
    EXPECT_TRUE(Near(Body().Rotation(), Dice3d::FaceRotation(5)));
    EXPECT_EQ(rolls, 1);
}

TEST_F(AppDice3d, TwoRollsInARowEachSpinFromWhereTheLastOneLeftIt) {
    die->Roll(4);
    Frames(47);
    die->Roll(2);
    Frames(23);  // mid-spin of the second roll: the spin started from face 4
    EXPECT_TRUE(Near(Body().Rotation(),
                     Engine::EulerToQuaternion({22.5f, -540.0f, 22.5f}) * Dice3d::FaceRotation(4)));
    Frames(24);
    EXPECT_EQ(rolls, 2);
    EXPECT_EQ(Shown().Value, 2);
}

TEST_F(AppDice3d, ScoreAnimFliesToTheCardAndEndsInvisibleAtItsStartWithTheActionRunOnce) {
    int actions = 0;
    const Vec3 card{-300, 600, 0};
    die->ScoreAnim(card, [&actions] { ++actions; });
    Frames(8);  // 0.2 s: half size, on its way
    EXPECT_NEAR(Body().LocalScale.x, 0.5f, 1e-4f);
    EXPECT_GT(glm::distance(Body().LocalPosition, kRest), 100.0f);
    Frames(15);  // a frame before the end: almost there, almost gone
    EXPECT_LT(glm::distance(Body().LocalPosition, card), 10.0f);
    EXPECT_LT(Body().LocalScale.x, 0.05f);
    EXPECT_EQ(actions, 0);
    Frames(2);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Body().LocalPosition, kRest);
    EXPECT_EQ(Body().LocalScale, Vec3(0.0f));
    // Turned over once about x, so it is back as it was.
    EXPECT_TRUE(Near(Body().Rotation(), Quaternion(1, 0, 0, 0)));
    Frames(40);
    EXPECT_EQ(actions, 1);

    // The next roll grows it back to its full size.
    die->Roll(6);
    Frames(8);
    EXPECT_NEAR(Body().LocalScale.x, 0.9f, 1e-4f);
    Frames(40);
    EXPECT_FLOAT_EQ(Body().LocalScale.x, 1.0f);
    EXPECT_EQ(Shown().Value, 6);
}

TEST_F(AppDice3d, AFlightToACanvasPointEndsOverThatPointWhereverTheCupIs) {
    auto* cup = World().Find("Canvas/Cup")->GetComponent<UI::RectTransform>();
    cup->AnchoredPosition = {-200, -500};
    cup->GetGameObject().GetTransform().LocalScale = Vec3(0.8f);
    const Engine::Vec2 card{900, 1500};
    die->ScoreAnimToCanvasPoint(card, {});
    Frames(24);
    Body().LocalScale = Vec3(1.0f);  // still drawn, to read where it is
    const Engine::DrawList& list = harness.Draw().Last;
    ASSERT_EQ(list.CountOf(Engine::DrawList::Kind::Mesh), 1u);
    const Engine::Vec2 at(list.MeshAt(list.Items().back()).Model[3]);
    EXPECT_LT(glm::distance(at, card), 5.0f);
}

TEST_F(AppDice3d, HidingTheBodyStopsItsRollAndItsFlight) {
    die->Roll(3);
    Frames(20);
    const Quaternion stoppedAt = Body().LocalRotation;
    die->GetGameObject().SetActive(false);
    Frames(60);
    die->GetGameObject().SetActive(true);
    Frames(60);
    EXPECT_EQ(rolls, 0);
    EXPECT_FALSE(die->IsAnimating());
    EXPECT_FALSE(harness.GetEngine().GetTweens().IsTweening(die->GetGameObject()));
    EXPECT_TRUE(Near(Body().LocalRotation, stoppedAt));

    // A flight cut short leaves the die at its resting place, and its action never runs.
    int actions = 0;
    die->ScoreAnim({400, 400, 0}, [&actions] { ++actions; });
    Frames(10);
    die->GetGameObject().SetActive(false);
    EXPECT_EQ(Body().LocalPosition, kRest);
    die->GetGameObject().SetActive(true);
    Frames(60);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Body().LocalPosition, kRest);
}

TEST_F(AppDice3d, AFaceOutsideOneToSixIsRefusedWithAnError) {
    for (const int digit : {0, 7, -1}) {
        die->Roll(digit);
        EXPECT_FALSE(die->IsAnimating()) << digit;
    }
    EXPECT_EQ(harness.GetEngine().GetLog().Count("A die cannot roll to"), 3u);
    Frames(60);
    EXPECT_EQ(rolls, 0);
}

TEST_F(AppDice3d, ResetPositionAndRememberPlacementKeepTheRestingPlace) {
    Body().LocalPosition = {0, 0, 0};
    die->ResetPosition();
    EXPECT_EQ(Body().LocalPosition, kRest);
    // A layout that moves the cup's dice gives them a new resting place and size.
    Body().LocalPosition = {10, 10, 0};
    Body().LocalScale = Vec3(1.2f);
    die->RememberPlacement();
    die->ScoreAnim({500, 0, 0}, {});
    Frames(8);
    EXPECT_NEAR(Body().LocalScale.x, 0.6f, 1e-4f);
    Frames(20);
    EXPECT_EQ(Body().LocalPosition, Vec3(10, 10, 0));
}

TEST(AppDice3dLook, TheShadowLiesUnderTheBodyWhicheverComponentCameFirst) {
    Engine::Harness harness;
    auto& textures = harness.GetWorld()
                         .CreateObject("DiceTextureController")
                         .AddComponent<DiceTextureController>(nullptr);
    Engine::GameObject& canvas = harness.GetWorld().CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    canvas.AddComponent<UI::RectTransform>().Stretch();
    // As the cups build a die: the mesh first, the body's component after it.
    for (const bool meshFirst : {true, false}) {
        Engine::GameObject& object =
            harness.GetWorld().CreateObject(meshFirst ? "MeshFirst" : "BodyFirst", &canvas);
        if (meshFirst) {
            object.AddComponent<Engine::MeshRenderer>();
        }
        object.AddComponent<Dice3d>();
        const Engine::DrawList& list = harness.Draw().Last;
        int shadow = -1;
        int mesh = -1;
        int meshes = 0;
        int at = 0;
        for (const auto& item : list.Items()) {
            if (item.What == Engine::DrawList::Kind::Quad &&
                list.QuadAt(item).TextureHandle == textures.ShadowTexture()) {
                shadow = at;
            } else if (item.What == Engine::DrawList::Kind::Mesh) {
                mesh = at;
                ++meshes;
            }
            ++at;
        }
        EXPECT_EQ(meshes, 1) << meshFirst;
        EXPECT_GE(shadow, 0) << meshFirst;
        EXPECT_LT(shadow, mesh) << meshFirst;
        object.SetActive(false);
    }
}

}  // namespace
}  // namespace Tesk::App

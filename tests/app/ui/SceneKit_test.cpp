#include "app/ui/SceneKit.h"

#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App::SceneKit {
namespace {

// A card's shadow is its sibling: it must go and fade with the card, or a hidden popup leaves
// a dark patch over the screen behind it.
TEST(AppSceneKit, AShadowHidesAndFadesWithWhatCastsIt) {
    Engine::Harness h;
    Engine::World& world = h.GetWorld();
    Engine::GameObject& canvas = MakeCanvas(world);
    Engine::GameObject& card = MakeElement(world, canvas, "Card", {0, 0}, {400, 300});
    auto& group = card.AddComponent<UI::CanvasGroup>();
    AddShadow(world, card);
    const auto* shadow = world.Find("Canvas/CardShadow")->GetComponent<UI::Image>();
    ASSERT_NE(shadow, nullptr);
    const float full = shadow->Color.a;
    h.Step();
    EXPECT_FLOAT_EQ(shadow->Color.a, full);

    group.Alpha = 0.5f;
    h.Step();
    EXPECT_FLOAT_EQ(shadow->Color.a, full * 0.5f);

    card.SetActive(false);
    h.Step();
    EXPECT_FLOAT_EQ(shadow->Color.a, 0.0f);
    card.SetActive(true);
    group.Alpha = 1.0f;
    h.Step();
    EXPECT_FLOAT_EQ(shadow->Color.a, full);
}

}  // namespace
}  // namespace Tesk::App::SceneKit

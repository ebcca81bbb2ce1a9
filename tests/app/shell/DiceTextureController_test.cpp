#include "app/shell/DiceTextureController.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "app/match/Dice3d.h"
#include "app/ui/Theme.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/config/DiceConfig.h"
#include "engine/harness/Harness.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

using Configuration::DiceColors;
using Configuration::SkinColor;

constexpr DiceColors kCherry{{179, 20, 30}, {255, 255, 255}, {255, 255, 255}};
constexpr DiceColors kJade{{15, 107, 88}, {243, 210, 122}, {200, 40, 40}};
constexpr const char* kInvalid = "Invalid Dice index. Returning default texture.";

/// A catalogue of skins 0, 1 and 3 (no skin 2), in the order a designer might write them.
std::unique_ptr<Configuration::Configs> Catalogue() {
    Configuration::ConfigTables tables;
    auto skin = [](int32_t id, DiceColors colors) {
        Configuration::MarketDice dice;
        dice.Name = "Skin " + std::to_string(id);
        dice.DiceId = id;
        dice.Colors = colors;
        return dice;
    };
    tables.DiceTable.MarketDices = {skin(3, kJade), skin(0, {}), skin(1, kCherry)};
    return std::make_unique<Configuration::Configs>(std::move(tables));
}

class AppDiceTextures : public ::testing::Test {
protected:
    void Start(bool withCatalogue = true) {
        if (withCatalogue) {
        }
        controller =
            &harness.GetWorld()
                 .CreateObject("DiceTextureController")
                 .AddComponent<DiceTextureController>(withCatalogue ? configs.get() : nullptr);
    }
    const Engine::NullRenderer& Renderer() {
        return dynamic_cast<const Engine::NullRenderer&>(harness.GetEngine().GetRenderer());
    }
    /// The colour at pixel (x, y) of a texture, rows from the top.
    std::array<int, 4> Pixel(Engine::TextureId id, int x, int y) {
        const auto* texture = Renderer().Texture(id);
        if (texture == nullptr) {
            ADD_FAILURE() << "no texture " << id;
            return {};
        }
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(texture->Width) +
                           static_cast<size_t>(x)) *
                          4;
        return {texture->Rgba[at], texture->Rgba[at + 1], texture->Rgba[at + 2],
                texture->Rgba[at + 3]};
    }
    static std::array<int, 4> Opaque(SkinColor c) { return {c.R, c.G, c.B, 255}; }
    size_t Warnings() { return harness.GetEngine().GetLog().Count(kInvalid); }

    std::unique_ptr<Configuration::Configs> configs = Catalogue();
    Engine::Harness harness;
    DiceTextureController* controller = nullptr;
};

TEST_F(AppDiceTextures, EachSkinIsPaintedInItsOwnColours) {
    Start();
    constexpr int kCell = DiceTextureController::kCell;
    struct Case {
        int32_t id;
        DiceColors colors;
    };
    for (const Case& c : {Case{0, DiceColors{}}, Case{1, kCherry}, Case{3, kJade}}) {
        const Engine::TextureId texture = controller->GetDiceTexture(c.id);
        ASSERT_NE(texture, 0u);
        ASSERT_EQ(Renderer().Texture(texture)->Width, kCell * 3);
        // The face of one: its single pip in the middle (its lit lower right half: the pip is
        // sunk and lit from the upper left), the body in the corners.
        EXPECT_EQ(Pixel(texture, kCell / 2 + 3, kCell / 2 + 3), Opaque(c.colors.OnePip)) << c.id;
        EXPECT_EQ(Pixel(texture, 3, 3), Opaque(c.colors.Body)) << c.id;
        // The face of five (second row, middle cell) has its middle pip in the pip colour.
        EXPECT_EQ(Pixel(texture, kCell + kCell / 2 + 3, kCell + kCell / 2 + 3),
                  Opaque(c.colors.Pips))
            << c.id;
        EXPECT_EQ(controller->GetDiceTexture(c.id), texture) << "painted once";
    }
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(AppDiceTextures, AnIndexOutsideTheSkinsGivesTheDefaultWithAWarning) {
    Start();
    ASSERT_EQ(controller->TextureCount(), 4);
    const Engine::TextureId fallback = controller->DefaultTexture();
    EXPECT_EQ(controller->GetDiceTexture(-1), fallback);
    EXPECT_EQ(controller->GetDiceTexture(4), fallback);
    EXPECT_EQ(Warnings(), 2u);
    // A gap in the ids is a skin without a texture: the default, and no warning.
    EXPECT_EQ(controller->GetDiceTexture(2), fallback);
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(AppDiceTextures, WithoutACatalogueEveryIndexGetsTheDefault) {
    Start(false);
    EXPECT_EQ(controller->TextureCount(), 0);
    EXPECT_NE(controller->DefaultTexture(), 0u);
    EXPECT_EQ(controller->GetDiceTexture(0), controller->DefaultTexture());
    EXPECT_EQ(Warnings(), 1u);
}

TEST_F(AppDiceTextures, TheTexturesGoWithTheController) {
    Start();
    controller->GetDiceTexture(1);
    controller->GetDiceTexture(3);
    EXPECT_EQ(Renderer().LiveTextures(), 5u);  // default, lock light, shadow, two skins
    controller->GetGameObject().Destroy();
    harness.Step();
    EXPECT_EQ(Renderer().LiveTextures(), 0u);
    EXPECT_EQ(DiceTextureController::Instance(), nullptr);
}

TEST_F(AppDiceTextures, TheLockLightFramesTheDieAndCarriesAPadlockBadge) {
    Start();
    const Engine::TextureId light = controller->LockLightTexture();
    ASSERT_NE(light, 0u);
    constexpr int kSize = DiceTextureController::kLockLightPixels;
    // The die shows through the middle and through the gap inside the frame.
    EXPECT_EQ(Pixel(light, kSize / 2, kSize / 2)[3], 0);
    EXPECT_EQ(Pixel(light, kSize / 2, kSize * 17 / 100)[3], 0);
    // The frame's amber band on every side, opaque.
    for (const auto& [x, y] : {std::pair{kSize / 2, kSize * 7 / 100},
                               {kSize * 7 / 100, kSize / 2},
                               {kSize / 2, kSize * 93 / 100}}) {
        const auto amber = Pixel(light, x, y);
        EXPECT_EQ(amber[3], 255) << x << "," << y;
        EXPECT_GT(amber[0], 230);
        EXPECT_LT(amber[2], 90);
    }
    // The badge at the upper right: a dark disc with a light padlock in it.
    const int badgeX = kSize * 82 / 100;
    const int badgeY = kSize * 18 / 100;
    EXPECT_LT(Pixel(light, badgeX - 30, badgeY)[0], 80);
    EXPECT_GT(Pixel(light, badgeX + 8, badgeY + 12)[0], 230);
}

TEST_F(AppDiceTextures, ADieDrawsItsShadowBelowItselfAndLosesItWhenItShrinksAway) {
    Start();
    Engine::GameObject& canvas = harness.GetWorld().CreateObject("Canvas");
    canvas.AddComponent<UI::Canvas>();
    canvas.AddComponent<UI::RectTransform>().Stretch();
    Engine::GameObject& body = harness.GetWorld().CreateObject("Die", &canvas);
    Dice3d& die = body.AddComponent<Dice3d>();
    die.SetTexture(controller->GetDiceTexture(1));

    const Engine::DrawList& list = harness.Draw().Last;
    ASSERT_EQ(list.Items().size(), 2u);
    ASSERT_EQ(list.Items()[0].What, Engine::DrawList::Kind::Quad);
    EXPECT_EQ(list.QuadAt(list.Items()[0]).TextureHandle, controller->ShadowTexture());
    ASSERT_EQ(list.Items()[1].What, Engine::DrawList::Kind::Mesh);
    EXPECT_EQ(list.MeshAt(list.Items()[1]).TextureHandle, controller->GetDiceTexture(1));
    // Offset down and to the right, away from the light.
    const Engine::Vec2 centre = list.QuadAt(list.Items()[0]).Transform.T;
    const Engine::Vec2 die0 = Engine::Vec2(list.MeshAt(list.Items()[1]).Model[3]);
    EXPECT_GT(centre.x, die0.x);
    EXPECT_LT(centre.y, die0.y);

    body.GetTransform().LocalScale = Engine::Vec3(0.0f);
    EXPECT_EQ(harness.Draw().Last.CountOf(Engine::DrawList::Kind::Quad), 0u);
}

// Every skin of the catalogue as the match shows it: the middle pip of the one and of the
// five (sunk, its shaded wall included) on the body, both as the light leaves a die's front
// face at rest. Pips are large graphics, so 3 : 1 is the least contrast that reads.
TEST(AppDiceSkins, EveryShippedSkinsPipsReadOnItsLitFace) {
    const auto loaded =
        Configuration::LoadConfigs(std::filesystem::path(YATZY_SOURCE_ASSETS_DIR) / "config");
    ASSERT_TRUE(loaded) << loaded.Error();
    constexpr int kCell = DiceTextureController::kCell;
    const Engine::Camera3d camera;
    const float shade =
        camera.Ambient +
        (1.0f - camera.Ambient) * std::max(0.0f, glm::normalize(camera.LightDirection).z);
    auto seen = [&](float r, float g, float b) {
        auto byte = [&](float v) { return static_cast<uint8_t>(std::lround(v * shade)); };
        return SkinColor{byte(r), byte(g), byte(b)};
    };
    auto felt = [](Engine::Color c) {
        return SkinColor{static_cast<uint8_t>(std::lround(c.r * 255.0f)),
                         static_cast<uint8_t>(std::lround(c.g * 255.0f)),
                         static_cast<uint8_t>(std::lround(c.b * 255.0f))};
    };
    for (const Configuration::MarketDice& skin : loaded.Value().DiceTable.MarketDices) {
        const std::vector<uint8_t> atlas =
            Engine::MakeDieAtlas(kCell, DiceTextureController::ToDieColors(skin.Colors));
        // The mean colour of a disc of a sixth of a cell across round a cell's middle.
        auto middle = [&](int column, int row) {
            float sum[3] = {};
            int count = 0;
            const float centre = 0.5f * static_cast<float>(kCell);
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const float dx = static_cast<float>(x) + 0.5f - centre;
                    const float dy = static_cast<float>(y) + 0.5f - centre;
                    if (dx * dx + dy * dy > (kCell / 12.0f) * (kCell / 12.0f)) {
                        continue;
                    }
                    const size_t at = (static_cast<size_t>(row * kCell + y) * (3 * kCell) +
                                       static_cast<size_t>(column * kCell + x)) *
                                      4;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += atlas[at + static_cast<size_t>(c)];
                    }
                    ++count;
                }
            }
            return seen(sum[0] / static_cast<float>(count), sum[1] / static_cast<float>(count),
                        sum[2] / static_cast<float>(count));
        };
        const SkinColor body = seen(skin.Colors.Body.R, skin.Colors.Body.G, skin.Colors.Body.B);
        const double one = Configuration::ContrastRatio(middle(0, 0), body);
        const double five = Configuration::ContrastRatio(middle(1, 1), body);
        const double onFelt = Configuration::ContrastRatio(body, felt(Theme::Colors::Felt));
        std::printf("%-16s pips %5.2f  one %5.2f  body on felt %5.2f\n", skin.Name.c_str(), five,
                    one, onFelt);
        EXPECT_GE(five, 3.0) << skin.Name;
        EXPECT_GE(one, 3.0) << skin.Name;
    }
}

}  // namespace
}  // namespace Tesk::App

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../core/support/DiceHelpers.h"
#include "app/match/ScoreTable.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/score/ScoreSheet.h"
#include "engine/harness/Harness.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Sdl {
namespace {

using Engine::Vec2;

std::filesystem::path SourceAssets() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets";
}

struct Shot {
    int Width;
    int Height;
    YatzyType Type;
    bool Solo = false;
};

/// The real renderer's picture of a score table mid-match on the felt: recorded scores of
/// both sides, the player's previews, a bar on its way to 63, the bonus earned and the
/// opponent's last move. Left as screenshots in the build folder and checked where a fault
/// would show: the cells' colours and the ink of every row's label and score.
class SdlScoreTableLook : public ::testing::TestWithParam<Shot> {
protected:
    SdlScoreTableLook() {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = App::Theme::Colors::Felt;
        Localization::LocalizationManager::Register(Texts);
        Engine::EngineOptions options;
        options.Renderer = &Canvas;
        Harness = std::make_unique<Engine::Harness>(std::move(options));
    }
    ~SdlScoreTableLook() override {
        Harness.reset();
        Localization::LocalizationManager::Clear();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    float Scale() const { return static_cast<float>(GetParam().Width) / 1080.0f; }
    std::array<int, 3> At(Vec2 p) const {
        const int x = static_cast<int>(p.x * Scale());
        const int y = GetParam().Height - 1 - static_cast<int>(p.y * Scale());
        const auto* row = static_cast<const uint8_t*>(Surface->pixels) +
                          static_cast<ptrdiff_t>(y) * Surface->pitch;
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        SDL_GetRGB(pixel, Surface->format, &r, &g, &b);
        return {r, g, b};
    }
    static bool Near(const std::array<int, 3>& c, Engine::Color want) {
        const std::array<float, 3> w{want.r, want.g, want.b};
        for (size_t i = 0; i < 3; ++i) {
            if (std::abs(static_cast<float>(c[i]) - w[i] * 255.0f) > 12.0f) {
                return false;
            }
        }
        return true;
    }
    /// How many pixels of `rect` differ clearly from its lower-left corner's colour: ink.
    int InkIn(const Engine::Rect& rect) const {
        const auto ground = At(rect.Position + Vec2(2.0f));
        int ink = 0;
        const float step = 1.0f / Scale();
        for (float y = rect.Position.y; y < rect.Max().y; y += step) {
            for (float x = rect.Position.x; x < rect.Max().x; x += step) {
                const auto c = At({x, y});
                ink += std::abs(c[0] - ground[0]) + std::abs(c[1] - ground[1]) +
                                   std::abs(c[2] - ground[2]) >
                               120
                           ? 1
                           : 0;
            }
        }
        return ink;
    }

    App::ScoreTable& BuildMidMatch() {
        const YatzyType type = GetParam().Type;
        Engine::World& world = Harness->GetWorld();
        Harness->GetEngine().SetCanvasSize(
            Engine::Engine::CanvasSizeFor(GetParam().Width, GetParam().Height));
        Engine::GameObject& root = App::SceneKit::MakeCanvas(world);
        App::ScoreTable& table = App::BuildScoreTable(world, root, type);
        Harness->Step();
        if (GetParam().Solo) {
            table.DisableBot();
            table.SetTableSolo();
        }
        table.RecordScore(0, ScoreCategory::Fours, 12);
        table.RecordScore(0, ScoreCategory::Sixes, 24);
        table.RecordScore(0, ScoreCategory::Fives, 25);
        table.SetUpperTotal(0, 61, 0);
        if (!GetParam().Solo) {
            table.RecordScore(1, ScoreCategory::Threes, 9);
            table.RecordScore(1, ScoreCategory::Chance, 23);
            table.RecordScore(1, ScoreCategory::Sixes, 30);
            table.RecordScore(1, ScoreCategory::Fives, 25);
            table.SetUpperTotal(1, 64, type == YatzyType::Yatzy ? 50 : 35);
            table.ShowLastMoveIndicator(ScoreCategory::Chance);
        }
        Testing::TestCup cup({6, 6, 6, 5, 5});
        ScoreSheet sheet(type);
        table.FillTable(sheet, cup.cup, 0);
        table.SetScoresActive(0, true);
        Harness->Advance(2.0f, 0.25f);
        UI::DrawCanvas(world, Canvas);
        return table;
    }
    Engine::Rect RectOf(const App::ScoreCard& card, const char* child) const {
        return card.GetGameObject().Find(child)->GetComponent<UI::RectTransform>()->CanvasRect();
    }

    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, GetParam().Width, GetParam().Height,
                                                          32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, SourceAssets()};
    Engine::FolderTextResources Resources{SourceAssets().string()};
    Localization::LocalizationManager Texts{Resources};
    std::unique_ptr<Engine::Harness> Harness;
};

TEST_P(SdlScoreTableLook, RecordedCellsPreviewsAndLabelsShowAndFitTheirBoxes) {
    App::ScoreTable& table = BuildMidMatch();
    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string name = std::string("score_table_") +
                             (GetParam().Type == YatzyType::Yatzy ? "yatzy_" : "yahtzee_") +
                             std::to_string(GetParam().Width) + "x" +
                             std::to_string(GetParam().Height) + (GetParam().Solo ? "_solo" : "") +
                             ".png";
    EXPECT_EQ(IMG_SavePNG(Surface, (shots / name).string().c_str()), 0) << IMG_GetError();

    for (const App::ScoreCard* card : table.ScoreCards) {
        const std::string what(CategoryName(card->Category));
        EXPECT_GT(InkIn(RectOf(*card, "Label")), 20) << what << ": its label is drawn";
        // Every label ends inside its box, short of the player's cell.
        const Engine::Rect label = RectOf(*card, "Label");
        const Engine::Rect tail{{label.Max().x - 6.0f, label.Position.y}, {6.0f, label.Size.y}};
        EXPECT_EQ(InkIn(tail), 0) << what << ": the label runs past its box";
        EXPECT_GT(InkIn(RectOf(*card, "PlayerScore")), 10) << what << ": the player's figure";
        // Recorded cells are filled in the side's colour, previews sit on the pale cell.
        const Vec2 corner = RectOf(*card, "PlayerScore").Position + Vec2(4.0f);
        EXPECT_TRUE(Near(At(corner), card->Recorded[0] ? App::Theme::Colors::Player
                                                       : App::Theme::Colors::PlayerSoft))
            << what;
        const Vec2 opponent = RectOf(*card, "OpponentScore").Position + Vec2(4.0f);
        const Engine::Rect cell = RectOf(*card, "PlayerPressed");
        EXPECT_LE(cell.Max().x, 1080.0f) << what << ": the player's cell is on the screen";
        if (card->Recorded[1] && !GetParam().Solo) {
            EXPECT_TRUE(Near(At(opponent), App::Theme::Colors::Opponent)) << what;
        }
    }
    if (GetParam().Solo) {
        return;
    }
    // The opponent's last move wears the gold halo.
    const App::ScoreCard& chance = *table.ScoreCards[table.ScoreCards.size() - 2];
    const Vec2 halo = RectOf(chance, "OpponentLastMove").Position + Vec2(2.0f, 30.0f);
    EXPECT_TRUE(Near(At(halo), App::Theme::Colors::Gold));
}

std::string ShotName(const ::testing::TestParamInfo<Shot>& shot) {
    return std::string(shot.param.Type == YatzyType::Yatzy ? "Yatzy" : "Yahtzee") +
           std::to_string(shot.param.Width) + "x" + std::to_string(shot.param.Height) +
           (shot.param.Solo ? "Solo" : "");
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlScoreTableLook,
                         ::testing::Values(Shot{1080, 1920, YatzyType::Yatzy},
                                           Shot{540, 960, YatzyType::Yatzy},
                                           Shot{1080, 1920, YatzyType::Yahtzee},
                                           Shot{540, 960, YatzyType::Yahtzee},
                                           Shot{1080, 1920, YatzyType::Yatzy, true},
                                           Shot{1080, 2160, YatzyType::Yatzy, true}),
                         ShotName);

}  // namespace
}  // namespace Tesk::Sdl

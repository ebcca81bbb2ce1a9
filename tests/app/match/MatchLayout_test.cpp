#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/match/ScoreTable.h"
#include "app/scenes/Scenes.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::App {
namespace {

namespace Colors = Theme::Colors;
using Engine::Color;
using Engine::GameObject;
using Engine::Rect;

struct Screen {
    float Height;
    Save::PlayMode Mode;
    YatzyType Variant;
};

std::string Name(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(static_cast<int>(info.param.Height)) +
           (info.param.Mode == Save::PlayMode::Solo ? "Solo" : "Versus") +
           (info.param.Variant == YatzyType::Yatzy ? "Yatzy" : "Yahtzee");
}

/// What an image paints where it is drawn: its tint over its picture's own colour, for the
/// pictures whose colour is known (the plain rectangle, the felt, the card, the button face,
/// the shadow).
std::optional<Color> Paint(const UI::Image& image) {
    Color c = image.Color;
    // A shadow is soft: taken at its tint, as at its darkest.
    if (image.Sprite.empty() || image.Sprite == Theme::Art::Button ||
        image.Sprite == Theme::Art::Shadow) {
        return c;
    }
    if (image.Sprite == Theme::Art::Card) {
        return Color{c.r * Colors::Card.r, c.g * Colors::Card.g, c.b * Colors::Card.b, c.a};
    }
    if (image.Sprite == Theme::Art::Felt) {
        return Color{Colors::Felt.r, Colors::Felt.g, Colors::Felt.b, c.a};
    }
    return std::nullopt;
}

Color Over(Color below, Color above) {
    const float a = above.a;
    return {below.r * (1 - a) + above.r * a, below.g * (1 - a) + above.g * a,
            below.b * (1 - a) + above.b * a, 1.0f};
}

/// The laid-out match: the real scene on a canvas of the test's height, past its first frames.
class MatchLayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        H.emplace(Testing::PhoneWith(4096));
        H->GetEngine().SetCanvasSize({1080.0f, GetParam().Height});
        Store.Store().PlayerData().TutorialCompleted = true;
        Store.Store().GameData().PlayModeType = GetParam().Mode;
        Store.Store().GameData().GameYatzyType = GetParam().Variant;
        Store.Store().GameData().Score = 240;
        Ctx.emplace(H->GetWorld(), &Store.Store());
        H->GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H->GetWorld().RegisterScene("2_Game",
                                    [this](Engine::World& w) { App::BuildGameScene(w, *Ctx); });
        H->LoadScene("2_Game");
        H->Advance(0.5f, 0.125f);
    }

    ScoreTable& Shown() {
        for (ScoreTable* t : H->GetWorld().FindObjectsOfType<ScoreTable>(false)) {
            if (t->Type() == GetParam().Variant) {
                return *t;
            }
        }
        ADD_FAILURE() << "no table of the match's variant is shown";
        return *H->GetWorld().FindObjectOfType<ScoreTable>();
    }
    Rect RectOf(const GameObject& object) const {
        return object.GetComponent<UI::RectTransform>()->CanvasRect();
    }
    Rect RectOf(const std::string& path) const { return RectOf(*H->Find(path)); }
    /// The size a text is drawn at, in canvas units.
    static float DrawnSize(const UI::Text& text) {
        const auto* rect = text.GetGameObject().GetComponent<UI::RectTransform>();
        const float box = rect->SizeDelta.y;
        return box > 0.0f ? text.FontSize * rect->CanvasRect().Size.y / box : text.FontSize;
    }

    /// Every shown graphic under `root`, in the order they are drawn.
    static void Collect(GameObject& root, std::vector<UI::Graphic*>& out) {
        if (!root.ActiveSelf()) {
            return;
        }
        if (auto* g = root.GetComponent<UI::Graphic>()) {
            out.push_back(g);
        }
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            Collect(root.GetChild(i), out);
        }
    }

    /// The contrast of each shown text of the sheet and the panel against what is drawn under
    /// its middle; a text over a picture of unknown colour is left out.
    struct Reading {
        std::string Text;
        double Contrast;
        float Size;
    };
    std::vector<Reading> Readings() {
        std::vector<UI::Graphic*> drawn;
        Collect(*H->Find("Canvas"), drawn);
        std::vector<Reading> out;
        for (size_t i = 0; i < drawn.size(); ++i) {
            auto* text = dynamic_cast<UI::Text*>(drawn[i]);
            if (text == nullptr || text->Plain().empty()) {
                continue;
            }
            const std::string path = text->GetGameObject().Path();
            if (path.find("TableArea") == std::string::npos &&
                path.find("Score/") == std::string::npos) {
                continue;
            }
            const Engine::Vec2 centre = RectOf(text->GetGameObject()).Center();
            std::optional<Color> ground = Color{0, 0, 0, 1};
            for (size_t j = 0; j < i && ground; ++j) {
                auto* image = dynamic_cast<UI::Image*>(drawn[j]);
                if (image == nullptr || !RectOf(image->GetGameObject()).Contains(centre)) {
                    continue;
                }
                const std::optional<Color> paint = Paint(*image);
                ground = paint ? std::optional(Over(*ground, *paint)) : std::nullopt;
            }
            if (!ground) {
                continue;
            }
            out.push_back({path + " \"" + text->Plain() + "\"",
                           Theme::ContrastRatio(Over(*ground, text->Color), *ground),
                           DrawnSize(*text)});
        }
        return out;
    }

    Testing::LiveStore Store;
    std::optional<Engine::Harness> H;
    std::optional<Testing::TestContext> Ctx;
};

TEST_P(MatchLayoutTest, TheSheetSpansTheWidthWithRowsOfEightyAndItsTextsAtTheirSizes) {
    ScoreTable& table = Shown();
    const Rect card = RectOf(table.GetGameObject());
    EXPECT_GE(card.Size.x, 1000.0f);
    std::vector<GameObject*> rows;
    for (ScoreCard* c : table.ScoreCards) {
        rows.push_back(&c->GetGameObject());
    }
    rows.push_back(&table.UpperBonusCard->GetGameObject());
    for (GameObject* row : rows) {
        const Rect r = RectOf(*row);
        EXPECT_GE(r.Size.y, 79.99f) << row->Name();
        EXPECT_GE(r.Size.x, 1000.0f) << row->Name() << ": the whole width takes the tap";
        EXPECT_GE(DrawnSize(*row->Find("Label")->GetComponent<UI::Text>()), 52.0f - 1e-3f)
            << row->Name();
    }
    // The rows take what the screen gives, up to where they would look sparse.
    EXPECT_LE(table.RowHeight(), 120.0f);
    // Texts: captions at least 40, the totals 72.
    for (const Reading& r : Readings()) {
        EXPECT_GE(r.Size, 40.0f - 1e-3f) << r.Text;
    }
    const std::string panel = GetParam().Mode == Save::PlayMode::Solo ? "Canvas/Hud/SoloScore/"
                                                                      : "Canvas/Hud/MultiScore/";
    EXPECT_GE(DrawnSize(*H->Find(panel + "PlayerScore")->GetComponent<UI::Text>()), 72.0f);
}

TEST_P(MatchLayoutTest, TheBandsKeepApart) {
    const float top = GetParam().Height;
    const Rect card = RectOf(Shown().GetGameObject());
    const std::string panel =
        GetParam().Mode == Save::PlayMode::Solo ? "Canvas/Hud/SoloScore" : "Canvas/Hud/MultiScore";
    // The top bar and the score panel share one band of about 200 units.
    for (const std::string& path :
         {panel, std::string("Canvas/Hud/LeaveButton"), std::string("Canvas/Hud/HelpButton")}) {
        const Rect r = RectOf(path);
        EXPECT_GE(r.Position.y, top - 200.0f) << path;
        EXPECT_GE(r.Position.y, card.Position.y + card.Size.y) << path << " over the sheet";
        EXPECT_GE(r.Size.x, 130.0f) << path;
        EXPECT_GE(r.Size.y, 130.0f) << path;
    }
    // The dice, a held one lifted with its light, and the roll button below the sheet, in the
    // bottom band.
    const Rect roll = RectOf("Canvas/Hud/RollButton");
    EXPECT_LE(roll.Position.y + roll.Size.y, card.Position.y);
    EXPECT_GE(roll.Size.y, 130.0f);
    for (int i = 0; i < 5; ++i) {
        const std::string die = "Canvas/PlayerDice/PlayerCup/Die" + std::to_string(i);
        const Rect slot = RectOf(die);
        const Rect light = RectOf(die + "/Light");
        const float lift = 28.0f * slot.Size.y / 170.0f;
        EXPECT_LE(std::max(slot.Position.y + slot.Size.y, light.Position.y + light.Size.y) + lift,
                  card.Position.y + 0.5f)
            << die << " would touch the sheet when held";
        EXPECT_GE(slot.Position.y, roll.Position.y + roll.Size.y) << die;
        EXPECT_GE(slot.Size.x, 130.0f) << die;
        EXPECT_GE(slot.Position.x, 0.0f);
        EXPECT_LE(slot.Position.x + slot.Size.x, 1080.0f);
    }
    // Both sides' dice rest in the same place.
    EXPECT_EQ(RectOf("Canvas/PlayerDice/PlayerCup").Center(),
              RectOf("Canvas/OpponentDice/OpponentCup").Center());
}

TEST_P(MatchLayoutTest, EveryTextReadsOnWhatIsBehindIt_TheFlashOfALandingScoreIncluded) {
    ScoreTable& table = Shown();
    const bool versus = GetParam().Mode == Save::PlayMode::Multi;
    table.SetScoresActive(0, true);
    table.RecordScore(0, ScoreCategory::Chance, 23);
    table.SetUpperTotal(0, 63, 50);
    if (versus) {
        table.RecordScore(1, ScoreCategory::Fives, 25);
        table.ShowLastMoveIndicator(ScoreCategory::Fives);
    }
    // Through the flash (0.3 s in, 1 s out) and the bonus's moment, and after.
    for (float t : {0.0f, 0.15f, 0.3f, 0.45f, 0.7f, 1.0f, 1.5f}) {
        H->Advance(t == 0.0f ? 0.0f : 0.15f, 0.05f);
        const std::vector<Reading> readings = Readings();
        // The rows' names, the header, the figures and the panel's texts were all measured.
        ASSERT_GT(readings.size(), 20u);
        for (const Reading& r : readings) {
            EXPECT_GE(r.Contrast, r.Size >= 72.0f ? 3.0 : 4.5) << r.Text << " at " << t << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchLayoutTest,
                         ::testing::Values(Screen{1920, Save::PlayMode::Solo, YatzyType::Yatzy},
                                           Screen{1920, Save::PlayMode::Multi, YatzyType::Yatzy},
                                           Screen{1920, Save::PlayMode::Solo, YatzyType::Yahtzee},
                                           Screen{1920, Save::PlayMode::Multi, YatzyType::Yahtzee},
                                           Screen{2400, Save::PlayMode::Multi, YatzyType::Yatzy},
                                           Screen{2400, Save::PlayMode::Solo, YatzyType::Yahtzee},
                                           Screen{2520, Save::PlayMode::Multi, YatzyType::Yahtzee}),
                         Name);

}  // namespace
}  // namespace Tesk::App

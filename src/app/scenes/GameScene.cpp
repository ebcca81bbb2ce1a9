#include <algorithm>
#include <memory>

#include "app/match/CupView.h"
#include "app/match/GameController.h"
#include "app/match/MatchHud.h"
#include "app/match/MatchViews.h"
#include "app/match/ScoreTable.h"
#include "app/match/WinLosePanel.h"
#include "app/match/YatzyCelebration.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/DeveloperOptions.h"
#include "app/teach/TutorialController.h"
#include "app/ui/Theme.h"
#include "core/dice/DiceRoller.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;

/// Rewarded advertisements when the run has no ads controller (a scene built on its own).
class NoAds final : public IRewardedAds {
public:
    bool IsRewardedLoaded() const override { return false; }
    void ShowRewarded(std::function<void()> /*callback*/) override {}
};

/// The HUD as the match drives it, plus one rule of the scene's own: the opponent's dice are
/// shown over the table during its turn only, so the player's turn keeps the whole table.
class TurnAwareHud final : public IMatchHud {
public:
    TurnAwareHud(MatchHud& hud, CupView& opponentCup) : _hud(hud), _opponentCup(opponentCup) {}
    bool Solo = false;

    void SetPlayerTurn(int side) override {
        _hud.SetPlayerTurn(side);
        if (!Solo) {
            _opponentCup.SetCupShown(side == 1);
        }
    }
    void SetRollButton(int32_t roll, float time) override { _hud.SetRollButton(roll, time); }
    void CancelButtonInvoke() override { _hud.CancelButtonInvoke(); }
    void SetWatchEarn(bool b) override { _hud.SetWatchEarn(b); }
    void HideRollButton() override { _hud.HideRollButton(); }
    void SetScoreText(int side, int32_t total) override { _hud.SetScoreText(side, total); }
    void SetYatzyBonusText(int side, int32_t bonus) override {
        _hud.SetYatzyBonusText(side, bonus);
    }
    void StartRollButtonAnimation() override { _hud.StartRollButtonAnimation(); }

private:
    MatchHud& _hud;
    CupView& _opponentCup;
};

/// Owns what the match's views and controller share for the scene's life, and keeps the
/// layout fitted to the canvas: the table between the score panels and the player's dice.
class MatchRig : public Engine::Component {
public:
    struct Layout {
        GameObject* TableArea = nullptr;
        GameObject* PlayerCupArea = nullptr;
        GameObject* OpponentCupArea = nullptr;
    };

    DiceRoller Roller;
    TutorialController* Tutorial = nullptr;
    NoAds LocalAds;
    std::unique_ptr<SteeredRolls> Rolls;
    std::unique_ptr<MatchDiceViews> Bodies;
    std::unique_ptr<TurnAwareHud> Hud;
    Layout Areas;
    GameController* Controller = nullptr;
    UI::Button* RollButton = nullptr;
    CupView* PlayerCup = nullptr;

    explicit MatchRig(Random& random) : Roller(random) {}

protected:
    // The keyboard plays as the fingers do: Space or Return presses the roll button, 1 to 5
    // tap the player's dice in cup order (the same rules decide whether they count). While
    // the lesson runs, keys reach only what it lights, and count as its presses.
    void Update() override {
        const Engine::Input& input = GetEngine().GetInput();
        if (RollButton != nullptr &&
            (input.GetKeyDown(Engine::KeyCode::Space) ||
             input.GetKeyDown(Engine::KeyCode::Return)) &&
            (Tutorial == nullptr || Tutorial->TakesPress(*RollButton))) {
            RollButton->Press();
        }
        if (PlayerCup == nullptr || !PlayerCup->IsActiveAndEnabled() || Controller == nullptr) {
            return;
        }
        const bool scripted = Tutorial != nullptr && Tutorial->IsRunning();
        for (int32_t i = 0; i < 5; ++i) {
            const auto key =
                static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + i);
            if (!input.GetKeyDown(key)) {
                continue;
            }
            if (!scripted) {
                Controller->PlayerCup.OnDiceUIClicked(i);
            } else if (UI::Button* die = DieButton(i);
                       die != nullptr && Tutorial->TakesPress(*die)) {
                die->Press();
            }
        }
    }
    void LateUpdate() override { Fit(); }
    void Start() override { Fit(); }

private:
    UI::Button* DieButton(int32_t index) const {
        Engine::GameObject* slot = PlayerCup->GetGameObject().Find("Die" + std::to_string(index));
        return slot != nullptr ? slot->GetComponent<UI::Button>() : nullptr;
    }

    // The canvas is 1080 wide and 1920 or more high: the score panels take the top, the roll
    // button and the player's dice the bottom, and the table is as large as the rest allows.
    void Fit() {
        const Vec2 canvas = GetEngine().CanvasSize();
        constexpr float kTop = 470.0f;
        constexpr float kBottom = 550.0f;
        constexpr float kTableHeight = 1480.0f;
        constexpr float kTableWidth = 1000.0f;
        const float band = canvas.y - kTop - kBottom;
        const float scale = std::min({1.0f, band / kTableHeight, 1060.0f / kTableWidth});
        if (auto* rect = Areas.TableArea->GetComponent<UI::RectTransform>()) {
            rect->AnchoredPosition = {0.0f, kBottom + band * 0.5f};
        }
        Areas.TableArea->GetTransform().LocalScale = Engine::Vec3(scale, scale, 1.0f);
        if (auto* rect = Areas.OpponentCupArea->GetComponent<UI::RectTransform>()) {
            rect->AnchoredPosition = {0.0f, kBottom + band * 0.6f};
        }
    }
};

GameObject& Area(Engine::World& world, GameObject& canvas, const char* name, float y) {
    GameObject& area = SceneKit::MakeElement(world, canvas, name, {0, 0}, {1080, 10});
    auto& rect = *area.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 0.0f};
    rect.AnchoredPosition = {0.0f, y};
    return area;
}

}  // namespace

void BuildGameScene(Engine::World& world) {
    using namespace SceneKit;
    MakeEventSystem(world);
    GameObject& canvas = MakeCanvas(world);
    AddImage(MakeStretched(world, canvas, "Background"), Theme::Art::Felt).RaycastTarget = false;

    auto& rig =
        world.CreateObject("MatchRig").AddComponent<MatchRig>(world.GetEngine().GetRandom());
    // The lesson comes first: the match's views ask it whether this is the tutorial's match.
    rig.Tutorial = &BuildTutorial(world, canvas, rig.Roller);
    rig.Rolls = std::make_unique<SteeredRolls>(rig.Roller, *rig.Tutorial);
    // Back to front: the table, the player's dice, the opponent's dice over the table in its
    // turn, then the HUD, whose panels and questions draw on layers of their own.
    rig.Areas.TableArea = &Area(world, canvas, "TableArea", 1200.0f);
    ScoreTable& yatzy = BuildScoreTable(world, *rig.Areas.TableArea, YatzyType::Yatzy);
    ScoreTable& yahtzee = BuildScoreTable(world, *rig.Areas.TableArea, YatzyType::Yahtzee);
    rig.Areas.PlayerCupArea = &Area(world, canvas, "PlayerDice", 420.0f);
    rig.Areas.PlayerCupArea->GetTransform().LocalScale = Engine::Vec3(0.88f, 0.88f, 1.0f);
    CupView& playerCup = BuildCup(world, *rig.Areas.PlayerCupArea, 0);
    rig.Areas.OpponentCupArea = &Area(world, canvas, "OpponentDice", 1200.0f);
    rig.Areas.OpponentCupArea->GetTransform().LocalScale = Engine::Vec3(0.88f, 0.88f, 1.0f);
    CupView& opponentCup = BuildCup(world, *rig.Areas.OpponentCupArea, 1);
    // A dark card under the opponent's dice, shown and hidden with them.
    GameObject& backing = MakeElement(world, opponentCup.GetGameObject(), "Backing", {0, 0},
                                      CupView::kSize + Vec2(40.0f));
    AddFrame(backing, Theme::Art::Card, Theme::Art::CardBorder, Theme::Colors::Shade)
        .RaycastTarget = false;
    backing.SetAsFirstSibling();

    WinLosePanel& solo = BuildWinLosePanel(world, canvas, Save::PlayMode::Solo, *rig.Tutorial);
    WinLosePanel& multi = BuildWinLosePanel(world, canvas, Save::PlayMode::Multi, *rig.Tutorial);
    MatchHud& hud = BuildMatchHud(world, canvas, *rig.Tutorial, solo, multi);
    YatzyCelebration& celebration = BuildYatzyCelebration(world, canvas);

    rig.Bodies = std::make_unique<MatchDiceViews>(playerCup, opponentCup);
    rig.Hud = std::make_unique<TurnAwareHud>(hud, opponentCup);
    IRewardedAds* ads = AdsController::Instance();
    GameController::Views views{
        playerCup, opponentCup, *rig.Bodies, *rig.Hud,      yatzy,
        yahtzee,   celebration, hud,         *rig.Tutorial, ads != nullptr ? *ads : rig.LocalAds,
        *rig.Rolls};
    GameController& controller =
        world.CreateObject("GameController")
            .AddComponent<GameController>(views, MatchSettings{1.0f, DeveloperOptions::Keys});
    rig.Controller = &controller;
    rig.RollButton = hud.GetParts().RollButton;
    rig.PlayerCup = &playerCup;
    WireTutorial(*rig.Tutorial,
                 hud.GetParts().LeaveButton != nullptr
                     ? &hud.GetParts().LeaveButton->GetGameObject()
                     : nullptr,
                 playerCup.GetGameObject());
    playerCup.Bind(controller.PlayerCup, controller.Lifetime());
    opponentCup.Bind(controller.OpponentCup, controller.Lifetime());
    hud.GetParts().RollButton->OnClick.AddListener(controller,
                                                   [&controller] { controller.RollPlayer(); });
    TurnAwareHud* turns = rig.Hud.get();
    hud.SetTableSolo = [&controller, turns](float scale) {
        turns->Solo = true;
        controller.SetTableSolo(scale);
    };
}

}  // namespace Tesk::App

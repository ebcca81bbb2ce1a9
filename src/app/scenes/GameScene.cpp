#include <algorithm>
#include <array>
#include <memory>

#include "app/match/CoachTables.h"
#include "app/match/CupView.h"
#include "app/match/GameController.h"
#include "app/match/Hints.h"
#include "app/match/MatchCoach.h"
#include "app/match/MatchHud.h"
#include "app/match/MatchKeeper.h"
#include "app/match/MatchViews.h"
#include "app/match/OpponentChat.h"
#include "app/match/ScoreTable.h"
#include "app/match/WinLosePanel.h"
#include "app/match/YatzyCelebration.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/DeveloperOptions.h"
#include "app/teach/InfoController.h"
#include "app/teach/RulesScreen.h"
#include "app/teach/TutorialController.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/dice/DiceRoller.h"
#include "core/match/SavedMatch.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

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
/// shown during its turn only, where the player's own dice rest, so neither side's dice ever
/// cover the table's previews.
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
        /// The coach's badge, right of the dice; none without the coach.
        GameObject* CoachArea = nullptr;
    };

    /// The match's own random sources, seeded from the run's: their states are kept with the
    /// match, so a resumed match rolls and waits as it would have.
    Random MatchRandom;
    Random DelayRandom;
    DiceRoller Roller;
    std::unique_ptr<StoreMatchRecorder> Recorder;
    /// The match picked up from the last run, when it is one.
    std::shared_ptr<const SavedMatch> Resume;
    TutorialController* Tutorial = nullptr;
    NoAds LocalAds;
    std::unique_ptr<SteeredRolls> Rolls;
    std::unique_ptr<MatchDiceViews> Bodies;
    std::unique_ptr<TurnAwareHud> Hud;
    std::unique_ptr<MatchHintViews> HintViews;
    Layout Areas;
    GameController* Controller = nullptr;
    UI::Button* RollButton = nullptr;
    CupView* PlayerCup = nullptr;
    std::array<ScoreTable*, 2> Tables{};
    /// The keyboard's focus ring, moved onto the focused row.
    GameObject* FocusRing = nullptr;

    explicit MatchRig(Random& random)
        : MatchRandom(random.NextU64()), DelayRandom(random.NextU64()), Roller(MatchRandom) {}

protected:
    // The keyboard plays as the fingers do: Space presses the roll button, 1 to 5 tap the
    // player's dice in cup order (the same rules decide whether they count), the arrows move
    // a focus ring over the categories the player may record now and Return records the
    // focused one (with no ring shown, Return rolls). While the lesson runs, keys reach only
    // what it lights, and count as its presses.
    void Update() override {
        const Engine::Input& input = GetEngine().GetInput();
        const bool lesson = Tutorial != nullptr && Tutorial->IsRunning();
        const bool up = input.GetKeyDown(Engine::KeyCode::UpArrow) ||
                        input.GetKeyDown(Engine::KeyCode::LeftArrow);
        const bool down = input.GetKeyDown(Engine::KeyCode::DownArrow) ||
                          input.GetKeyDown(Engine::KeyCode::RightArrow);
        if ((up || down) && !lesson) {
            MoveFocus(down ? 1 : -1);
        }
        const bool enter = input.GetKeyDown(Engine::KeyCode::Return);
        if (ScoreCard* focused = FocusedCard(); enter && focused != nullptr && !lesson) {
            HideFocus();
            focused->OnScoreClicked();
        } else if (RollButton != nullptr && (enter || input.GetKeyDown(Engine::KeyCode::Space)) &&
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
    void LateUpdate() override {
        Fit();
        if (FocusedCard() == nullptr) {
            HideFocus();  // recorded by a finger, or the turn is over
        }
    }
    void Start() override { Fit(); }

private:
    const ScoreTable* MatchTable() const {
        for (const ScoreTable* table : Tables) {
            if (table != nullptr && Controller != nullptr &&
                table->Type() == Controller->Variant()) {
                return table;
            }
        }
        return nullptr;
    }

    // The focused row while the player may still record it, else none.
    ScoreCard* FocusedCard() const {
        const ScoreTable* table = MatchTable();
        if (table == nullptr || _focus < 0 ||
            _focus >= static_cast<int>(table->ScoreCards.size())) {
            return nullptr;
        }
        ScoreCard* card = table->ScoreCards[static_cast<size_t>(_focus)];
        return Controller->MayChoose(card->Category) ? card : nullptr;
    }

    // Steps to the next row the player may record, wrapping round; none when there is none.
    void MoveFocus(int step) {
        const ScoreTable* table = MatchTable();
        if (table == nullptr || FocusRing == nullptr) {
            return;
        }
        const int count = static_cast<int>(table->ScoreCards.size());
        int index = _focus < 0 ? (step > 0 ? -1 : count) : _focus;
        for (int tries = 0; tries < count; ++tries) {
            index = (index + step + count) % count;
            ScoreCard* card = table->ScoreCards[static_cast<size_t>(index)];
            if (Controller->MayChoose(card->Category)) {
                _focus = index;
                FocusRing->SetParent(&card->GetGameObject());
                FocusRing->SetAsLastSibling();
                FocusRing->SetActive(true);
                return;
            }
        }
        HideFocus();
    }

    void HideFocus() {
        _focus = -1;
        if (FocusRing != nullptr && FocusRing->ActiveSelf()) {
            FocusRing->SetActive(false);
        }
    }

    UI::Button* DieButton(int32_t index) const {
        Engine::GameObject* slot = PlayerCup->GetGameObject().Find("Die" + std::to_string(index));
        return slot != nullptr ? slot->GetComponent<UI::Button>() : nullptr;
    }

    int _focus = -1;

    // The canvas is 1080 wide and 1920 to 2520 high. The top band holds the corner buttons and
    // the score panel, the bottom band the roll button with the dice above it, and the sheet
    // takes everything between at the full width: its rows grow with the screen (to a point
    // where they would look sparse), and so do the dice.
    void Fit() {
        const Vec2 canvas = GetEngine().CanvasSize();
        if (canvas == _fitted) {
            return;
        }
        _fitted = canvas;
        const bool coach = Areas.CoachArea != nullptr;
        const Bands bands = BandsFor(canvas.y, coach);
        for (GameObject* area : {Areas.PlayerCupArea, Areas.OpponentCupArea}) {
            if (auto* rect = area->GetComponent<UI::RectTransform>()) {
                rect->AnchoredPosition = {coach ? -kCoachShift : 0.0f, bands.CupCentre};
            }
            area->GetTransform().LocalScale = Engine::Vec3(bands.CupScale, bands.CupScale, 1.0f);
        }
        if (coach) {
            if (auto* rect = Areas.CoachArea->GetComponent<UI::RectTransform>()) {
                rect->AnchoredPosition = {kCoachX, bands.CupCentre};
            }
        }
        const float room = bands.SheetTop - bands.SheetBottom;
        float tallest = 0.0f;
        for (ScoreTable* table : Tables) {
            if (table != nullptr) {
                table->Layout(RowHeightFor(*table, room));
                tallest =
                    std::max(tallest, ScoreTable::HeightFor(table->Type(), table->RowHeight()));
            }
        }
        // Only a canvas shorter than any phone's would need the sheet smaller than its rows.
        const float scale = tallest > room ? room / tallest : 1.0f;
        if (auto* rect = Areas.TableArea->GetComponent<UI::RectTransform>()) {
            rect->AnchoredPosition = {0.0f, (bands.SheetTop + bands.SheetBottom) * 0.5f};
        }
        Areas.TableArea->GetTransform().LocalScale = Engine::Vec3(scale, scale, 1.0f);
    }

    static float RowHeightFor(const ScoreTable& table, float room) {
        const float fixed = ScoreTable::HeightFor(table.Type(), 0.0f);
        const float rows = (ScoreTable::HeightFor(table.Type(), 1.0f) - fixed);
        return std::clamp((room - fixed) / rows, ScoreTable::kMinRowHeight, kMaxRowHeight);
    }

    Vec2 _fitted{0.0f, 0.0f};

public:
    /// Past this a row looks sparse; the rest of a very tall screen goes to the dice and gaps.
    static constexpr float kMaxRowHeight = 120.0f;
    /// With the coach, the dice step left and keep their phone size, so its badge has the
    /// felt right of them to itself (25 units clear of the last die and of the edge).
    static constexpr float kCoachShift = 50.0f;
    static constexpr float kCoachX = 448.0f;

    /// The match's bands on a canvas `height` high, in canvas units from its bottom.
    struct Bands {
        float CupCentre;
        float CupScale;
        float SheetBottom;
        float SheetTop;
    };
    static Bands BandsFor(float height, bool coach = false) {
        constexpr float kTopBand = 192.0f;
        // The roll button's row: its margin and height.
        constexpr float kRollRow = 10.0f + 140.0f;
        // A cup's dice span this much of its height, a held one lifted with its lock light.
        constexpr float kDiceSpan = 226.0f;
        const float extra = std::clamp(height - 1920.0f, 0.0f, 480.0f);
        Bands bands{};
        bands.CupScale = coach ? 0.8f : 0.8f + 0.15f * extra / 480.0f;
        const float cupBottom = kRollRow + 10.0f;
        const float span = kDiceSpan * bands.CupScale;
        bands.CupCentre = cupBottom + span * 0.5f;
        bands.SheetBottom = cupBottom + span + 8.0f;
        bands.SheetTop = height - kTopBand;
        return bands;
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

namespace {

/// The match scene's parts, as its stages build them.
struct MatchParts {
    ScoreTable* Yatzy = nullptr;
    ScoreTable* Yahtzee = nullptr;
    CupView* PlayerCup = nullptr;
    CupView* OpponentCup = nullptr;
    MatchHud* Hud = nullptr;
    YatzyCelebration* Celebration = nullptr;
    ChatPanel* Chat = nullptr;
};

// Back to front: the table, the player's dice, the opponent's dice in their place in its
// turn. `MatchRig::Fit` places them.
void BuildTableAndDice(Engine::World& world, GameObject& canvas, MatchRig& rig, AppContext& context,
                       MatchParts& parts) {
    using namespace SceneKit;
    rig.Areas.TableArea = &Area(world, canvas, "TableArea", 1200.0f);
    parts.Yatzy = &BuildScoreTable(world, *rig.Areas.TableArea, YatzyType::Yatzy, context.Store);
    parts.Yahtzee =
        &BuildScoreTable(world, *rig.Areas.TableArea, YatzyType::Yahtzee, context.Store);
    // Both sides' dice rest on the bare felt in the same place: the score panel says whose
    // turn it is.
    rig.Areas.PlayerCupArea = &Area(world, canvas, "PlayerDice", 300.0f);
    parts.PlayerCup = &BuildCup(world, *rig.Areas.PlayerCupArea, 0);
    rig.Areas.OpponentCupArea = &Area(world, canvas, "OpponentDice", 300.0f);
    parts.OpponentCup = &BuildCup(world, *rig.Areas.OpponentCupArea, 1);
}

// Then the HUD, whose panels and questions draw on layers of their own, and what opens over
// the match.
void BuildPanels(Engine::World& world, GameObject& canvas, MatchRig& rig, AppContext& context,
                 OverlayStack& overlays, MatchParts& parts) {
    WinLosePanel& solo =
        BuildWinLosePanel(world, canvas, Save::PlayMode::Solo, *rig.Tutorial, context);
    WinLosePanel& multi =
        BuildWinLosePanel(world, canvas, Save::PlayMode::Multi, *rig.Tutorial, context);
    MatchHud& hud = BuildMatchHud(world, canvas, *rig.Tutorial, solo, multi, context);
    parts.Hud = &hud;
    parts.Celebration = &BuildYatzyCelebration(world, canvas, context.Store);
    parts.Chat = &BuildChatPanel(world, canvas, context.Events);
    App::BuildCategoryInfo(world, canvas, context.Store);
    App::RulesScreen& rules = App::BuildRulesScreen(world, canvas, context.Store);
    auto& rulesLayer = rules.GetGameObject().AddComponent<UI::Canvas>();
    rulesLayer.OverrideSorting = true;
    rulesLayer.SortingOrder = MatchHud::kPanelLayer;
    if (UI::Button* help = hud.GetParts().HelpButton) {
        help->OnClick.AddListener(rules, [&rules] { rules.OpenRulesScreen(); });
    }
    overlays.Fallback = [&hud] { hud.BackWithNothingOpen(); };
}

GameController& BuildController(Engine::World& world, MatchRig& rig, AppContext& context,
                                const MatchParts& parts) {
    rig.Bodies = std::make_unique<MatchDiceViews>(*parts.PlayerCup, *parts.OpponentCup);
    rig.Hud = std::make_unique<TurnAwareHud>(*parts.Hud, *parts.OpponentCup);
    IRewardedAds* ads = AdsController::Instance();
    GameController::Views views{.PlayerDice = *parts.PlayerCup,
                                .OpponentDice = *parts.OpponentCup,
                                .Bodies = *rig.Bodies,
                                .Hud = *rig.Hud,
                                .YatzyTable = *parts.Yatzy,
                                .YahtzeeTable = *parts.Yahtzee,
                                .Celebration = *parts.Celebration,
                                .EndPanel = *parts.Hud,
                                .Tutorial = *rig.Tutorial,
                                .Ads = ads != nullptr ? *ads : rig.LocalAds,
                                .Rolls = *rig.Rolls};
    MatchSettings settings{.DeveloperKeys = DeveloperOptions::Keys,
                           .Delays = &rig.DelayRandom,
                           .Events = context.Events,
                           .Rolls = &rig.MatchRandom};
    if (context.Store != nullptr) {
        rig.Recorder = std::make_unique<StoreMatchRecorder>(*context.Store);
        settings.Recorder = rig.Recorder.get();
    }
    rig.Resume = std::move(context.ResumeMatch);
    settings.Resume = rig.Resume.get();
    if (rig.Resume != nullptr && rig.Resume->Tutorial) {
        rig.Tutorial->PickUpAt(*rig.Resume->Tutorial);
    }
    // A match kept at its stake only meets its opponent as it begins.
    parts.Hud->KeepsOpponent = rig.Resume != nullptr && rig.Resume->Begun;
    GameController& controller = world.CreateObject("GameController")
                                     .AddComponent<GameController>(views, settings, context.Store);
    rig.Controller = &controller;
    rig.Tables = {parts.Yatzy, parts.Yahtzee};
    return controller;
}

// The coach's badge beside the dice, when its switch is on, and its line on the end panels.
void BuildCoach(Engine::World& world, GameObject& canvas, MatchRig& rig, AppContext& context,
                const MatchParts& parts, GameController& controller) {
    if (context.Coach == nullptr || !CoachTables::IsOn(context.Store) ||
        rig.Tutorial->IsTutorial()) {
        return;
    }
    GameObject& area = Area(world, canvas, "Coach", 300.0f);
    rig.Areas.CoachArea = &area;
    std::array<GameObject*, 2> panels{canvas.Find("WinLoseSolo"), canvas.Find("WinLoseMulti")};
    BuildMatchCoach(world, area, controller, context.Coach, context.Store, *rig.Tutorial,
                    {parts.Yatzy, parts.Yahtzee}, panels);
}

// The keys' focus ring, the lesson's hold on the match, and the buttons and hints.
void WireMatch(Engine::World& world, MatchRig& rig, AppContext& context, const MatchParts& parts,
               GameController& controller) {
    using namespace SceneKit;
    MatchHud& hud = *parts.Hud;
    GameObject& ring = MakeStretched(world, *rig.Areas.TableArea, "KeyFocus");
    AddFrame(ring, Theme::Art::Focus, Theme::Art::FocusBorder, Theme::Colors::Player)
        .RaycastTarget = false;
    ring.SetActive(false);
    rig.FocusRing = &ring;
    rig.RollButton = hud.GetParts().RollButton;
    rig.PlayerCup = parts.PlayerCup;
    WireTutorial(*rig.Tutorial,
                 hud.GetParts().LeaveButton != nullptr
                     ? &hud.GetParts().LeaveButton->GetGameObject()
                     : nullptr,
                 parts.PlayerCup->GetGameObject());
    parts.PlayerCup->Bind(controller.PlayerCup, controller.Lifetime());
    parts.OpponentCup->Bind(controller.OpponentCup, controller.Lifetime());
    hud.GetParts().RollButton->OnClick.AddListener(controller,
                                                   [&controller] { controller.RollPlayer(); });
    rig.HintViews = std::make_unique<MatchHintViews>(controller, *parts.Yatzy, *parts.Yahtzee, hud);
    world.CreateObject("HintController")
        .AddComponent<HintController>(controller, *rig.HintViews, *rig.Tutorial, context.Store);
    ChatPanel& chat = *parts.Chat;
    hud.GetParts().ChatButton->OnClick.AddListener(chat, [&chat] { chat.Show(); });
    TurnAwareHud* turns = rig.Hud.get();
    hud.SetTableSolo = [&controller, turns] {
        turns->Solo = true;
        controller.SetTableSolo();
    };
    hud.Forfeit = [&controller] { controller.Forfeit(); };
    rig.Tutorial->StepBegun = [&controller] { controller.KeepLessonStep(); };
    rig.Tutorial->Leaving = [&controller] { controller.Forfeit(); };
}

}  // namespace

void BuildGameScene(Engine::World& world, AppContext& context) {
    using namespace SceneKit;
    MakeEventSystem(world);
    GameObject& canvas = MakeCanvas(world);
    AddImage(MakeStretched(world, canvas, "Background"), Theme::Art::Felt).RaycastTarget = false;
    // The match's panels draw on layers of their own, which keep their order.
    auto& overlays = canvas.AddComponent<OverlayStack>();
    overlays.Reorders = false;

    auto& rig =
        world.CreateObject("MatchRig").AddComponent<MatchRig>(world.GetEngine().GetRandom());
    // The lesson comes first: the match's views ask it whether this is the tutorial's match.
    rig.Tutorial = &BuildTutorial(world, canvas, rig.Roller, context);
    rig.Rolls = std::make_unique<SteeredRolls>(rig.Roller, *rig.Tutorial, context.Store);
    MatchParts parts;
    BuildTableAndDice(world, canvas, rig, context, parts);
    BuildPanels(world, canvas, rig, context, overlays, parts);
    GameController& controller = BuildController(world, rig, context, parts);
    WireMatch(world, rig, context, parts, controller);
    BuildCoach(world, canvas, rig, context, parts, controller);
}

}  // namespace Tesk::App

#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/match/MatchViews.h"
#include "app/teach/TutorialConfig.h"
#include "app/teach/TutorialShade.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Tesk {
class DiceRoller;
}  // namespace Tesk

namespace Tesk::App {

class TutorialArrow;
class TutorialBubble;
class Popup;

/// The scripted first match: a step interpreter over the script of assets/content/tutorial.json.
/// While it runs, a shade dims the match; each step may speak through the bubble, light up
/// objects (holes in the shade in their own shape, with a bobbing arrow each) and wait for a
/// touch, for three seconds, or for presses of the lit buttons, presetting the next roll. The
/// bubble stands where it covers nothing lit. Midway the play prompt asks whether the player
/// wants to play; from that answer on the tutorial counts as completed. The skip button is
/// there from the first step (asking first, until the prompt is answered), and the rules and
/// the sound switch stay in reach; while the rules or the skip question are up the lesson
/// waits. When the script ends the match plays on with fair dice, still as the tutorial's match.
class TutorialController : public Engine::Component, public ITutorial {
public:
    /// A step ends by itself after this long, unless it waits for presses or the prompt.
    static constexpr float kStepTime = 3.0f;
    /// From a step's end to the next one's start; after a roll, long enough for the dice to land.
    static constexpr float kStepGap = 0.5f;
    static constexpr float kRollGap = 1.2f;
    static constexpr float kFirstStepDelay = 0.5f;
    static constexpr float kPromptDelay = 0.4f;
    /// How far a hole reaches beyond what it lights, canvas units.
    static constexpr float kHolePad = 12.0f;
    /// A die's rounding, as a share of its side.
    static constexpr float kDieCornerShare = 0.2f;

    /// The scene's objects the lesson works with; made by `BuildTutorial`.
    struct Parts {
        TutorialShade* Shade = nullptr;
        /// The layer above the shade where the arrows live.
        Engine::GameObject* TutorialCanvas = nullptr;
        Engine::GameObject* SkipButton = nullptr;
        TutorialBubble* Bubble = nullptr;
        Popup* WannaPlayPopUp = nullptr;
        /// "Skip the lesson?", asked by the skip button until the prompt is answered.
        Popup* SkipPopUp = nullptr;
        Engine::GameObject* LeaveButton = nullptr;
        /// The match's help and sound buttons, kept in reach above the shade.
        std::array<Engine::GameObject*, 2> Tools{};
        /// The rules screen the help button opens; found when the scene starts if not given.
        Engine::GameObject* Rules = nullptr;
        /// The player's five dice, in cup order.
        std::array<Engine::GameObject*, 5> WorldDie{};
    };

    /// `roller` must outlive the controller. `tutorialEnabled` false makes every match ordinary.
    TutorialController(DiceRoller& roller, App::AppContext& context, bool tutorialEnabled = true)
        : _roller(roller), _context(context), _tutorialEnabled(tutorialEnabled) {}

    /// The controller of the current game scene, if any.
    static TutorialController* Instance();

    /// Presses counted in the running step.
    int32_t Clicked = 0;

    Parts& EditParts() { return _parts; }
    /// Uses `config` instead of the shipped script; before the component wakes up.
    void SetConfig(TutorialConfig config) { _config = std::move(config); }

    void SetTutorial() override;
    bool IsTutorial() const override { return _isTutorial; }
    bool LessonRunning() const override { return _running; }
    int32_t LessonStep() const override;

    /// The match is the lesson's picked up again: the script starts at `step` (past its end,
    /// none of it runs), whatever the records say of the lesson. Before the component wakes.
    void PickUpAt(int32_t step) { _pickUpAt = step; }
    /// Each step as it begins, before it does anything: the match keeps itself then.
    std::function<void()> StepBegun;
    /// The lesson is left for the menu (the skip): the match is given up with it.
    std::function<void()> Leaving;

    /// The prompt's answer: completes the tutorial and goes on with the script.
    void CloseWannaPlay();
    /// The skip button: asks first while the prompt is unanswered, else leaves at once.
    void OnSkipClick();
    /// The skip question's "skip": leaves as the skip button does.
    void ConfirmSkip();
    /// The skip question's "keep learning" (and the back key): the lesson goes on.
    void CancelSkip();
    /// Completes the tutorial and goes to the menu.
    void ExitTutorial();
    /// Whether the lesson waits: the rules or the skip question are up. Its step keeps what
    /// is left of its time and takes no touch until they close.
    bool IsPaused() const;
    /// A press of one of the script's buttons while the script runs.
    void OnButtonClick(UI::Button& button);

    /// Whether the script is running (from its set-up until it ends).
    bool IsRunning() const { return _running; }
    /// Whether a press of `button` may reach the match now: always outside the script, and
    /// during it only for a lit button not yet pressed in this step. The keyboard asks, since
    /// its presses do not pass the shade.
    bool TakesPress(const UI::Button& button) const;
    /// Index of the next step to start (one past the running step).
    int32_t ActionIndex() const { return _actionIndex; }
    const TutorialConfig& Config() const { return _config ? *_config : _empty; }
    /// The arrows of the running step (an arrow hides once its object is pressed).
    const std::vector<TutorialArrow*>& Arrows() const { return _arrows; }
    /// What is lit now: the running step's objects and the lifted dice that are shown.
    std::vector<const Engine::GameObject*> Lit() const;
    /// The hole that lights `object`: what it draws, a little beyond, rounded as it is.
    TutorialShade::Cutout CutoutOf(const Engine::GameObject& object) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// Loads and checks the script and finds its objects; false (logged) when the lesson
    /// cannot run.
    bool Prepare();
    void InitializeActions();
    void SetNavigation();
    void StartNextAction();
    void NextAction();
    void EndTutorial();
    void ShowObjects(size_t step);
    void MoveObjectsBack();
    void ShowText(size_t step);
    void SetBubblePosition(size_t step);
    void SetDiceRolls(size_t step);
    void LiftDice(size_t step);
    void MoveAllDieBack();
    void ShowWannaPlay();
    void OpenWannaPlay();
    void CloseBubble();
    void CompleteTutorial();
    bool IsLit(const Engine::GameObject& object) const;
    const TutorialAction* Running() const;
    std::vector<Engine::Rect> LitCutouts() const;
    /// The skip button and the tools, where shown: the bubble leaves them be where it can.
    std::vector<Engine::Rect> Controls() const;
    bool OnControl(Engine::Vec2 point) const;
    void Schedule(void (TutorialController::*method)(), float delay);
    void CancelSchedule();
    void Hold();
    void Resume();
    void KeepControlsInReach();
    void PassPressesToRows(size_t step);
    void Raise(Engine::GameObject* object, int32_t order);
    void LowerRaised();

    DiceRoller& _roller;
    App::AppContext& _context;
    bool _tutorialEnabled;
    bool _isTutorial = false;
    bool _running = false;
    bool _ended = false;
    bool _canNavigate = false;
    std::optional<int32_t> _pickUpAt;
    /// The step begun last, which a lesson picked up again starts from.
    int32_t _keptStep = 0;
    /// Picked up mid-script: the next step's start places the bubble as if the steps before
    /// it had run.
    bool _restoreLastLit = false;
    /// Picked up after the script: the match's top bar comes back once the match has hidden it.
    bool _showBarOnce = false;
    Parts _parts;
    std::optional<TutorialConfig> _config;
    TutorialConfig _empty;
    /// The objects of each step, found in the scene when the lesson is set up.
    std::vector<std::vector<Engine::GameObject*>> _stepObjects;
    std::vector<UI::Button*> _buttons;
    int32_t _actionIndex = 0;
    std::vector<TutorialArrow*> _arrows;
    /// What each arrow points at.
    std::vector<const Engine::GameObject*> _arrowTargets;
    /// Where the objects of the last step that lit any stood.
    std::vector<Engine::Rect> _lastLit;
    /// Groups that let presses inside a lit row fall through to the row itself.
    std::vector<UI::CanvasGroup*> _passThrough;
    /// Layers given to the match's objects that must stand above the shade while it is up.
    std::vector<UI::Canvas*> _raised;
    void (TutorialController::*_pending)() = nullptr;
    double _dueAt = 0.0;
    float _heldFor = 0.0f;
    bool _paused = false;
    std::vector<Engine::GameObject*> _movedObjects;
    std::array<bool, 5> _liftedDie{};
    std::vector<UI::Button*> _disabledButtons;
    std::vector<std::function<void()>> _actionStart;
    std::vector<std::function<void()>> _actionEnd;
};

/// Builds the tutorial's layer under `canvas` (the shade, the arrows' layer, the bubble, the
/// skip button, the skip question and the play prompt, all hidden) and the controller on it.
/// `leaveButton` and the player's dice are the match's. The controller is made before the match's
/// views, which ask it whether the match is the tutorial's.
TutorialController& BuildTutorial(Engine::World& world, Engine::GameObject& canvas,
                                  DiceRoller& roller, App::AppContext& context);
/// Hands the controller the match's objects it lights and shows again (the leave button and,
/// beside it in the top bar, the help and sound buttons); before the scene wakes.
void WireTutorial(TutorialController& tutorial, Engine::GameObject* leaveButton,
                  Engine::GameObject& playerCup);

}  // namespace Tesk::App

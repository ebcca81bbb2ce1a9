#include "app/teach/TutorialController.h"

#include <algorithm>

#include "app/shell/SceneRouter.h"
#include "app/teach/TutorialArrow.h"
#include "app/teach/TutorialBubble.h"
#include "app/teach/TutorialShade.h"
#include "app/ui/Popup.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/dice/DiceRoller.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

TutorialController* s_instance = nullptr;

using Type = TutorialActionType;

/// The tutorial's layer: above the match, below the Yatzy celebration and the panels.
constexpr int32_t kTutorialLayer = 4;
constexpr int32_t kPromptLayer = 10;

std::string StepLabel(const TutorialAction& action, size_t index) {
    return "tutorial.json: Actions[" + std::to_string(index) + "] \"" + action.Name + "\"";
}

void SetPressable(UI::Button& button, bool pressable) {
    Engine::GameObject& object = button.GetGameObject();
    auto* group = object.GetComponent<UI::CanvasGroup>();
    if (group == nullptr) {
        if (pressable) {
            return;
        }
        group = &object.AddComponent<UI::CanvasGroup>();
    }
    group->Interactable = pressable;
}

bool WaitsForPlayer(Type type) {
    return type == Type::ForceClick || type == Type::AskWannaPlay;
}

}  // namespace

TutorialController* TutorialController::Instance() {
    return s_instance;
}

void TutorialController::Awake() {
    s_instance = this;
    Save::SaveGame* store = _context.Store;
    const bool completed = store != nullptr && store->PlayerData().TutorialCompleted;
    _isTutorial = _tutorialEnabled && !completed && Prepare();
    if (_isTutorial && store != nullptr) {
        // The lesson is a solo Yahtzee match for nothing; the record says so before any of the
        // match's views reads it at its own wake-up.
        store->GameData().SetUpTutorial();
    }
}

bool TutorialController::Prepare() {
    if (!_config) {
        const auto text = GetEngine().GetTextResources().Load(kTutorialResource);
        if (!text) {
            Log::Error(
                "tutorial.json: cannot be read; the first match is played without the "
                "lesson");
            return false;
        }
        auto parsed = ParseTutorialConfig(*text);
        if (!parsed) {
            Log::Error(parsed.Error() + "; the first match is played without the lesson");
            return false;
        }
        _config = std::move(parsed).Value();
    }
    // Every object is found now: a step that waited for a button nobody can press would hold
    // the player in the lesson for good.
    _stepObjects.clear();
    _buttons.clear();
    for (size_t i = 0; i < _config->Actions.size(); ++i) {
        const TutorialAction& action = _config->Actions[i];
        std::vector<Engine::GameObject*>& objects = _stepObjects.emplace_back();
        for (const std::string& path : action.Objects) {
            Engine::GameObject* object = GetWorld().Find(path);
            if (object == nullptr) {
                Log::Error(StepLabel(action, i) + ": no object \"" + path +
                           "\" in the scene; the first match is played without the lesson");
                return false;
            }
            objects.push_back(object);
            if (action.Type != Type::ForceClick) {
                continue;
            }
            auto* button = object->GetComponent<UI::Button>();
            if (button == nullptr) {
                Log::Error(StepLabel(action, i) + ": \"" + path +
                           "\" is no button to press; the first match is played without the "
                           "lesson");
                return false;
            }
            if (std::ranges::find(_buttons, button) == _buttons.end()) {
                _buttons.push_back(button);
            }
        }
    }
    return true;
}

void TutorialController::SetTutorial() {
    if (!_isTutorial || _running || _ended) {
        return;
    }
    Save::SaveGame* store = _context.Store;
    if (store != nullptr && !store->PlayerData().TutorialCompleted) {
        store->PlayerData().SetName("Player" +
                                    std::to_string(GetEngine().GetRandom().Range(1, 1000)));
    }
    _running = true;
    if (_parts.Shade != nullptr) {
        _parts.Shade->GetGameObject().SetActive(true);
    }
    _roller.RandomRoll = false;
    InitializeActions();
    SetNavigation();
    Invoke(&TutorialController::StartNextAction, kFirstStepDelay);
}

void TutorialController::InitializeActions() {
    for (UI::Button* button : _buttons) {
        button->OnClick.AddListener(*this, [this, button] {
            if (_running) {
                OnButtonClick(*button);
            }
        });
    }
    const std::vector<TutorialAction>& actions = _config->Actions;
    _actionStart.assign(actions.size(), {});
    _actionEnd.assign(actions.size(), {});
    for (size_t i = 0; i < actions.size(); ++i) {
        const TutorialAction& a = actions[i];
        std::vector<std::function<void()>> start;
        std::vector<std::function<void()>> end;
        if (a.Type == Type::ForceClick && a.IsRoll) {
            start.emplace_back([this, i] { SetDiceRolls(i); });
        }
        if (a.Type == Type::Show || a.Type == Type::ForceClick) {
            start.emplace_back([this, i] { ShowObjects(i); });
            end.emplace_back([this] { MoveObjectsBack(); });
        }
        if (a.Type == Type::AskWannaPlay) {
            start.emplace_back([this] { ShowWannaPlay(); });
        }
        if (a.Type == Type::End) {
            start.emplace_back([this] { EndTutorial(); });
        }
        if (!a.Text.empty()) {
            start.emplace_back([this, i] {
                ShowText(i);
                SetBubblePosition(i);
            });
            end.emplace_back([this] { CloseBubble(); });
        }
        if (!a.ClickableDie.empty()) {
            start.emplace_back([this, i] { LiftDice(i); });
        }
        if (a.ResetDiePositions) {
            end.emplace_back([this] { MoveAllDieBack(); });
        }
        _actionStart[i] = [start] {
            for (const auto& f : start) {
                f();
            }
        };
        _actionEnd[i] = [end] {
            for (const auto& f : end) {
                f();
            }
        };
    }
}

const TutorialAction* TutorialController::Running() const {
    if (!_config || _actionIndex < 1 ||
        _actionIndex > static_cast<int32_t>(_config->Actions.size())) {
        return nullptr;
    }
    return &_config->Actions[static_cast<size_t>(_actionIndex - 1)];
}

void TutorialController::SetNavigation() {
    const auto index = static_cast<size_t>(_actionIndex);
    _canNavigate =
        _config && index < _config->Actions.size() && !WaitsForPlayer(_config->Actions[index].Type);
}

void TutorialController::StartNextAction() {
    CancelInvoke();
    if (!_running) {
        return;
    }
    const auto index = static_cast<size_t>(_actionIndex);
    if (index >= _config->Actions.size()) {
        EndTutorial();
        return;
    }
    SetNavigation();
    const Type type = _config->Actions[index].Type;
    _actionStart[index]();
    if (!WaitsForPlayer(type) && _running) {
        Invoke(&TutorialController::NextAction, kStepTime);
    }
    _actionIndex += 1;
}

void TutorialController::Update() {
    if (!_running) {
        return;
    }
    const Engine::Input& input = GetEngine().GetInput();
    if (!_canNavigate) {
        return;
    }
    if (input.TouchCount() > 0 && input.GetTouch(0).Phase == Engine::TouchPhase::Began) {
        CancelInvoke();
        _canNavigate = false;
        NextAction();
    }
}

void TutorialController::NextAction() {
    Clicked = 0;
    _canNavigate = false;
    if (!_running) {
        return;
    }
    const auto count = static_cast<int32_t>(_config->Actions.size());
    if (_actionIndex >= count) {
        EndTutorial();
        return;
    }
    const bool afterRoll =
        _actionIndex > 0 && _config->Actions[static_cast<size_t>(_actionIndex - 1)].IsRoll;
    if (_actionIndex > 0) {
        _actionEnd[static_cast<size_t>(_actionIndex - 1)]();
    }
    Invoke(&TutorialController::StartNextAction, afterRoll ? kRollGap : kStepGap);
}

void TutorialController::OnButtonClick(UI::Button& button) {
    const TutorialAction* step = Running();
    if (step == nullptr || step->Type != Type::ForceClick || !IsLit(button.GetGameObject()) ||
        std::ranges::find(_disabledButtons, &button) != _disabledButtons.end()) {
        return;
    }
    // Pressed once is counted once: the button takes no more presses until the step ends. A
    // group of its own holds it, so the button's own switch stays the match's to set.
    SetPressable(button, false);
    _disabledButtons.push_back(&button);
    Clicked += 1;
    if (Clicked == step->ClickableCount) {
        NextAction();
    }
}

bool TutorialController::TakesPress(const UI::Button& button) const {
    if (!_running) {
        return true;
    }
    const TutorialAction* step = Running();
    return step != nullptr && step->Type == Type::ForceClick && IsLit(button.GetGameObject()) &&
           std::ranges::find(_disabledButtons, &button) == _disabledButtons.end();
}

bool TutorialController::IsLit(const Engine::GameObject& object) const {
    return std::ranges::find(_movedObjects, &object) != _movedObjects.end();
}

void TutorialController::ShowObjects(size_t step) {
    _movedObjects.clear();
    for (TutorialArrow* arrow : _arrows) {
        arrow->GetGameObject().Destroy();
    }
    _arrows.clear();
    for (Engine::GameObject* object : _stepObjects[step]) {
        _movedObjects.push_back(object);
        if (_parts.TutorialCanvas == nullptr) {
            continue;
        }
        auto* rect = object->GetComponent<UI::RectTransform>();
        TutorialArrow& arrow = BuildTutorialArrow(GetWorld(), *_parts.TutorialCanvas);
        arrow.AnimSpeed = _config->Arrow.AnimSpeed;
        arrow.YDiff = _config->Arrow.YDiff;
        if (rect != nullptr) {
            arrow.PointTo(rect->CanvasRect());
        }
        _arrows.push_back(&arrow);
    }
}

void TutorialController::MoveObjectsBack() {
    _movedObjects.clear();
    for (TutorialArrow* arrow : _arrows) {
        arrow->GetGameObject().Destroy();
    }
    _arrows.clear();
    for (UI::Button* button : _disabledButtons) {
        SetPressable(*button, true);
    }
    _disabledButtons.clear();
}

void TutorialController::ShowText(size_t step) {
    // An end step's text would outlive the lesson: nothing closes the bubble after it.
    if (_parts.Bubble != nullptr && _running) {
        _parts.Bubble->Show(App::SceneKit::Localized(_config->Actions[step].Text));
    }
}

void TutorialController::SetBubblePosition(size_t step) {
    if (_parts.Bubble == nullptr) {
        return;
    }
    if (_config->Actions[step].BubblePos == BubblePosition::Middle) {
        _parts.Bubble->MoveToMiddle();
    } else {
        _parts.Bubble->MoveToInitPos();
    }
}

void TutorialController::CloseBubble() {
    if (_parts.Bubble != nullptr && _parts.Bubble->GetGameObject().ActiveSelf()) {
        _parts.Bubble->Exit();
    }
}

void TutorialController::SetDiceRolls(size_t step) {
    _roller.SetRolls(_config->Actions[step].Rolls);
}

void TutorialController::LiftDice(size_t step) {
    for (int32_t index : _config->Actions[step].ClickableDie) {
        _liftedDie[static_cast<size_t>(index)] = true;
    }
}

void TutorialController::MoveAllDieBack() {
    _liftedDie.fill(false);
}

void TutorialController::LateUpdate() {
    // The holes follow what they light, so a button that comes back or a die that moves stays
    // in the light; hidden objects get none.
    if (_parts.Shade == nullptr) {
        return;
    }
    std::vector<Engine::Rect>& holes = _parts.Shade->Holes;
    holes.clear();
    if (!_running) {
        return;
    }
    auto light = [&holes](const Engine::GameObject* object) {
        if (object == nullptr || !object->ActiveInHierarchy()) {
            return;
        }
        if (const auto* rect = object->GetComponent<UI::RectTransform>()) {
            const Engine::Rect r = rect->CanvasRect();
            holes.push_back(
                {r.Min() - Engine::Vec2(kHolePad), r.Size + Engine::Vec2(2 * kHolePad)});
        }
    };
    for (const Engine::GameObject* object : _movedObjects) {
        light(object);
    }
    for (size_t i = 0; i < _liftedDie.size(); ++i) {
        if (_liftedDie[i]) {
            light(_parts.WorldDie[i]);
        }
    }
}

void TutorialController::ShowWannaPlay() {
    Invoke(&TutorialController::OpenWannaPlay, kPromptDelay);
}

void TutorialController::OpenWannaPlay() {
    if (_parts.WannaPlayPopUp != nullptr) {
        _parts.WannaPlayPopUp->Enter();
    }
}

void TutorialController::CompleteTutorial() {
    if (Save::SaveGame* store = _context.Store) {
        store->PlayerData().CompleteTutorial();
    }
}

void TutorialController::CloseWannaPlay() {
    if (!_running) {
        return;
    }
    if (_parts.WannaPlayPopUp != nullptr) {
        _parts.WannaPlayPopUp->Exit();
    }
    if (_parts.SkipButton != nullptr) {
        _parts.SkipButton->SetActive(true);
    }
    CompleteTutorial();
    StartNextAction();
}

void TutorialController::EndTutorial() {
    if (_ended) {
        return;
    }
    _ended = true;
    _running = false;
    _canNavigate = false;
    CancelInvoke();
    if (_parts.SkipButton != nullptr) {
        _parts.SkipButton->SetActive(false);
    }
    if (_parts.Shade != nullptr) {
        _parts.Shade->Holes.clear();
        _parts.Shade->GetGameObject().SetActive(false);
    }
    MoveObjectsBack();
    MoveAllDieBack();
    CloseBubble();
    if (_parts.LeaveButton != nullptr) {
        _parts.LeaveButton->SetActive(true);
    }
    _roller.RandomRoll = true;
    Events::Raise(_context.Events, Events::TutorialEnded{true});
}

void TutorialController::ExitTutorial() {
    CompleteTutorial();
    Events::Raise(_context.Events, Events::TutorialEnded{false});
    _context.Router->Load(App::SceneId::Menu);
}

void TutorialController::OnDestroy() {
    CancelInvoke();
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

TutorialController& BuildTutorial(Engine::World& world, Engine::GameObject& canvas,
                                  DiceRoller& roller, App::AppContext& context) {
    using namespace App::SceneKit;
    namespace Theme = App::Theme;
    Engine::GameObject& root = MakeStretched(world, canvas, "Tutorial");
    auto& layer = root.AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = kTutorialLayer;

    TutorialController::Parts parts;
    Engine::GameObject& shade = MakeStretched(world, root, "Shade");
    parts.Shade = &shade.AddComponent<TutorialShade>();
    parts.Shade->Color = Theme::Colors::Shade;
    shade.SetActive(false);
    parts.TutorialCanvas = &MakeStretched(world, root, "Pointers");
    // Below the top bar's row, clear of the score panel's names.
    parts.Bubble = &BuildTutorialBubble(world, root, 250.0f);

    UI::Button& skip = MakeButton(world, root, "SkipButton", Localized("tutorialSkip"), {0, 0},
                                  {236, Theme::Touch::MinimumSide}, ButtonRole::Plain);
    // Where the leave button stands in the top bar, which is hidden while the lesson runs.
    auto* skipRect = skip.GetGameObject().GetComponent<UI::RectTransform>();
    skipRect->AnchorMin = skipRect->AnchorMax = {0.5f, 1.0f};
    skipRect->AnchoredPosition = {-384.0f, -110.0f};
    parts.SkipButton = &skip.GetGameObject();
    parts.SkipButton->SetActive(false);

    Popup& prompt = MakeQuestionPopup(world, canvas, "WannaPlayPopup");
    auto& promptLayer = prompt.GetGameObject().AddComponent<UI::Canvas>();
    promptLayer.OverrideSorting = true;
    promptLayer.SortingOrder = kPromptLayer;
    prompt.SetTexts(Localized("tutorialWannaPlayTitle"), Localized("tutorialWannaPlayMessage"))
        .SetPositiveButtonTexts(Localized("tutorialWannaPlayYes"));
    // One answer only: the lesson goes on either way, and the skip button follows at once.
    if (Engine::GameObject* no = prompt.GetGameObject().Find("Panel/NegativeButton")) {
        no->SetActive(false);
    }
    if (Engine::GameObject* yes = prompt.GetGameObject().Find("Panel/PositiveButton")) {
        yes->GetComponent<UI::RectTransform>()->AnchoredPosition.x = 0.0f;
    }
    parts.WannaPlayPopUp = &prompt;

    auto& controller = root.AddComponent<TutorialController>(roller, context);
    controller.EditParts() = parts;
    // The back key closes the prompt as every popup: closing it is its one answer, since the
    // lesson cannot go on without one.
    prompt.CloseOnBack([&controller] { controller.CloseWannaPlay(); });
    skip.OnClick.AddListener(controller, [&controller] { controller.ExitTutorial(); });
    prompt.SetPositiveButtonListener([&controller] { controller.CloseWannaPlay(); });
    return controller;
}

void WireTutorial(TutorialController& tutorial, Engine::GameObject* leaveButton,
                  Engine::GameObject& playerCup) {
    TutorialController::Parts& parts = tutorial.EditParts();
    parts.LeaveButton = leaveButton;
    for (size_t i = 0; i < parts.WorldDie.size(); ++i) {
        parts.WorldDie[i] = playerCup.Find("Die" + std::to_string(i));
    }
}

}  // namespace Tesk::App

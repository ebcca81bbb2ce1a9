#include "app/teach/TutorialController.h"

#include <algorithm>
#include <utility>

#include "app/shell/SceneRouter.h"
#include "app/teach/RulesScreen.h"
#include "app/teach/TutorialArrow.h"
#include "app/teach/TutorialBubble.h"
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

bool Shown(const Engine::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

Engine::Rect CanvasRectOf(const Engine::GameObject& object) {
    const auto* rect = object.GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->CanvasRect() : Engine::Rect{};
}

Engine::Rect Union(const Engine::Rect& a, const Engine::Rect& b) {
    const Engine::Vec2 low = glm::min(a.Min(), b.Min());
    return {low, glm::max(a.Max(), b.Max()) - low};
}

Engine::Rect Intersection(const Engine::Rect& a, const Engine::Rect& b) {
    const Engine::Vec2 low = glm::max(a.Min(), b.Min());
    return {low, glm::max(glm::min(a.Max(), b.Max()) - low, Engine::Vec2(0.0f))};
}

/// The nine-slice frame an element is drawn in, if it is one.
const UI::Image* FrameOf(const Engine::GameObject& object) {
    const auto* image = object.GetComponent<UI::Image>();
    return image != nullptr && image->Border != Engine::Vec4(0.0f) ? image : nullptr;
}

/// A frame's corner radius: its picture's, unless its corners are drawn smaller, and never
/// more than half its side, as frames too small for their corners shrink them.
float CornerRadius(const UI::Image& frame, Engine::Vec2 size) {
    namespace Art = App::Theme::Art;
    const Engine::Vec4 b = frame.Border;
    const float border = std::min({b.x, b.y, b.z, b.w});
    float art = border;
    if (frame.Sprite == Art::Card) {
        art = Art::CardRadius;
    } else if (frame.Sprite == Art::Button) {
        art = Art::ButtonRadius;
    }
    return std::min({art, border, 0.5f * size.x, 0.5f * size.y});
}

}  // namespace

TutorialController* TutorialController::Instance() {
    return s_instance;
}

void TutorialController::Awake() {
    s_instance = this;
    Save::SaveGame* store = _context.Store;
    if (_pickUpAt) {
        // The lesson's match goes on as the lesson's, answered prompt or not; its set-up is the
        // saved match's.
        _isTutorial = _tutorialEnabled && Prepare();
        if (_isTutorial && *_pickUpAt >= static_cast<int32_t>(_config->Actions.size())) {
            _ended = true;
            _actionIndex = static_cast<int32_t>(_config->Actions.size());
            _showBarOnce = true;
        }
        return;
    }
    const bool completed = store != nullptr && store->PlayerData().TutorialCompleted;
    _isTutorial = _tutorialEnabled && !completed && Prepare();
    if (_isTutorial && store != nullptr) {
        // The lesson is a solo Yahtzee match for nothing; the record says so before any of the
        // match's views reads it at its own wake-up.
        store->GameData().SetUpTutorial();
    }
}

void TutorialController::Start() {
    if (_parts.Rules == nullptr) {
        if (const RulesScreen* rules = GetWorld().FindObjectOfType<RulesScreen>(true)) {
            _parts.Rules = &rules->GetGameObject();
        }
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
    // A lesson picked up again has named the player already.
    if (store != nullptr && !store->PlayerData().TutorialCompleted && !_pickUpAt) {
        store->PlayerData().SetName("Player" +
                                    std::to_string(GetEngine().GetRandom().Range(1, 1000)));
    }
    _running = true;
    if (_parts.Shade != nullptr) {
        _parts.Shade->GetGameObject().SetActive(true);
    }
    _roller.RandomRoll = false;
    // A player who knows the game may leave from the first step on; the skip button asks
    // first while leaving would cut the lesson short.
    if (_parts.SkipButton != nullptr) {
        _parts.SkipButton->SetActive(true);
    }
    InitializeActions();
    if (_pickUpAt) {
        _actionIndex = std::max(*_pickUpAt, 0);
        _keptStep = _actionIndex;
        // The dice the steps before it lifted and did not put back stay lifted.
        for (size_t i = 0; i < static_cast<size_t>(_actionIndex); ++i) {
            LiftDice(i);
            if (_config->Actions[i].ResetDiePositions) {
                MoveAllDieBack();
            }
        }
        _restoreLastLit = true;
    }
    SetNavigation();
    Schedule(&TutorialController::StartNextAction, kFirstStepDelay);
}

int32_t TutorialController::LessonStep() const {
    return _running ? _keptStep : _actionIndex;
}

void TutorialController::Schedule(void (TutorialController::*method)(), float delay) {
    CancelInvoke();
    _pending = method;
    _dueAt = GetEngine().GetTime().Time() + delay;
    if (_paused) {
        _heldFor = delay;
        return;
    }
    Invoke(method, delay);
}

void TutorialController::CancelSchedule() {
    CancelInvoke();
    _pending = nullptr;
}

bool TutorialController::IsPaused() const {
    return Shown(_parts.Rules) ||
           (_parts.SkipPopUp != nullptr && _parts.SkipPopUp->GetGameObject().ActiveInHierarchy());
}

void TutorialController::Hold() {
    // What is left of the step's time waits with it, so a step read before the rules
    // opened does not end behind them.
    if (_pending != nullptr) {
        _heldFor = static_cast<float>(std::max(0.0, _dueAt - GetEngine().GetTime().Time()));
        CancelInvoke();
    }
}

void TutorialController::Resume() {
    if (_pending != nullptr) {
        Schedule(_pending, _heldFor);
    }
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
    CancelSchedule();
    if (!_running) {
        return;
    }
    const auto index = static_cast<size_t>(_actionIndex);
    if (index >= _config->Actions.size()) {
        EndTutorial();
        return;
    }
    _keptStep = static_cast<int32_t>(index);
    if (StepBegun) {
        StepBegun();
    }
    if (std::exchange(_restoreLastLit, false)) {
        for (size_t i = index; i-- > 0;) {
            const Type lighting = _config->Actions[i].Type;
            if ((lighting == Type::Show || lighting == Type::ForceClick) &&
                !_stepObjects[i].empty()) {
                for (const Engine::GameObject* object : _stepObjects[i]) {
                    _lastLit.push_back(CutoutOf(*object).Area);
                }
                break;
            }
        }
    }
    SetNavigation();
    const Type type = _config->Actions[index].Type;
    _actionStart[index]();
    if (!WaitsForPlayer(type) && _running) {
        Schedule(&TutorialController::NextAction, kStepTime);
    }
    _actionIndex += 1;
}

void TutorialController::Update() {
    if (!_running) {
        return;
    }
    if (const bool paused = IsPaused(); paused != _paused) {
        _paused = paused;
        if (paused) {
            Hold();
        } else {
            Resume();
        }
    }
    const Engine::Input& input = GetEngine().GetInput();
    if (!_canNavigate || _paused) {
        return;
    }
    // A touch of the skip, help or sound button is theirs, not a "go on".
    if (input.TouchCount() > 0 && input.GetTouch(0).Phase == Engine::TouchPhase::Began &&
        !OnControl(input.GetTouch(0).Position)) {
        CancelSchedule();
        _canNavigate = false;
        NextAction();
    }
}

std::vector<Engine::Rect> TutorialController::Controls() const {
    std::vector<Engine::Rect> rects;
    for (const Engine::GameObject* control :
         {_parts.SkipButton, _parts.Tools[0], _parts.Tools[1]}) {
        if (Shown(control)) {
            rects.push_back(CanvasRectOf(*control));
        }
    }
    return rects;
}

bool TutorialController::OnControl(Engine::Vec2 point) const {
    return std::ranges::any_of(Controls(),
                               [point](const Engine::Rect& r) { return r.Contains(point); });
}

void TutorialController::NextAction() {
    _pending = nullptr;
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
    Schedule(&TutorialController::StartNextAction, afterRoll ? kRollGap : kStepGap);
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
    // Done with: its arrow goes, so none stands over a die now held.
    for (size_t i = 0; i < _arrows.size(); ++i) {
        if (_arrowTargets[i] == &button.GetGameObject()) {
            _arrows[i]->GetGameObject().SetActive(false);
        }
    }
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
    return step != nullptr && !IsPaused() && step->Type == Type::ForceClick &&
           IsLit(button.GetGameObject()) &&
           std::ranges::find(_disabledButtons, &button) == _disabledButtons.end();
}

bool TutorialController::IsLit(const Engine::GameObject& object) const {
    return std::ranges::find(_movedObjects, &object) != _movedObjects.end();
}

void TutorialController::ShowObjects(size_t step) {
    MoveObjectsBack();
    _movedObjects = _stepObjects[step];
    _lastLit.clear();
    for (const Engine::GameObject* object : _movedObjects) {
        _lastLit.push_back(CutoutOf(*object).Area);
    }
    if (_config->Actions[step].Type == Type::ForceClick) {
        PassPressesToRows(step);
    }
    if (_parts.TutorialCanvas == nullptr) {
        return;
    }
    // Each arrow keeps off everything else lit, the lesson's own buttons, and the arrows
    // before it.
    std::vector<Engine::Rect> taken = LitCutouts();
    const std::vector<Engine::Rect> controls = Controls();
    taken.insert(taken.end(), controls.begin(), controls.end());
    for (Engine::GameObject* object : _stepObjects[step]) {
        TutorialArrow& arrow = BuildTutorialArrow(GetWorld(), *_parts.TutorialCanvas);
        arrow.AnimSpeed = _config->Arrow.AnimSpeed;
        arrow.YDiff = _config->Arrow.YDiff;
        if (object->GetComponent<UI::RectTransform>() != nullptr) {
            const TutorialShade::Cutout own = CutoutOf(*object);
            std::vector<Engine::Rect> others;
            for (const Engine::Rect& r : taken) {
                if (r != own.Area) {
                    others.push_back(r);
                }
            }
            arrow.PointTo(own.Area, others);
            taken.push_back(arrow.Footprint());
        }
        _arrows.push_back(&arrow);
        _arrowTargets.push_back(object);
    }
}

void TutorialController::PassPressesToRows(size_t step) {
    // A lit row is pressed wherever it is tapped: what sits inside it and takes taps of its
    // own (a category's name opens its info) lets them through to the row for the step.
    for (Engine::GameObject* object : _stepObjects[step]) {
        const auto* own = object->GetComponent<UI::Button>();
        for (UI::Button* inner : object->GetComponentsInChildren<UI::Button>(true)) {
            if (inner == own) {
                continue;
            }
            Engine::GameObject& at = inner->GetGameObject();
            auto* group = at.GetComponent<UI::CanvasGroup>();
            if (group == nullptr) {
                group = &at.AddComponent<UI::CanvasGroup>();
            }
            if (group->BlocksRaycasts) {
                group->BlocksRaycasts = false;
                _passThrough.push_back(group);
            }
        }
    }
}

void TutorialController::MoveObjectsBack() {
    _movedObjects.clear();
    for (TutorialArrow* arrow : _arrows) {
        arrow->GetGameObject().Destroy();
    }
    _arrows.clear();
    _arrowTargets.clear();
    for (UI::Button* button : _disabledButtons) {
        SetPressable(*button, true);
    }
    _disabledButtons.clear();
    for (UI::CanvasGroup* group : _passThrough) {
        group->BlocksRaycasts = true;
    }
    _passThrough.clear();
}

std::vector<const Engine::GameObject*> TutorialController::Lit() const {
    std::vector<const Engine::GameObject*> lit;
    if (!_running) {
        return lit;
    }
    auto add = [&lit](const Engine::GameObject* object) {
        if (Shown(object) && object->GetComponent<UI::RectTransform>() != nullptr &&
            std::ranges::find(lit, object) == lit.end()) {
            lit.push_back(object);
        }
    };
    for (const Engine::GameObject* object : _movedObjects) {
        add(object);
    }
    for (size_t i = 0; i < _liftedDie.size(); ++i) {
        if (_liftedDie[i]) {
            add(_parts.WorldDie[i]);
        }
    }
    return lit;
}

TutorialShade::Cutout TutorialController::CutoutOf(const Engine::GameObject& object) const {
    Engine::Rect area = CanvasRectOf(object);
    // What it draws beyond its own box is lit with it: a held die's light is larger than
    // the die.
    for (const UI::Image* image : object.GetComponentsInChildren<UI::Image>()) {
        if (&image->GetGameObject() != &object && image->EffectiveColor().a > 0.0f) {
            area = Union(area, CanvasRectOf(image->GetGameObject()));
        }
    }
    float radius = 0.0f;
    std::optional<Engine::Rect> within;
    if (const UI::Image* frame = FrameOf(object)) {
        radius = CornerRadius(*frame, area.Size);
    } else if (std::ranges::find(_parts.WorldDie, &object) != _parts.WorldDie.end()) {
        radius = kDieCornerShare * std::min(area.Size.x, area.Size.y);
    } else {
        // A part of a card (a row of the table) is lit within its card, never over the felt.
        for (const Engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
            if (FrameOf(*up) != nullptr) {
                within = CanvasRectOf(*up);
                break;
            }
        }
    }
    Engine::Rect hole{area.Min() - Engine::Vec2(kHolePad), area.Size + Engine::Vec2(2 * kHolePad)};
    if (within) {
        hole = Intersection(hole, *within);
    }
    // The hole's edge runs the pad's width outside the widget's, so its corners round by as
    // much more.
    return {hole, radius + kHolePad};
}

std::vector<Engine::Rect> TutorialController::LitCutouts() const {
    std::vector<Engine::Rect> rects;
    for (const Engine::GameObject* object : Lit()) {
        rects.push_back(CutoutOf(*object).Area);
    }
    return rects;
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
    // The script says where the bubble would stand; it keeps clear of what the step lights
    // and of the arrows, read where they are now, whatever the match's layout.
    const Engine::Vec2 canvas = GetEngine().CanvasSize();
    const Engine::Vec2 wished = _config->Actions[step].BubblePos == BubblePosition::Middle
                                    ? canvas * 0.5f
                                    : _parts.Bubble->OwnCentre(canvas);
    std::vector<Engine::Rect> keepClear = LitCutouts();
    for (const TutorialArrow* arrow : _arrows) {
        if (arrow->GetGameObject().ActiveSelf()) {
            keepClear.push_back(arrow->Footprint());
        }
    }
    // A step that lights nothing talks about what was just done: it spares what the last
    // lighting step lit (the row just scored) where it can.
    std::vector<Engine::Rect> rather = Controls();
    if (keepClear.empty()) {
        rather.insert(rather.end(), _lastLit.begin(), _lastLit.end());
    }
    _parts.Bubble->MoveTo(PlaceBubble(canvas, TutorialBubble::kSize, wished, keepClear, rather));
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
    if (std::exchange(_showBarOnce, false)) {
        for (Engine::GameObject* button : {_parts.LeaveButton, _parts.Tools[0], _parts.Tools[1]}) {
            if (button != nullptr) {
                button->SetActive(true);
            }
        }
    }
    if (_running) {
        KeepControlsInReach();
    }
    // The holes follow what they light, so a button that comes back or a die that moves stays
    // in the light; hidden objects get none.
    if (_parts.Shade == nullptr) {
        return;
    }
    std::vector<TutorialShade::Cutout> cutouts;
    for (const Engine::GameObject* object : Lit()) {
        cutouts.push_back(CutoutOf(*object));
    }
    _parts.Shade->SetCutouts(std::move(cutouts));
}

void TutorialController::KeepControlsInReach() {
    // The match hides its top bar's buttons for the lesson; the rules and the sound switch
    // come back, drawn and tapped above the shade, with the rules screen above the lesson.
    for (Engine::GameObject* tool : _parts.Tools) {
        if (tool != nullptr && !tool->ActiveSelf()) {
            tool->SetActive(true);
        }
        Raise(tool, kTutorialLayer + 1);
    }
    Raise(_parts.Rules, kPromptLayer);
    // The skip button stands where the hidden leave button would.
    if (_parts.SkipButton != nullptr && _parts.LeaveButton != nullptr) {
        auto* skip = _parts.SkipButton->GetComponent<UI::RectTransform>();
        if (skip != nullptr && _parts.LeaveButton->GetComponent<UI::RectTransform>() != nullptr) {
            const Engine::Rect leave = CanvasRectOf(*_parts.LeaveButton);
            skip->AnchorMin = skip->AnchorMax = {0.0f, 0.0f};
            skip->AnchoredPosition = leave.Center();
            skip->SizeDelta = leave.Size;
        }
    }
}

void TutorialController::Raise(Engine::GameObject* object, int32_t order) {
    if (object == nullptr) {
        return;
    }
    auto* layer = object->GetComponent<UI::Canvas>();
    if (layer == nullptr) {
        layer = &object->AddComponent<UI::Canvas>();
    } else if (std::ranges::find(_raised, layer) == _raised.end()) {
        if (layer->OverrideSorting) {
            return;  // a layer of its own already
        }
    } else {
        return;
    }
    layer->OverrideSorting = true;
    layer->SortingOrder = order;
    _raised.push_back(layer);
}

void TutorialController::LowerRaised() {
    for (UI::Canvas* layer : _raised) {
        layer->OverrideSorting = false;
    }
    _raised.clear();
}

void TutorialController::ShowWannaPlay() {
    Schedule(&TutorialController::OpenWannaPlay, kPromptDelay);
}

void TutorialController::OpenWannaPlay() {
    _pending = nullptr;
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
    MoveObjectsBack();
    _running = false;
    _canNavigate = false;
    CancelSchedule();
    LowerRaised();
    if (_parts.SkipButton != nullptr) {
        _parts.SkipButton->SetActive(false);
    }
    if (_parts.Shade != nullptr) {
        _parts.Shade->SetCutouts({});
        _parts.Shade->GetGameObject().SetActive(false);
    }
    MoveAllDieBack();
    CloseBubble();
    if (_parts.LeaveButton != nullptr) {
        _parts.LeaveButton->SetActive(true);
    }
    _roller.RandomRoll = true;
    Events::Raise(_context.Events, Events::TutorialEnded{true});
}

void TutorialController::OnSkipClick() {
    const bool answered =
        _context.Store != nullptr && _context.Store->PlayerData().TutorialCompleted;
    if (answered || _parts.SkipPopUp == nullptr) {
        ExitTutorial();
        return;
    }
    _parts.SkipPopUp->Enter();
}

void TutorialController::ConfirmSkip() {
    if (_parts.SkipPopUp != nullptr) {
        _parts.SkipPopUp->Exit();
    }
    ExitTutorial();
}

void TutorialController::CancelSkip() {
    if (_parts.SkipPopUp != nullptr) {
        _parts.SkipPopUp->Exit();
    }
}

void TutorialController::ExitTutorial() {
    if (Leaving) {
        Leaving();
    }
    CompleteTutorial();
    Events::Raise(_context.Events, Events::TutorialEnded{false});
    _context.Router->Load(App::SceneId::Menu);
}

void TutorialController::OnDestroy() {
    CancelInvoke();
    LowerRaised();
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
    // Moved each frame onto the leave button's place, which the lesson hides.
    parts.SkipButton = &skip.GetGameObject();
    parts.SkipButton->SetActive(false);

    Popup& skipQuestion = MakeQuestionPopup(world, canvas, "SkipLessonPopup");
    auto& skipLayer = skipQuestion.GetGameObject().AddComponent<UI::Canvas>();
    skipLayer.OverrideSorting = true;
    skipLayer.SortingOrder = kPromptLayer;
    skipQuestion.SetTexts(Localized("tutorialSkipTitle"), Localized("tutorialSkipMessage"))
        .SetPositiveButtonTexts(Localized("tutorialSkipYes"))
        .SetNegativeButtonTexts(Localized("tutorialSkipNo"));
    parts.SkipPopUp = &skipQuestion;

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
    skip.OnClick.AddListener(controller, [&controller] { controller.OnSkipClick(); });
    prompt.SetPositiveButtonListener([&controller] { controller.CloseWannaPlay(); });
    skipQuestion.SetPositiveButtonListener([&controller] { controller.ConfirmSkip(); })
        .SetNegaiveButtonListener([&controller] { controller.CancelSkip(); })
        .CloseOnBack([&controller] { controller.CancelSkip(); });
    return controller;
}

void WireTutorial(TutorialController& tutorial, Engine::GameObject* leaveButton,
                  Engine::GameObject& playerCup) {
    TutorialController::Parts& parts = tutorial.EditParts();
    parts.LeaveButton = leaveButton;
    if (Engine::GameObject* bar = leaveButton != nullptr ? leaveButton->Parent() : nullptr) {
        parts.Tools = {bar->Find("HelpButton"), bar->Find("SoundButton")};
    }
    for (size_t i = 0; i < parts.WorldDie.size(); ++i) {
        parts.WorldDie[i] = playerCup.Find("Die" + std::to_string(i));
    }
}

}  // namespace Tesk::App

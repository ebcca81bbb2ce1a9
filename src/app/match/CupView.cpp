#include "app/match/CupView.h"

#include <string>

#include "app/match/Dice3d.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/dice/DiceCup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

// The hint glow pulses in and out over a second each way, and fades out in half of one.
constexpr float kHintPulse = 1.0f;
constexpr float kHintFadeOut = 0.5f;
// The glow reaches a little beyond the die, under it.
constexpr float kHintScale = 1.5f;

}  // namespace

CupView::CupView(int side, std::array<DieParts, 5> dice) : _side(side), _dice(dice) {}

void CupView::Awake() {
    // The controller is run-long and may be made after the scene's cups: look it up now.
    if (const DiceTextureController* textures = DiceTextureController::Instance()) {
        for (DieParts& die : _dice) {
            die.Hint->Texture = textures->ShadowTexture();
            if (auto* light = die.Light->GetComponent<UI::Image>()) {
                light->Texture = textures->LockLightTexture();
            }
        }
    }
}

void CupView::Bind(DiceCup& cup, std::weak_ptr<const void> owner) {
    _cup = &cup;
    _cupOwner = std::move(owner);
}

void CupView::OnDieTapped(int index) {
    if (_cup != nullptr && !_cupOwner.expired()) {
        _cup->OnDiceUIClicked(index);
    }
}

Dice3d& CupView::Body(int index) const {
    return *_dice[Slot(index)].Body;
}

void CupView::RollBody(int index, int digit) {
    if (Valid(index)) {
        Body(index).Roll(digit);
    }
}

void CupView::SetBodyVisible(int index, bool visible) {
    if (!Valid(index)) {
        return;
    }
    DieParts& die = _dice[Slot(index)];
    die.Slot->SetActive(visible);
    die.Body->SetRotationToZero();
    if (!visible) {
        // A hidden die comes back in the row, not where a lock once lifted it.
        die.Light->SetActive(false);
        _lifted[Slot(index)] = false;
        PlaceLift(index, true);
    }
}

void CupView::SetLockLight(int index, bool visible) {
    if (!Valid(index)) {
        return;
    }
    Engine::GameObject& light = *_dice[Slot(index)].Light;
    auto* picture = light.GetComponent<UI::Image>();
    const DiceTextureController* textures = DiceTextureController::Instance();
    // Cups built before the run's textures existed pick the light up when first needed.
    if (visible && picture != nullptr && picture->Texture == 0 && textures != nullptr) {
        picture->Texture = textures->LockLightTexture();
    }
    light.SetActive(visible);
    if (_lifted[Slot(index)] == visible) {
        return;
    }
    _lifted[Slot(index)] = visible;
    // A die on its way to the score table keeps its slot still, or it would miss the card;
    // it takes its height when it lands.
    if (!_flying[Slot(index)]) {
        PlaceLift(index, false);
    }
}

void CupView::PlaceLift(int index, bool instantly) {
    Engine::Transform& slot = _dice[Slot(index)].Slot->GetTransform();
    const Engine::Vec3 to(0.0f, _lifted[Slot(index)] ? kLift : 0.0f, 0.0f);
    _liftTweens[Slot(index)].Kill();
    if (instantly || !_dice[Slot(index)].Slot->ActiveInHierarchy()) {
        slot.LocalPosition = to;
        return;
    }
    _liftTweens[Slot(index)] =
        Tweens()
            .LocalMove(slot, to, App::Theme::Motion::SmallChange)
            .SetEase(_lifted[Slot(index)] ? Engine::Ease::OutQuad : Engine::Ease::InQuad);
}

void CupView::StartHintGlow(int index) {
    if (!Valid(index)) {
        return;
    }
    UI::Image& glow = *_dice[Slot(index)].Hint;
    _hintTweens[Slot(index)].Kill();
    glow.Color.a = 0.0f;
    _hintTweens[Slot(index)] = Tweens()
                                   .Fade(glow, 1.0f, kHintPulse)
                                   .SetEase(Engine::Ease::InOutSine)
                                   .SetLoops(-1, Engine::LoopType::Yoyo)
                                   .SetAmbient();
}

void CupView::StopHintGlow(int index) {
    if (!Valid(index)) {
        return;
    }
    UI::Image& glow = *_dice[Slot(index)].Hint;
    _hintTweens[Slot(index)].Kill();
    if (glow.Color.a > 0.0f) {
        _hintTweens[Slot(index)] = Tweens().Fade(glow, 0.0f, kHintFadeOut);
    }
}

void CupView::SetButtonInteractable(int index, bool interactable) {
    if (Valid(index)) {
        _dice[Slot(index)].Button->Interactable = interactable;
    }
}

void CupView::PlaySound(DiceSound sound) {
    SoundManager::PlayAudio(sound == DiceSound::DiceRelease ? SoundManager::Audio::DiceRelease
                                                            : SoundManager::Audio::DiceLockPlayer);
}

void CupView::PlayDiceRoll(int count) {
    SoundManager::PlayDice(count);
}

bool CupView::SetDiceTexture(int32_t diceId) {
    DiceTextureController* textures = DiceTextureController::Instance();
    // An unknown skin is the caller's to report; asking would warn a second time.
    if (textures == nullptr || diceId < 0 || diceId >= textures->TextureCount()) {
        return false;
    }
    const Engine::TextureId texture = textures->GetDiceTexture(diceId);
    if (texture == 0 || texture == textures->DefaultTexture()) {
        return false;
    }
    for (const DieParts& die : _dice) {
        die.Body->SetTexture(texture);
    }
    return true;
}

void CupView::SetDefaultDiceTexture() {
    if (const DiceTextureController* textures = DiceTextureController::Instance()) {
        for (const DieParts& die : _dice) {
            die.Body->SetTexture(textures->DefaultTexture());
        }
    }
}

void CupView::FlyToScore(int index, Engine::Vec3 target, std::function<void()> arrived) {
    if (!Valid(index)) {
        return;
    }
    // A hidden body cannot fly; the landing still counts, so the score effect plays.
    if (!_dice[Slot(index)].Slot->ActiveInHierarchy()) {
        if (arrived) {
            arrived();
        }
        return;
    }
    _liftTweens[Slot(index)].Kill();
    _flying[Slot(index)] = true;
    const Engine::Vec2 canvasPoint = Engine::Vec2(target) * UI::kCanvasUnitsPerWorldUnit;
    std::weak_ptr<const void> alive = Lifetime();
    Body(index).ScoreAnimToCanvasPoint(canvasPoint,
                                       [this, alive, index, arrived = std::move(arrived)] {
                                           if (!alive.expired()) {
                                               _flying[Slot(index)] = false;
                                               // Invisible by now, so it takes its lock's height at
                                               // once.
                                               PlaceLift(index, true);
                                           }
                                           if (arrived) {
                                               arrived();
                                           }
                                       });
}

void CupView::SetCupShown(bool shown) {
    GetGameObject().SetActive(shown);
}

bool MatchDiceViews::SetDiceTexture(int side, int32_t diceId) {
    CupView* cup = Cup(side);
    return cup != nullptr && cup->SetDiceTexture(diceId);
}

void MatchDiceViews::SetDefaultDiceTexture(int side) {
    if (CupView* cup = Cup(side)) {
        cup->SetDefaultDiceTexture();
    }
}

void MatchDiceViews::FlyToScore(int side, int index, Engine::Vec3 target,
                                std::function<void()> arrived) {
    if (CupView* cup = Cup(side)) {
        cup->FlyToScore(index, target, std::move(arrived));
    } else if (arrived) {
        arrived();
    }
}

void MatchDiceViews::SetCupShown(int side, bool shown) {
    if (CupView* cup = Cup(side)) {
        cup->SetCupShown(shown);
    }
}

CupView* MatchDiceViews::Cup(int side) const {
    return side == 0 || side == 1 ? _cups[static_cast<size_t>(side)] : nullptr;
}

CupView& BuildCup(Engine::World& world, Engine::GameObject& parent, int side) {
    using App::SceneKit::MakeElement;
    Engine::GameObject& root = MakeElement(world, parent, side == 0 ? "PlayerCup" : "OpponentCup",
                                           {0.0f, 0.0f}, CupView::kSize);
    std::array<CupView::DieParts, 5> dice{};
    for (int i = 0; i < 5; ++i) {
        CupView::DieParts& die = dice[static_cast<size_t>(i)];
        const float x = (static_cast<float>(i) - 2.0f) * CupView::kDieSpacing;
        die.Slot = &MakeElement(world, root, "Die" + std::to_string(i), {x, -CupView::kLift / 2},
                                Engine::Vec2(CupView::kSlotSide));
        // The slot takes the taps; it draws nothing itself.
        die.Slot->AddComponent<UI::Image>().Color = {1.0f, 1.0f, 1.0f, 0.0f};
        die.Button = &die.Slot->AddComponent<UI::Button>();
        // Only the player's own dice answer taps; the opponent's turn locks its dice itself.
        die.Button->Interactable = side == 0;

        Engine::GameObject& hint = MakeElement(world, *die.Slot, "Hint", {0.0f, 0.0f},
                                               Engine::Vec2(Dice3d::kDefaultSize * kHintScale));
        die.Hint = &hint.AddComponent<UI::Image>();
        die.Hint->Color = App::Theme::Colors::Gold;
        die.Hint->Color.a = 0.0f;
        die.Hint->RaycastTarget = false;

        Engine::GameObject& body = world.CreateObject("Body", die.Slot);
        // Made here, not in the body's wake-up, so a skin given while the die is still hidden
        // finds it.
        body.AddComponent<Engine::MeshRenderer>();
        die.Body = &body.AddComponent<Dice3d>();

        die.Light = &MakeElement(
            world, *die.Slot, "Light", {0.0f, 0.0f},
            Engine::Vec2(Dice3d::kDefaultSize * DiceTextureController::kLockLightScale));
        die.Light->AddComponent<UI::Image>().RaycastTarget = false;
        die.Light->SetActive(false);
    }
    auto& view = root.AddComponent<CupView>(side, dice);
    for (int i = 0; i < 5; ++i) {
        dice[static_cast<size_t>(i)].Button->OnClick.AddListener(
            view, [&view, i] { view.OnDieTapped(i); });
        // A new cup's dice are hidden until the first roll of their side.
        dice[static_cast<size_t>(i)].Slot->SetActive(false);
    }
    return view;
}

}  // namespace Tesk::App

#include "app/match/Dice3d.h"

#include <string>

#include "app/shell/DiceTextureController.h"
#include "core/log/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

namespace {

// Rounded like a casino die's edges, not a pebble.
constexpr float kBevelShare = 0.14f;
// The shadow falls away from the light (upper left), a little larger than the die.
constexpr Engine::Vec2 kShadowOffset{0.08f, -0.12f};
constexpr float kShadowSize = 1.2f;
constexpr float kShadowAlpha = 0.4f;

}  // namespace

Dice3d::Dice3d(float size, float transitionTime, float rotationTime)
    : _size(size), _transitionTime(transitionTime), _rotationTime(rotationTime) {
    for (int32_t digit = 1; digit <= 6; ++digit) {
        _diceRotations[static_cast<size_t>(digit - 1)] = FaceRotation(digit);
    }
}

Engine::Quaternion Dice3d::FaceRotation(int32_t digit) {
    // Our mesh has 1 in front (+z), 2 on top, 3 right, 4 left, 5 below and 6 behind; each
    // turn brings that face to +z with the face's top edge up.
    static constexpr Engine::Vec3 kEuler[6] = {{0, 0, 0},  {90, 0, 0},  {0, 270, 0},
                                               {0, 90, 0}, {270, 0, 0}, {0, 180, 0}};
    if (digit < 1 || digit > 6) {
        return Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return Engine::EulerToQuaternion(kEuler[digit - 1]);
}

void Dice3d::Awake() {
    auto* body = GetGameObject().GetComponent<Engine::MeshRenderer>();
    if (body == nullptr) {
        body = &GetGameObject().AddComponent<Engine::MeshRenderer>();
    }
    if (!body->Shape) {
        body->Shape = Engine::MakeDieMesh(_size, _size * kBevelShare);
    }
    // The body comes after its shadow, whichever component the object was given first.
    body->DrawnByOwner = true;
    RememberPlacement();
}

void Dice3d::OnDisable() {
    StopAnimations();
    CancelInvoke();
}

void Dice3d::RememberPlacement() {
    _initialScale = GetTransform().LocalScale.x;
    _initialPos = GetTransform().LocalPosition;
}

void Dice3d::SetTexture(Engine::TextureId texture) {
    if (auto* body = GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        body->TextureHandle = texture;
    }
}

void Dice3d::StopAnimations() {
    // A flight cut short would strand the die between the cup and the score card.
    if (_flight.IsActive()) {
        ResetPosition();
    }
    _roll.Kill();
    _flight.Kill();
}

Engine::TweenHandle Dice3d::SpinAboutWorldAxes(Engine::Vec3 degrees, float duration) {
    Engine::Transform& transform = GetTransform();
    // The start is the orientation the spin finds when it begins, after the hold before it.
    auto from = std::make_shared<Engine::Quaternion>();
    return Tweens()
        .To<float>(
            *this, [] { return 0.0f; },
            [&transform, from, degrees](const float& progress) {
                transform.SetRotation(Engine::EulerToQuaternion(degrees * progress) * *from);
            },
            1.0f, duration)
        .SetEase(Engine::Ease::Linear)
        .OnStart([&transform, from] { *from = transform.Rotation(); });
}

Engine::Quaternion Dice3d::LocalFaceRotation(int32_t digit) const {
    const Engine::Quaternion face = _diceRotations[static_cast<size_t>(digit - 1)];
    const Engine::Transform* parent = GetTransform().Parent();
    return parent != nullptr ? glm::inverse(parent->Rotation()) * face : face;
}

void Dice3d::Roll(int32_t digit) {
    if (digit < 1 || digit > 6) {
        Log::Error("A die cannot roll to " + std::to_string(digit) + "; it stays as it is");
        return;
    }
    StopAnimations();
    _digit = digit;
    Engine::TweenManager& tweens = Tweens();
    Engine::Transform& transform = GetTransform();
    const float settle = _transitionTime + _rotationTime;
    // One timeline, so each phase starts exactly when the one before it ends and the whole
    // roll takes the cup's roll time to the frame.
    _roll = tweens.CreateSequence(this);
    _roll.Insert(0.0f, tweens.Scale(transform, 0.9f * _initialScale, _transitionTime))
        .Insert(0.0f, tweens.RotateQuaternion(transform, transform.LocalRotation, _transitionTime)
                          .SetEase(Engine::Ease::Linear))
        .Insert(_transitionTime, SpinAboutWorldAxes({45.0f, -1080.0f, 45.0f}, _rotationTime))
        .Insert(settle, tweens.Scale(transform, _initialScale, _transitionTime))
        .Insert(settle,
                tweens.RotateQuaternion(transform, LocalFaceRotation(digit), _transitionTime)
                    .SetEase(Engine::Ease::Linear))
        .InsertCallback(settle + _transitionTime, [this] { OnRollEnded.Emit(); });
}

void Dice3d::ScoreAnim(Engine::Vec3 position, std::function<void()> action) {
    StopAnimations();
    Engine::TweenManager& tweens = Tweens();
    Engine::Transform& transform = GetTransform();
    _flight = tweens.CreateSequence(this);
    _flight.Insert(0.0f, tweens.Scale(transform, 0.5f * _initialScale, 0.2f))
        .Insert(0.2f, tweens.Scale(transform, 0.0f, 0.4f))
        .Insert(0.0f, SpinAboutWorldAxes({360.0f, 0.0f, 0.0f}, 0.6f))
        .Insert(0.0f, tweens.LocalMove(transform, position, 0.6f))
        .InsertCallback(0.6f, [this, action = std::move(action)] {
            ResetPosition();
            if (action) {
                action();
            }
        });
}

void Dice3d::ScoreAnimToCanvasPoint(Engine::Vec2 canvasPoint, std::function<void()> action) {
    Engine::Vec3 target(canvasPoint, 0.0f);
    if (const Engine::GameObject* parent = GetGameObject().Parent()) {
        if (const auto* layout = parent->GetComponent<UI::RectTransform>()) {
            if (const auto local = layout->CanvasToLocal(canvasPoint)) {
                target = Engine::Vec3(*local, 0.0f);
            }
        }
    }
    ScoreAnim(target, std::move(action));
}

void Dice3d::SetRotationToZero() {
    GetTransform().SetRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void Dice3d::ResetPosition() {
    GetTransform().LocalPosition = _initialPos;
}

void Dice3d::Draw(Engine::DrawList& list, const Engine::DrawContext& context) const {
    DrawShadow(list, context);
    if (const auto* body = GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        body->AddTo(list, context);
    }
}

void Dice3d::DrawShadow(Engine::DrawList& list, const Engine::DrawContext& context) const {
    const DiceTextureController* textures = DiceTextureController::Instance();
    if (textures == nullptr || textures->ShadowTexture() == 0) {
        return;
    }
    // The body's size on the canvas follows its scale (and its parents'), so a die that
    // shrinks away takes its shadow with it.
    const float side = _size * glm::length(Engine::Vec3(context.Model[0]));
    if (side <= 0.5f) {
        return;
    }
    Engine::QuadDraw shadow;
    shadow.Transform =
        Engine::Affine2::Translate(Engine::Vec2(context.Model[3]) + kShadowOffset * side);
    const float extent = side * kShadowSize;
    shadow.Local = {Engine::Vec2(-0.5f * extent), Engine::Vec2(extent)};
    shadow.TextureHandle = textures->ShadowTexture();
    shadow.Tint = {0.0f, 0.0f, 0.0f, kShadowAlpha * context.Alpha};
    list.AddQuad(std::move(shadow));
}

}  // namespace Tesk::App

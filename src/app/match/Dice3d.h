#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::App {

/// The 3D body of one die: a roll that ends with a given face towards the viewer, the flight
/// to a score card when a category is recorded, and a reset in place. It gives its object an
/// `Engine::MeshRenderer` with our rounded die mesh (unless the object has one) and draws the
/// die's soft contact shadow on the felt below it.
///
/// The body's position and uniform scale when it is created are its resting place and size:
/// set them before adding the component, or call `RememberPlacement` after a layout moves it.
/// The mesh has the die's side in canvas units at scale 1. Orientations are world ones (the
/// camera looks down -z), so a turned parent does not change which face ends in front.
class Dice3d : public Engine::Component {
public:
    /// The side of a die in the cups, canvas units.
    static constexpr float kDefaultSize = 150.0f;

    explicit Dice3d(float size = kDefaultSize, float transitionTime = 0.2f,
                    float rotationTime = 0.75f);

    /// Raised when a roll animation has ended.
    Signal<> OnRollEnded;

    /// Rolls to `digit` (1 to 6): shrinks to 0.9 of its size while holding its orientation,
    /// spins (45, -1080, 45) degrees about the world axes, then grows back while turning the
    /// shortest way to the face. A roll over a running animation starts from where it is.
    void Roll(int32_t digit);
    /// Flies to `position` (in its parent's space, as its own position is) while shrinking to
    /// nothing and turning over once; then it is back at its resting place, invisible, and
    /// `action` (may be empty) runs.
    void ScoreAnim(Engine::Vec3 position, std::function<void()> action);
    /// `ScoreAnim` to a point of the canvas (a score card's centre), whatever the parent's
    /// layout; a parent squashed flat leaves the point as given.
    void ScoreAnimToCanvasPoint(Engine::Vec2 canvasPoint, std::function<void()> action);
    /// Orientation (0, 0, 0) at once: face 1 towards the viewer.
    void SetRotationToZero();
    /// Back at the resting place at once.
    void ResetPosition();
    /// Takes the body's current position and scale as its resting ones.
    void RememberPlacement();

    /// The length of a roll: 2 x the transition time + the rotation time (1.15 s).
    float GetAnimationTime() const { return 2.0f * _transitionTime + _rotationTime; }
    float GetRotationTime() const { return GetAnimationTime(); }
    /// The face of the running or last roll (0 before the first).
    int32_t Digit() const { return _digit; }
    /// Whether a roll or a flight is playing.
    bool IsAnimating() const { return _roll.IsActive() || _flight.IsActive(); }

    /// Shows a texture made in code (a skin atlas of `Engine::MakeDieAtlas`) on the body.
    void SetTexture(Engine::TextureId texture);
    /// The world orientation that shows `digit` towards the viewer with its pips upright.
    static Engine::Quaternion FaceRotation(int32_t digit);

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Drawable; }
    /// The contact shadow, then the body's mesh over it.
    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    /// Turns the body by Euler `degrees` added about the world axes, at constant speed.
    Engine::TweenHandle SpinAboutWorldAxes(Engine::Vec3 degrees, float duration);
    /// `FaceRotation(digit)` as a rotation relative to the parent.
    Engine::Quaternion LocalFaceRotation(int32_t digit) const;
    void StopAnimations();
    void DrawShadow(Engine::DrawList& list, const Engine::DrawContext& context) const;

    float _size;
    int32_t _digit = 0;
    float _transitionTime;
    float _rotationTime;
    std::array<Engine::Quaternion, 6> _diceRotations;
    float _initialScale = 1.0f;
    Engine::Vec3 _initialPos{0.0f};
    Engine::SequenceHandle _roll;
    Engine::SequenceHandle _flight;
};

}  // namespace Tesk::App

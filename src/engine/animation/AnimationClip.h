#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace Tesk::Engine {

/// What a track of a clip changes on its target object. Each property takes one kind of value
/// (see `KindOf`).
enum class AnimatedProperty : uint8_t {
    /// `Transform::LocalPosition`, a Vec3.
    LocalPosition,
    /// `Transform::LocalRotation` as Euler angles in degrees, a Vec3; a single number in
    /// content is the angle about z, the one a UI element turns by. Angles are interpolated as
    /// written, so 0 to 720 turns twice.
    LocalRotation,
    /// `Transform::LocalScale`, a Vec3; a single number in content scales all three axes.
    LocalScale,
    /// `UI::Graphic::Color`, a Color ("Color" in content).
    GraphicColor,
    /// The alpha of `UI::Graphic::Color`, a float.
    Alpha,
    /// `UI::CanvasGroup::Alpha`, a float.
    GroupAlpha,
    /// `UI::Image::Sprite`, a string; steps from key to key.
    Sprite,
    /// `GameObject::SetActive`, a bool; steps from key to key.
    Active,
    /// `UI::RectTransform::AnchoredPosition`, a Vec2.
    AnchoredPosition,
    /// `UI::RectTransform::SizeDelta`, a Vec2.
    SizeDelta,
    Count
};

/// The value of one key: which alternative is used depends on the track's property.
using KeyValue = std::variant<float, Vec2, Vec3, Color, bool, std::string>;

/// The alternative of `KeyValue` a property takes.
enum class ValueKind : uint8_t { Float, XY, XYZ, RGBA, Bool, String };
ValueKind KindOf(AnimatedProperty property);
/// The property's name as content writes it ("LocalScale"), and back.
std::string_view PropertyName(AnimatedProperty property);
std::optional<AnimatedProperty> PropertyFromName(std::string_view name);

/// A value at a time. `EaseType` shapes the way from this key to the next one; properties
/// that step (sprites, the active flag) ignore it.
struct Keyframe {
    float Time = 0.0f;
    KeyValue Value = 0.0f;
    Ease EaseType = Ease::Linear;
};

/// One property of one object over time. `Path` names the object below the player's own
/// ("Stars/Star1", names joined by '/'); empty is the player's object itself. Before its first
/// key a track holds the first value, after its last key the last one. Keys are in time
/// order; two keys at one time make a jump.
struct AnimationTrack {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> Keys;
};

/// A named moment of a clip that the player announces when its time passes (a sound, a
/// burst of particles).
struct AnimationEvent {
    float Time = 0.0f;
    std::string Name;
};

/// A named timeline: tracks and events, played by an `Animator`. Its length is `Length`, or
/// when that is 0 the time of its last key or event.
struct AnimationClip {
    std::string Name;
    float Length = 0.0f;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;

    /// Seconds from the start to the end of one pass.
    float Duration() const;
};

/// Why a clip cannot be played, naming the clip, the track and the key
/// (`clip "animation": track 2 "Stars/Star1" LocalScale: key 1: ...`); empty when it can.
std::string CheckClip(const AnimationClip& clip);

/// Clips by name, shared by every player that uses them.
using AnimationLibrary = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

}  // namespace Tesk::Engine

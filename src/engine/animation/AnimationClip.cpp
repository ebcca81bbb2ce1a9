/*
 * Describes which properties a clip can animate and checks clip data before it is played. A single
 * table ties each property to its name and kind of value, and the lookups and the key check all
 * draw on it. CheckClip walks tracks and then events, stops at the first problem and returns a
 * message; an empty string means the clip passed. Duration relies on the key order that this check
 * enforces.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace Tesk::Engine {
namespace {

// The text name of a property and the kind of value its keys must hold.
struct PropertyInfo {
    std::string_view name;
    ValueKind kind;
};

// Indexed by the numeric value of AnimatedProperty, so rows must stay in the enum's order. The
// array size follows Count, but a swapped row would still compile and mislabel both properties.
constexpr std::array<PropertyInfo, static_cast<size_t>(AnimatedProperty::Count)> kProperties{{
    {"LocalPosition", ValueKind::XYZ},
    {"LocalRotation", ValueKind::XYZ},
    {"LocalScale", ValueKind::XYZ},
    {"Color", ValueKind::RGBA},
    {"Alpha", ValueKind::Float},
    {"GroupAlpha", ValueKind::Float},
    {"Sprite", ValueKind::String},
    {"Active", ValueKind::Bool},
    {"AnchoredPosition", ValueKind::XY},
    {"SizeDelta", ValueKind::XY},
}};

// Indexed by the numeric value of ValueKind, so the wording must keep that enum's order.
constexpr std::array<std::string_view, 6> kKindNames{"a number", "two numbers",   "three numbers",
                                                     "a colour", "true or false", "a string"};

// Booleans and strings have nothing to test; vectors and colours are tested component by
// component, and one infinity or NaN fails the whole value.
bool Finite(const KeyValue& value) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) {
                return std::isfinite(v);
            } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
                return true;
            } else {
                for (int i = 0; i < V::length(); ++i) {
                    if (!std::isfinite(v[i])) {
                        return false;
                    }
                }
                return true;
            }
        },
        value);
}

// "Body/Arm" passes; "/Body", "Body/" and "Body//Arm" do not.
bool ValidPath(std::string_view path) {
    // Empty is the player's own object; otherwise names joined by single slashes.
    return path.empty() ||
           (path.front() != '/' && path.back() != '/' && path.find("//") == std::string_view::npos);
}

// to_string writes six decimals, which are trimmed: 1.5 goes from "1.500000" to "1.5 s", and 2
// goes through "2." to "2 s".
std::string Seconds(float t) {
    std::string s = std::to_string(t);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s + " s";
}

std::string CheckKeys(const AnimationTrack& track, float length) {
    if (track.Keys.empty()) {
        return "has no keys";
    }
    const ValueKind kind = KindOf(track.Property);
    for (size_t k = 0; k < track.Keys.size(); ++k) {
        const Keyframe& key = track.Keys[k];
        const std::string where = "key " + std::to_string(k) + ": ";
        // Tested before the comparisons below, which are false for NaN and would let it through.
        if (!std::isfinite(key.Time) || key.Time < 0.0f) {
            return where + "time must be a number of seconds from 0 up";
        }
        // Equal times are allowed, so two keys may share a moment.
        if (k > 0 && key.Time < track.Keys[k - 1].Time) {
            return where + "time " + Seconds(key.Time) + " comes before the previous key's " +
                   Seconds(track.Keys[k - 1].Time);
        }
        // A length of 0 means none was set, so there is no upper bound to check.
        if (length > 0.0f && key.Time > length) {
            return where + "time " + Seconds(key.Time) + " is past the clip's length " +
                   Seconds(length);
        }
        // Compares the variant's active index with the kind, so the alternatives of KeyValue must
        // be listed in the same order as ValueKind.
        if (key.Value.index() != static_cast<size_t>(kind)) {
            return where + std::string(PropertyName(track.Property)) + " takes " +
                   std::string(kKindNames[static_cast<size_t>(kind)]);
        }
        if (!Finite(key.Value)) {
            return where + "the value must be finite";
        }
        if (key.EaseType >= Ease::Count) {
            return where + "unknown ease";
        }
    }
    return {};
}

}  // namespace

ValueKind KindOf(AnimatedProperty property) {
    // at() throws for a value outside the table, so CheckClip rejects unknown properties before
    // calling CheckKeys.
    return kProperties.at(static_cast<size_t>(property)).kind;
}

std::string_view PropertyName(AnimatedProperty property) {
    return property < AnimatedProperty::Count ? kProperties[static_cast<size_t>(property)].name
                                              : std::string_view("?");
}

std::optional<AnimatedProperty> PropertyFromName(std::string_view name) {
    for (size_t i = 0; i < kProperties.size(); ++i) {
        if (kProperties[i].name == name) {
            return static_cast<AnimatedProperty>(i);
        }
    }
    return std::nullopt;
}

float AnimationClip::Duration() const {
    if (Length > 0.0f) {
        return Length;
    }
    float end = 0.0f;
    for (const AnimationTrack& track : Tracks) {
        if (!track.Keys.empty()) {
            // Looking at the last key is enough because keys are in time order; events have no
            // such rule, so each is compared.
            end = std::max(end, track.Keys.back().Time);
        }
    }
    for (const AnimationEvent& event : Events) {
        end = std::max(end, event.Time);
    }
    return end;
}

std::string CheckClip(const AnimationClip& clip) {
    const std::string name = "clip \"" + clip.Name + "\": ";
    if (clip.Name.empty()) {
        return "a clip needs a name";
    }
    if (!std::isfinite(clip.Length) || clip.Length < 0.0f) {
        return name + "length must be a number of seconds from 0 up";
    }
    for (size_t t = 0; t < clip.Tracks.size(); ++t) {
        const AnimationTrack& track = clip.Tracks[t];
        if (track.Property >= AnimatedProperty::Count) {
            return name + "track " + std::to_string(t) + ": unknown property";
        }
        // Builds the prefix for this track's messages, so an error from CheckKeys reads as clip,
        // track, path, property and then key.
        const std::string where = name + "track " + std::to_string(t) + " \"" + track.Path + "\" " +
                                  std::string(PropertyName(track.Property)) + ": ";
        if (!ValidPath(track.Path)) {
            return where + "a path is names joined by single '/'";
        }
        if (std::string error = CheckKeys(track, clip.Length); !error.empty()) {
            return where + error;
        }
    }
    for (size_t e = 0; e < clip.Events.size(); ++e) {
        const AnimationEvent& event = clip.Events[e];
        const std::string where = name + "event " + std::to_string(e) + ": ";
        if (event.Name.empty()) {
            return where + "an event needs a name";
        }
        // Events may come in any order, but must not lie past a length that was set.
        if (!std::isfinite(event.Time) || event.Time < 0.0f ||
            (clip.Length > 0.0f && event.Time > clip.Length)) {
            return where + "time must be within the clip";
        }
    }
    return {};
}

}  // namespace Tesk::Engine

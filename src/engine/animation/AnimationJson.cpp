#include "engine/animation/AnimationJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "core/util/Json.h"

namespace Tesk::Engine {
namespace {

using Json = nlohmann::json;

/// A refusal on its way out, carrying the message.
struct Refused {
    std::string message;
};

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Refused{where + what};
}

void OnlyMembers(const Json& object, std::initializer_list<std::string_view> known,
                 const std::string& where) {
    if (!object.is_object()) {
        Refuse(where, "must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            Refuse(where, "unknown member \"" + key + "\"");
        }
    }
}

const Json& Required(const Json& object, const char* member, const std::string& where) {
    const auto it = object.find(member);
    if (it == object.end()) {
        Refuse(where, std::string("needs \"") + member + "\"");
    }
    return *it;
}

float Number(const Json& value, const std::string& where, const char* what) {
    if (!value.is_number()) {
        Refuse(where, std::string(what) + " must be a number");
    }
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        Refuse(where, std::string(what) + " is out of range");
    }
    return static_cast<float>(d);
}

std::string String(const Json& value, const std::string& where, const char* what) {
    if (!value.is_string()) {
        Refuse(where, std::string(what) + " must be a string");
    }
    return value.get<std::string>();
}

/// `count` numbers from an array of `count` (or `shortCount`) numbers; the rest keep `fill`.
template <typename V>
V Numbers(const Json& value, int shortCount, float fill, const std::string& where,
          const char* what) {
    constexpr int count = V::length();
    if (!value.is_array() || (value.size() != static_cast<size_t>(count) &&
                              value.size() != static_cast<size_t>(shortCount))) {
        Refuse(where, std::string(what) + " must be an array of " + std::to_string(count) +
                          (shortCount != count ? " (or " + std::to_string(shortCount) + ")" : "") +
                          " numbers");
    }
    V v(fill);
    for (size_t i = 0; i < value.size(); ++i) {
        v[static_cast<int>(i)] = Number(value[i], where, what);
    }
    return v;
}

KeyValue Value(const Json& value, AnimatedProperty property, const std::string& where) {
    switch (property) {
        case AnimatedProperty::Alpha:
        case AnimatedProperty::GroupAlpha:
            return Number(value, where, "Value");
        case AnimatedProperty::AnchoredPosition:
        case AnimatedProperty::SizeDelta:
            return Numbers<Vec2>(value, 2, 0.0f, where, "Value");
        case AnimatedProperty::LocalRotation:
            if (value.is_number()) {
                return Vec3(0.0f, 0.0f, Number(value, where, "Value"));
            }
            return Numbers<Vec3>(value, 3, 0.0f, where, "Value");
        case AnimatedProperty::LocalScale:
            if (value.is_number()) {
                return Vec3(Number(value, where, "Value"));
            }
            return Numbers<Vec3>(value, 3, 0.0f, where, "Value");
        case AnimatedProperty::LocalPosition:
            return Numbers<Vec3>(value, 3, 0.0f, where, "Value");
        case AnimatedProperty::GraphicColor:
            return Numbers<Color>(value, 3, 1.0f, where, "Value");
        case AnimatedProperty::Sprite:
            return String(value, where, "Value");
        case AnimatedProperty::Active:
            if (!value.is_boolean()) {
                Refuse(where, "Value must be true or false");
            }
            return value.get<bool>();
        case AnimatedProperty::Count:
            break;
    }
    Refuse(where, "unknown property");
}

Ease EaseNamed(const std::string& name, const std::string& where) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        if (EaseName(static_cast<Ease>(i)) == name) {
            return static_cast<Ease>(i);
        }
    }
    Refuse(where, "unknown Ease \"" + name + "\"");
}

AnimationTrack Track(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Refuse(where, "must be an object");
    }
    AnimationTrack track;
    if (json.contains("Path")) {
        track.Path = String(json["Path"], where, "Path");
    }
    const std::string propertyName = String(Required(json, "Property", where), where, "Property");
    const auto property = PropertyFromName(propertyName);
    if (!property) {
        std::string known;
        for (int i = 0; i < static_cast<int>(AnimatedProperty::Count); ++i) {
            known +=
                (i > 0 ? ", " : "") + std::string(PropertyName(static_cast<AnimatedProperty>(i)));
        }
        Refuse(where, "unknown Property \"" + propertyName + "\" (one of " + known + ")");
    }
    track.Property = *property;
    const std::string trackWhere =
        where.substr(0, where.size() - 2) + " \"" + track.Path + "\" " + propertyName + ": ";
    OnlyMembers(json, {"Path", "Property", "Keys"}, trackWhere);
    const Json& keys = Required(json, "Keys", trackWhere);
    if (!keys.is_array()) {
        Refuse(trackWhere, "Keys must be an array");
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string keyWhere = trackWhere + "key " + std::to_string(k) + ": ";
        const Json& key = keys[k];
        OnlyMembers(key, {"Time", "Value", "Ease"}, keyWhere);
        Keyframe frame;
        frame.Time = Number(Required(key, "Time", keyWhere), keyWhere, "Time");
        frame.Value = Value(Required(key, "Value", keyWhere), track.Property, keyWhere);
        if (key.contains("Ease")) {
            frame.EaseType = EaseNamed(String(key["Ease"], keyWhere, "Ease"), keyWhere);
        }
        track.Keys.push_back(std::move(frame));
    }
    return track;
}

AnimationClip Clip(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Refuse(where, "must be an object");
    }
    AnimationClip clip;
    clip.Name = String(Required(json, "Name", where), where, "Name");
    const std::string clipWhere = where.substr(0, where.size() - 2) + " \"" + clip.Name + "\": ";
    OnlyMembers(json, {"Name", "Length", "Loop", "Tracks", "Events"}, clipWhere);
    if (json.contains("Length")) {
        clip.Length = Number(json["Length"], clipWhere, "Length");
    }
    if (json.contains("Loop")) {
        if (!json["Loop"].is_boolean()) {
            Refuse(clipWhere, "Loop must be true or false");
        }
        clip.Loop = json["Loop"].get<bool>();
    }
    if (json.contains("Tracks")) {
        const Json& tracks = json["Tracks"];
        if (!tracks.is_array()) {
            Refuse(clipWhere, "Tracks must be an array");
        }
        for (size_t t = 0; t < tracks.size(); ++t) {
            clip.Tracks.push_back(
                Track(tracks[t], clipWhere + "track " + std::to_string(t) + ": "));
        }
    }
    if (json.contains("Events")) {
        const Json& events = json["Events"];
        if (!events.is_array()) {
            Refuse(clipWhere, "Events must be an array");
        }
        for (size_t e = 0; e < events.size(); ++e) {
            const std::string eventWhere = clipWhere + "event " + std::to_string(e) + ": ";
            OnlyMembers(events[e], {"Time", "Name"}, eventWhere);
            clip.Events.push_back(
                {Number(Required(events[e], "Time", eventWhere), eventWhere, "Time"),
                 String(Required(events[e], "Name", eventWhere), eventWhere, "Name")});
        }
    }
    return clip;
}

}  // namespace

Configuration::ConfigResult<AnimationLibrary> ParseAnimationClips(std::string_view text,
                                                                  std::string_view source) {
    const std::string file = std::string(source) + ": ";
    const Expected<Json> parsed = ParseJson(text);
    if (!parsed) {
        return Configuration::ConfigResult<AnimationLibrary>::Fail(file + parsed.Error());
    }
    const Json& json = parsed.Value();
    try {
        OnlyMembers(json, {"Clips"}, file);
        const Json& clips = Required(json, "Clips", file);
        if (!clips.is_array()) {
            Refuse(file, "Clips must be an array");
        }
        AnimationLibrary library;
        for (size_t c = 0; c < clips.size(); ++c) {
            AnimationClip clip = Clip(clips[c], file + "clip " + std::to_string(c) + ": ");
            if (const std::string error = CheckClip(clip); !error.empty()) {
                Refuse(file, error);
            }
            if (library.contains(clip.Name)) {
                Refuse(file, "clip \"" + clip.Name + "\" is defined twice");
            }
            const std::string name = clip.Name;
            library.emplace(name, std::make_shared<const AnimationClip>(std::move(clip)));
        }
        return library;
    } catch (const Refused& refused) {
        return Configuration::ConfigResult<AnimationLibrary>::Fail(refused.message);
    }
}

}  // namespace Tesk::Engine

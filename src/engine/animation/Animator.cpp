#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationJson.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Engine {
namespace {

// A very short looping clip on a long frame must not spin here; past this many passes in
// one frame the rest are skipped (their events with them).
constexpr int kMaxPassesPerFrame = 64;

std::vector<Keyframe>::const_iterator After(const std::vector<Keyframe>& keys, float t) {
    return std::upper_bound(keys.begin(), keys.end(), t,
                            [](float time, const Keyframe& k) { return time < k.Time; });
}

template <typename V>
V Interpolated(const std::vector<Keyframe>& keys, float t) {
    const auto next = After(keys, t);
    if (next == keys.begin()) {
        return std::get<V>(keys.front().Value);
    }
    if (next == keys.end()) {
        return std::get<V>(keys.back().Value);
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float eased = Evaluate(a.EaseType, (t - a.Time) / (b.Time - a.Time));
    const V& from = std::get<V>(a.Value);
    return from + (std::get<V>(b.Value) - from) * eased;
}

template <typename V>
const V& Stepped(const std::vector<Keyframe>& keys, float t) {
    const auto next = After(keys, t);
    return std::get<V>(next == keys.begin() ? keys.front().Value : (next - 1)->Value);
}

}  // namespace

// --- Clips -------------------------------------------------------------------------------

bool Animator::AddClip(AnimationClip clip) {
    return AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

bool Animator::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return false;
    }
    if (const std::string error = CheckClip(*clip); !error.empty()) {
        Log::Error("Animator on " + GetGameObject().Path() + ": " + error);
        return false;
    }
    // Events are kept in time order, so a frame raises them without sorting.
    const auto byTime = [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.Time < b.Time;
    };
    if (!std::is_sorted(clip->Events.begin(), clip->Events.end(), byTime)) {
        auto sorted = std::make_shared<AnimationClip>(*clip);
        std::stable_sort(sorted->Events.begin(), sorted->Events.end(), byTime);
        clip = std::move(sorted);
    }
    const std::string name = clip->Name;
    _clips.insert_or_assign(name, std::move(clip));
    return true;
}

void Animator::AddClips(const AnimationLibrary& clips) {
    for (const auto& [name, clip] : clips) {
        AddClip(clip);
    }
}

bool Animator::LoadClips(const ITextResources& resources, std::string_view name) {
    const std::optional<std::string> text = resources.Load(name);
    if (!text) {
        Log::Error("Animation clips \"" + std::string(name) + "\" not found");
        return false;
    }
    auto parsed = ParseAnimationClips(*text, name);
    if (!parsed) {
        Log::Error(parsed.Error());
        return false;
    }
    AddClips(parsed.Value());
    return true;
}

const AnimationClip* Animator::GetClip(std::string_view name) const {
    const auto it = _clips.find(name);
    return it != _clips.end() ? it->second.get() : nullptr;
}

// --- Playing -----------------------------------------------------------------------------

bool Animator::Play(std::string_view name) {
    const AnimationClip* clip = GetClip(name);
    return Play(name, clip != nullptr && clip->Loop);
}

bool Animator::Play(std::string_view name, bool loop) {
    const auto it = _clips.find(name);
    if (it == _clips.end()) {
        Log::Error("Animation \"" + std::string(name) + "\" not found on " +
                   GetGameObject().Path());
        return false;
    }
    if (IsDestroyed()) {
        return false;
    }
    _current = it->second;
    _time = 0.0f;
    _loops = 0;
    _loop = loop;
    _playing = true;
    _atStart = true;
    ++_generation;
    _warnMissing = true;
    Apply(0.0f);
    _warnMissing = false;
    return true;
}

void Animator::Stop() {
    _playing = false;
    ++_generation;
}

bool Animator::Sample(std::string_view name, float time) {
    const auto it = _clips.find(name);
    if (it == _clips.end()) {
        Log::Error("Animation \"" + std::string(name) + "\" not found on " +
                   GetGameObject().Path());
        return false;
    }
    Stop();
    _current = it->second;
    _time = std::clamp(std::isfinite(time) ? time : 0.0f, 0.0f, _current->Duration());
    _warnMissing = true;
    Apply(_time);
    _warnMissing = false;
    return true;
}

std::string_view Animator::CurrentClip() const {
    return _current ? std::string_view(_current->Name) : std::string_view();
}

float Animator::NormalizedTime() const {
    const float length = _current ? _current->Duration() : 0.0f;
    return length > 0.0f ? _time / length : 0.0f;
}

void Animator::OnEnable() {
    GetEngine().GetAnimation().Add(*this);
}

void Animator::OnDisable() {
    GetEngine().GetAnimation().Remove(*this);
    if (_playing) {
        Stop();
    }
}

void Animator::Tick(float deltaTime, float unscaledDeltaTime) {
    if (_playing) {
        Advance((UnscaledTime ? unscaledDeltaTime : deltaTime) * std::max(Speed, 0.0f));
    }
}

void Animator::Advance(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    const float length = _current->Duration();
    if (length <= 0.0f) {
        // A clip of one moment: shown by Play; it ends with the first frame unless it loops.
        if (!_loop && RaiseEvents(0.0f, 0.0f, true)) {
            Finish();
        }
        return;
    }
    float from = _time;
    float to = _time + seconds;
    if (!_loop && to >= length) {
        if (RaiseEvents(from, length, _atStart)) {
            Finish();
        }
        return;
    }
    for (int passes = 0; _loop && to >= length; ++passes) {
        if (passes == kMaxPassesPerFrame) {
            _loops += static_cast<int32_t>(to / length);
            to = std::fmod(to, length);
            break;
        }
        if (!RaiseEvents(from, length, _atStart)) {
            return;
        }
        to -= length;
        from = 0.0f;
        _atStart = true;
        ++_loops;
    }
    if (!RaiseEvents(from, to, _atStart)) {
        return;
    }
    _atStart = false;
    _time = to;
    Apply(to);
}

void Animator::Finish() {
    const std::shared_ptr<const AnimationClip> clip = _current;
    const uint64_t generation = _generation;
    _time = clip->Duration();
    Apply(_time);
    if (generation != _generation) {
        return;  // a hook run by the last values stopped or restarted the player
    }
    _playing = false;
    OnComplete.Emit(clip->Name);
}

bool Animator::RaiseEvents(float from, float to, bool fromStart) {
    const std::shared_ptr<const AnimationClip> clip = _current;
    const uint64_t generation = _generation;
    for (const AnimationEvent& e : clip->Events) {
        if (e.Time > to) {
            break;
        }
        if (fromStart ? e.Time < from : e.Time <= from) {
            continue;
        }
        OnEvent.Emit(e.Name);
        if (generation != _generation || IsDestroyed()) {
            return false;
        }
    }
    return true;
}

// --- Applying ----------------------------------------------------------------------------

void Animator::Apply(float time) {
    const std::shared_ptr<const AnimationClip> clip = _current;
    const uint64_t generation = _generation;
    GameObject& self = GetGameObject();
    for (size_t i = 0; i < clip->Tracks.size(); ++i) {
        const AnimationTrack& track = clip->Tracks[i];
        GameObject* target = track.Path.empty() ? &self : self.Find(track.Path);
        const char* missing = nullptr;
        auto need = [&]<typename C>(C* component, const char* what) {
            if (component == nullptr) {
                missing = what;
            }
            return component;
        };
        const std::vector<Keyframe>& keys = track.Keys;
        if (target == nullptr) {
            missing = "object";
        } else {
            Transform& t = target->GetTransform();
            switch (track.Property) {
                case AnimatedProperty::LocalPosition:
                    t.LocalPosition = Interpolated<Vec3>(keys, time);
                    break;
                case AnimatedProperty::LocalRotation:
                    t.SetLocalEulerAngles(Interpolated<Vec3>(keys, time));
                    break;
                case AnimatedProperty::LocalScale:
                    t.LocalScale = Interpolated<Vec3>(keys, time);
                    break;
                case AnimatedProperty::GraphicColor:
                    if (auto* g = need(target->GetComponent<UI::Graphic>(), "Graphic")) {
                        g->Color = Interpolated<Color>(keys, time);
                    }
                    break;
                case AnimatedProperty::Alpha:
                    if (auto* g = need(target->GetComponent<UI::Graphic>(), "Graphic")) {
                        g->Color.a = Interpolated<float>(keys, time);
                    }
                    break;
                case AnimatedProperty::GroupAlpha:
                    if (auto* g = need(target->GetComponent<UI::CanvasGroup>(), "CanvasGroup")) {
                        g->Alpha = Interpolated<float>(keys, time);
                    }
                    break;
                case AnimatedProperty::Sprite:
                    if (auto* image = need(target->GetComponent<UI::Image>(), "Image")) {
                        image->Sprite = Stepped<std::string>(keys, time);
                    }
                    break;
                case AnimatedProperty::Active:
                    target->SetActive(Stepped<bool>(keys, time));
                    // Its hooks may have stopped, restarted or destroyed this player.
                    if (generation != _generation || IsDestroyed()) {
                        return;
                    }
                    break;
                case AnimatedProperty::AnchoredPosition:
                    if (auto* r =
                            need(target->GetComponent<UI::RectTransform>(), "RectTransform")) {
                        r->AnchoredPosition = Interpolated<Vec2>(keys, time);
                    }
                    break;
                case AnimatedProperty::SizeDelta:
                    if (auto* r =
                            need(target->GetComponent<UI::RectTransform>(), "RectTransform")) {
                        r->SizeDelta = Interpolated<Vec2>(keys, time);
                    }
                    break;
                case AnimatedProperty::Count:
                    break;
            }
        }
        if (missing != nullptr && _warnMissing) {
            Log::Warning("Animation \"" + clip->Name + "\" on " + self.Path() + ": track " +
                         std::to_string(i) + " \"" + track.Path + "\" " +
                         std::string(PropertyName(track.Property)) + ": no " + missing +
                         " there; skipped");
        }
    }
}

}  // namespace Tesk::Engine

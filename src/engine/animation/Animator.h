#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/signal/Signal.h"

namespace Tesk::Engine {

class ITextResources;

/// Plays keyframed clips on its object and the objects below it (a celebration, a score
/// effect): it holds clips by name and plays one at a time, `Play("animation")`. The engine
/// advances it once per frame, after the tweens and before LateUpdate, by the game time of
/// the frame (or the unscaled time with `UnscaledTime`) times `Speed`.
///
/// `Play` shows the clip's first moment at once, even on a hidden object, so an object can be
/// set up and then shown; from then on the clip advances in every frame the player is shown
/// (that frame too, when Play came before the animation phase). A playing clip sets
/// every property it animates each frame; once a clip that does not loop reaches its end, the
/// last values stay, the player stops and `OnComplete` is raised. Hiding or destroying the
/// player stops it without `OnComplete`, as coroutines end. Tracks whose object is missing are
/// skipped (the first time with a warning), so a designer's clip never breaks the screen.
class Animator final : public Component {
public:
    /// Playback speed: 1 as authored, 2 twice as fast, 0 frozen; negative is taken as 0.
    float Speed = 1.0f;
    /// Advance on unscaled time, so a paused game (time scale 0) still plays it.
    bool UnscaledTime = false;

    /// Adds `clip` under its name, replacing one of the same name; false (with a logged error)
    /// when `CheckClip` refuses it.
    bool AddClip(AnimationClip clip);
    bool AddClip(std::shared_ptr<const AnimationClip> clip);
    /// Adds every clip of a library.
    void AddClips(const AnimationLibrary& clips);
    /// Loads the clips of text resource `name` ("Animations/Celebration") and adds them; false
    /// (with a logged error naming the resource, the clip, the track and the key) when the
    /// resource is missing or any clip in it is wrong, in which case none is added.
    bool LoadClips(const ITextResources& resources, std::string_view name);
    /// The clip of that name, if held.
    const AnimationClip* GetClip(std::string_view name) const;

    /// Plays clip `name` from its start, looping as the clip says (or as `loop` says). An
    /// unknown name is logged and leaves the player as it was.
    bool Play(std::string_view name);
    bool Play(std::string_view name, bool loop);
    /// Stops where it is; the properties keep their values. No `OnComplete`.
    void Stop();
    /// Shows clip `name` at `time` seconds without playing it (stops a playing clip): for
    /// tests and editors. Raises no event.
    bool Sample(std::string_view name, float time);

    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const { return _playing && CurrentClip() == name; }
    /// The clip played or sampled last; empty before any.
    std::string_view CurrentClip() const;
    /// Seconds into the current pass of the clip.
    float Time() const { return _time; }
    /// `Time` over the clip's duration: 0 at the start of a pass, 1 at the end of a finished
    /// clip (0 for a clip of no length).
    float NormalizedTime() const;
    /// Passes of a looping clip completed since `Play`.
    int32_t CompletedLoops() const { return _loops; }

    /// Raised with the clip's name when a clip that does not loop has played to its end.
    Signal<const std::string&> OnComplete;
    /// Raised with the event's name when the playing clip passes one of its events.
    Signal<const std::string&> OnEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    /// The engine's step: one frame of game time and of unscaled time.
    void Tick(float deltaTime, float unscaledDeltaTime);
    /// Moves the playing clip on by `seconds` of clip time.
    void Advance(float seconds);
    void Finish();
    void Apply(float time);
    /// Raises the events in (from, to], or [from, to] at the start of a pass; false when a
    /// listener stopped, restarted or destroyed the player.
    bool RaiseEvents(float from, float to, bool fromStart);

    AnimationLibrary _clips;
    std::shared_ptr<const AnimationClip> _current;
    float _time = 0.0f;
    int32_t _loops = 0;
    uint64_t _generation = 0;
    bool _playing = false;
    bool _loop = false;
    bool _atStart = false;
    /// Missing targets are reported once per play, on its first frame.
    bool _warnMissing = false;
};

}  // namespace Tesk::Engine

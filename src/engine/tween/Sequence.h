#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Tesk::Engine {

/// A timeline of tweens and callbacks played as one tween: each item starts at its own time
/// on the sequence's clock. The sequence owns the tweens placed in it and drives them; they
/// take their start values when the timeline first reaches them. Callbacks fire when the
/// timeline passes them going forward. The sequence dies with the target of any of its tweens.
class Sequence : public Tween {
public:
    explicit Sequence(const Component* owner);

    /// Places `tween` at the end of the timeline.
    void Append(std::shared_ptr<Tween> tween);
    /// Places `tween` at the start of the item placed last.
    void Join(std::shared_ptr<Tween> tween);
    /// Places `tween` at `time` seconds.
    void Insert(float time, std::shared_ptr<Tween> tween);
    /// Leaves `seconds` of nothing at the end.
    void AppendInterval(float seconds);
    /// Calls `callback` at the end of the timeline as it is now.
    void AppendCallback(std::function<void()> callback);
    /// Calls `callback` at `time` seconds.
    void InsertCallback(float time, std::function<void()> callback);

    bool DependsOn(const GameObject* target, const Component* owner) const override;

protected:
    void Apply(float eased, int32_t loop, bool backward) override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        /// The tween's own time when last driven.
        float applied;
    };
    void Place(float start, std::shared_ptr<Tween> tween);
    void FireCallbacks(float from, float to);

    std::vector<Item> _items;
    float _lastStart = 0.0f;
    int32_t _callbackLoop = -1;
    float _callbackTime = -1.0f;
};

}  // namespace Tesk::Engine

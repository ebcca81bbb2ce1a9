#pragma once

#include <functional>
#include <utility>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Tesk::Engine {

namespace Detail {

template <typename V>
V Interpolate(const V& from, const V& to, float t) {
    return from + (to - from) * t;
}

/// Rotations take the shortest way round.
template <>
inline Quaternion Interpolate(const Quaternion& from, const Quaternion& to, float t) {
    return glm::slerp(from, to, t);
}

}  // namespace Detail

/// Tweens any value that can be read and written: the building block of every move, scale,
/// rotation, fade and fill tween. The start value is read when the tween gets past its delay,
/// so a tween queued behind another starts from where the other ended.
template <typename V>
class ValueTween : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;
    /// Adjusts the start and end once the start is known (e.g. the short way round).
    using Prepare = std::function<void(V& from, V& to)>;

    ValueTween(const GameObject* target, const Component* owner, Getter get, Setter set, V to,
               float duration, Prepare prepare = {})
        : Tween(target, owner),
          _get(std::move(get)),
          _set(std::move(set)),
          _prepare(std::move(prepare)),
          _from(to),
          _to(to) {
        Duration = duration;
    }

    const V& From() const { return _from; }
    const V& To() const { return _to; }

protected:
    void Begin() override {
        _from = _get();
        if (_prepare) {
            _prepare(_from, _to);
        }
    }
    void Apply(float eased, int32_t /*loop*/, bool /*backward*/) override {
        _set(Detail::Interpolate(_from, _to, eased));
    }

private:
    Getter _get;
    Setter _set;
    Prepare _prepare;
    V _from;
    V _to;
};

}  // namespace Tesk::Engine

#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Engine {

ShakeTween::ShakeTween(const GameObject* target, const Component* owner, Getter get, Setter set,
                       float duration, const ShakeOptions& options, Random& random)
    : Tween(target, owner),
      _get(std::move(get)),
      _set(std::move(set)),
      _options(options),
      _random(random) {
    Duration = duration;
    EaseType = Ease::Linear;
}

void ShakeTween::Begin() {
    _origin = _get();
    const int32_t segments = std::max(
        2, static_cast<int32_t>(std::lround(static_cast<float>(_options.Vibrato) * Duration)));
    const float randomness = std::clamp(_options.Randomness, 0.0f, 180.0f);
    _points.assign(1, Vec3(0.0f));
    float angle = _random.Range(0.0f, 360.0f);
    for (int32_t i = 1; i < segments; ++i) {
        // Each kick heads roughly back the way the last one came, so the shake stays centred.
        angle += 180.0f + _random.Range(-randomness, randomness);
        const float a = glm::radians(angle);
        const float share =
            _options.FadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        const Vec3 direction(std::cos(a), std::sin(a), _random.Range(-1.0f, 1.0f));
        _points.push_back(direction * _options.Strength * share);
    }
    _points.emplace_back(0.0f);
}

void ShakeTween::Apply(float eased, int32_t /*loop*/, bool /*backward*/) {
    const float t = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
    const auto i = std::min(static_cast<size_t>(t), _points.size() - 2);
    const float f = t - static_cast<float>(i);
    _set(_origin + _points[i] + (_points[i + 1] - _points[i]) * f);
}

}  // namespace Tesk::Engine

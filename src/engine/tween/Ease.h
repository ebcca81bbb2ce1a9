#pragma once

#include <cstdint>
#include <string_view>

namespace Tesk::Engine {

/// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of
/// the change applied. The classic set of in/out/in-out curves; Back and Elastic overshoot
/// (values outside [0, 1]).
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// The curve `ease` at progress `t` in [0, 1]; every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

/// The curve's name as written in code ("OutBack"), for messages and tests.
std::string_view EaseName(Ease ease);

}  // namespace Tesk::Engine

#pragma once

#include <string_view>

#include "core/config/ConfigLoader.h"
#include "engine/animation/AnimationClip.h"

namespace Tesk::Engine {

/// Reads clips from content, so a designer changes an animation without a build:
///
/// ```json
/// {"Clips": [{"Name": "animation", "Length": 3.333, "Loop": false,
///   "Tracks": [{"Path": "Stars/Star1", "Property": "LocalScale",
///               "Keys": [{"Time": 0, "Value": 0, "Ease": "OutBack"},
///                        {"Time": 0.4, "Value": [1, 1, 1]}]}],
///   "Events": [{"Time": 0.4, "Name": "Burst"}]}]}
/// ```
///
/// Values: numbers for `Alpha`/`GroupAlpha`, `[x, y]` for `AnchoredPosition`/`SizeDelta`,
/// `[x, y, z]` (or one number) for `LocalPosition`... `LocalScale` (one number: every axis)
/// and `LocalRotation` (one number: the angle about z), `[r, g, b]` or `[r, g, b, a]` in 0..1
/// for `Color`, a string for `Sprite`, true/false for `Active`. `Ease` is a curve's name
/// (default `Linear`); `Length` (default 0: the last key) and `Loop` (default false) are
/// optional. The text is checked whole: any fault (bad JSON, an unknown member, a value of the
/// wrong kind, keys out of order, two clips of one name) refuses it with one line naming
/// `source`, the clip, the track and the key.
Configuration::ConfigResult<AnimationLibrary> ParseAnimationClips(std::string_view text,
                                                                  std::string_view source);

}  // namespace Tesk::Engine

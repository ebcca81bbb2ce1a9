#pragma once

#include <span>
#include <string_view>

#include "core/math/Random.h"

namespace Tesk {

/// The first names the computer opponent is introduced by, one fixed list per gender.
class BotConfig {
public:
    /// The male names in their fixed order; a name listed twice is drawn twice as often.
    static std::span<const std::string_view> MaleNames();
    /// The female names in their fixed order; a name listed twice is drawn twice as often.
    static std::span<const std::string_view> FemaleNames();
    /// A uniformly drawn entry of the male or the female list; the text is UTF-8.
    static std::string_view GetNameByGender(bool male, Random& random);
};

}  // namespace Tesk

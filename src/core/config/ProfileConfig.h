#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Random.h"

namespace Configuration {

/// The avatar lists. An opponent's avatar index runs over its gender's own list followed by
/// `GeneralSprites`, so either gender can also draw the shared pictures.
struct ProfileConfig {
    /// The player's selectable avatars; `PlayerData.AvatarIndex` indexes it, 0 is the default.
    std::vector<std::string> ProfilSprites;
    std::vector<std::string> MaleSprites;
    std::vector<std::string> FemaleSprites;
    std::vector<std::string> GeneralSprites;

    /// A uniform opponent avatar index in [0, gender list + general list).
    int32_t RandomIndexForGender(bool male, Tesk::Random& random) const;
    /// The opponent avatar at `index`; an index out of range logs a warning and falls back to
    /// the first picture of the gender's list (or of the general list).
    const std::string& GetSpriteAtIndex(int32_t index, bool male) const;
    /// The player avatar at `index`, falling back to avatar 0 with a warning when out of range.
    const std::string& GetProfilSprite(int32_t index) const;

private:
    const std::vector<std::string>& GenderSprites(bool male) const {
        return male ? MaleSprites : FemaleSprites;
    }
};

}  // namespace Configuration

#include "core/config/ProfileConfig.h"

#include "core/log/Log.h"

namespace Configuration {

namespace {

// Only reachable with tables the loader would have refused; a blank name makes the asset
// loader use its default picture.
const std::string& NoSprite() {
    static const std::string none;
    return none;
}

}  // namespace

int32_t ProfileConfig::RandomIndexForGender(bool male, Tesk::Random& random) const {
    const size_t count = GenderSprites(male).size() + GeneralSprites.size();
    return random.Range(0, static_cast<int32_t>(count));
}

const std::string& ProfileConfig::GetSpriteAtIndex(int32_t index, bool male) const {
    const std::vector<std::string>& own = GenderSprites(male);
    if (index >= 0) {
        const size_t i = static_cast<size_t>(index);
        if (i < own.size()) {
            return own[i];
        }
        if (i - own.size() < GeneralSprites.size()) {
            return GeneralSprites[i - own.size()];
        }
    }
    Tesk::Log::Warning("Opponent avatar index " + std::to_string(index) + " is out of range for " +
                       (male ? "male" : "female") + " opponents; using the first avatar");
    if (!own.empty()) {
        return own.front();
    }
    return GeneralSprites.empty() ? NoSprite() : GeneralSprites.front();
}

const std::string& ProfileConfig::GetProfilSprite(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < ProfilSprites.size()) {
        return ProfilSprites[static_cast<size_t>(index)];
    }
    Tesk::Log::Warning("Player avatar index " + std::to_string(index) +
                       " is out of range; using avatar 0");
    return ProfilSprites.empty() ? NoSprite() : ProfilSprites.front();
}

}  // namespace Configuration

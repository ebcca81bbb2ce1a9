#pragma once

namespace Tesk::Save {

/// The player's switches for notifications, music and sound effects.
class SettingsData {
public:
    bool IsNotificationsOn = true;
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool Dirty = false;

    /// True when music or sound effects are on.
    bool IsIngameSoundOn() const { return IsMusicOn || IsSoundsOn; }
};

}  // namespace Tesk::Save

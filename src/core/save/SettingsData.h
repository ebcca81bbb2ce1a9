#pragma once

namespace Tesk::Save {

/// The player's switches for notifications, music and sound effects. Every change made through
/// its operations sets `Dirty`.
class SettingsData {
public:
    bool IsNotificationsOn = true;
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool Dirty = false;

    /// True when music or sound effects are on.
    bool IsIngameSoundOn() const { return IsMusicOn || IsSoundsOn; }

    void ToggleSounds() { Set(IsSoundsOn, !IsSoundsOn); }
    void ToggleMusic() { Set(IsMusicOn, !IsMusicOn); }
    void ToggleNotifications() { Set(IsNotificationsOn, !IsNotificationsOn); }
    /// The match's one sound switch: off silences music and effects, on brings back the effects
    /// alone (music is the menu's to turn on).
    void ToggleIngameSound() {
        if (IsIngameSoundOn()) {
            IsMusicOn = false;
            Set(IsSoundsOn, false);
        } else {
            Set(IsSoundsOn, true);
        }
    }

private:
    void Set(bool& which, bool on) {
        which = on;
        Dirty = true;
    }
};

}  // namespace Tesk::Save

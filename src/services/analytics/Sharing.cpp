#include "services/analytics/Sharing.h"

#include "core/prefs/Preferences.h"

namespace Tesk::Analytics {

bool SharingChosen(const IPreferences& preferences) {
    return preferences.GetInt(kShareUsagePref, 1) != 0;
}

void ChooseSharing(IPreferences& preferences, bool on) {
    preferences.SetInt(kShareUsagePref, on ? 1 : 0);
    preferences.Save();
}

}  // namespace Tesk::Analytics

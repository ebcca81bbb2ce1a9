#pragma once

#include <string_view>

namespace Tesk {
class IPreferences;
}

namespace Tesk::Analytics {

/// The preference of the "Share usage data" switch (1 on, 0 off; on when absent).
inline constexpr std::string_view kShareUsagePref = "ShareUsageData";
/// The preference naming the URL the events are posted to; nothing is posted without it.
inline constexpr std::string_view kEndpointPref = "AnalyticsEndpoint";

bool SharingChosen(const IPreferences& preferences);
/// Keeps the switch (and writes the preferences at once).
void ChooseSharing(IPreferences& preferences, bool on);

}  // namespace Tesk::Analytics

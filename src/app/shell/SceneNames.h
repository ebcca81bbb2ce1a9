#pragma once

#include <string_view>

namespace Tesk::App {

/// The start-up screen, which is also the loading screen of every scene change.
inline constexpr std::string_view kSplashSceneName = "0_SplashScreen";
/// The main menu.
inline constexpr std::string_view kMenuSceneName = "1_Menu";
/// The match (and the tutorial, which runs inside the first match).
inline constexpr std::string_view kGameSceneName = "2_Game";

}  // namespace Tesk::App

#pragma once

// The preference store is shared with the game logic: the save store keeps its first-start and
// repair markers there.
#include "core/prefs/Preferences.h"

namespace Tesk::Engine {

using Tesk::IPreferences;
using Tesk::JsonFilePreferences;
using Tesk::MemoryPreferences;

}  // namespace Tesk::Engine

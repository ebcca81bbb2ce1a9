#pragma once

// Signals are shared with the game logic, which raises class-level events of its own.
#include "core/signal/Signal.h"

namespace Tesk::Engine {

using Tesk::Connection;
using Tesk::Signal;

}  // namespace Tesk::Engine

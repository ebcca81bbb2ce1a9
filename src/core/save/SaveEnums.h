#pragma once

#include <cstdint>

namespace Tesk::Save {

/// The computer opponent's difficulty; the steered rolls read it.
enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

/// How the next match is played: alone against a target, or against the computer.
enum class PlayMode : int32_t { Solo = 0, Multi = 1, Rooms = 2 };

}  // namespace Tesk::Save

namespace Tesk {

/// The three mini-games, and none.
enum class MiniGameType : int32_t { None = 0, Spin = 1, Scratch = 2, SevenUp = 3 };

}  // namespace Tesk

#pragma once

#include <cstdint>

namespace Tesk {

/// A die's lock state. `Rolling` exists for completeness; nothing assigns it.
enum class DiceState : int32_t {
    Rolling = 0,
    Locked = 1,
    Default = 2,
};

}  // namespace Tesk

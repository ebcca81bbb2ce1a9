#pragma once

// Reads a binary-formatter stream back into an object graph. The bytes are treated as hostile:
// every malformed, truncated, oversized, cyclic or unsupported stream is a failure with a
// reason, and nothing the reader builds grows beyond the size of the input.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::Nrbf {

/// The deepest nesting of records the reader follows, inline or by reference.
constexpr int kMaxDepth = 64;

/// Reads the one graph the stream holds, whatever library names it carries.
Result<ObjectPtr> Read(std::span<const std::uint8_t> bytes);

/// Reads a graph whose root must be an object of the named class (its library may be any).
Result<ObjectPtr> ReadRoot(std::span<const std::uint8_t> bytes, std::string_view className);

}  // namespace Tesk::Save::Nrbf

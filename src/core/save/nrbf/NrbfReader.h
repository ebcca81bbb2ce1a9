#pragma once

// Reads a binary-formatter stream back into an object graph. The bytes are treated as hostile:
// every malformed, truncated, oversized, cyclic or unsupported stream is a failure with a
// reason, and what the reader builds is bounded by the input's size (see MemoryBudget).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::Nrbf {

/// The deepest nesting of records the reader follows, inline or by reference.
constexpr int kMaxDepth = 64;

/// The most the reader allocates for a stream of `inputSize` bytes, both passes together:
/// four times the input plus a fixed 1 MiB, so that every real save (a few kilobytes, each
/// byte of which becomes tens of bytes of graph) fits and no hostile stream can take more.
/// Records shared by reference are built once, so sharing costs nothing extra.
constexpr std::size_t kBudgetFactor = 4;
constexpr std::size_t kBudgetAllowance = std::size_t{1} << 20;
constexpr std::size_t MemoryBudget(std::size_t inputSize) {
    return kBudgetFactor * inputSize + kBudgetAllowance;
}

/// Reads the one graph the stream holds, whatever library names it carries.
Result<ObjectPtr> Read(std::span<const std::uint8_t> bytes);

/// Reads a graph whose root must be an object of the named class (its library may be any).
Result<ObjectPtr> ReadRoot(std::span<const std::uint8_t> bytes, std::string_view className);

}  // namespace Tesk::Save::Nrbf

#pragma once

// Turns an object graph into a binary-formatter stream exactly as the .NET runtime's own
// formatter lays it out, so that files we write and files it writes are the same bytes.

#include <cstdint>
#include <vector>

#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::Nrbf {

/// Serializes the graph under `root`; fails on graphs the format cannot carry (invalid UTF-8,
/// empty pointers, a list whose capacity is below its count, one class with two layouts).
Result<std::vector<std::uint8_t>> Write(const Object& root);

}  // namespace Tesk::Save::Nrbf

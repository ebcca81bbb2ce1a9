// Feeds arbitrary bytes to the save-format reader. Besides never crashing, hanging or
// allocating without bound, whatever it accepts must survive a round trip: writing the graph
// and reading that back gives a graph that writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace Nrbf = Tesk::Save::Nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = Nrbf::Read(std::span<const std::uint8_t>(data, size));
    if (!read) {
        return 0;
    }
    // Some accepted graphs cannot be written back (a class seen with two layouts, an empty
    // library name); those have nothing to round-trip.
    auto first = Nrbf::Write(*read.Value());
    if (!first) {
        return 0;
    }
    auto again = Nrbf::Read(first.Value());
    if (!again) {
        __builtin_trap();
    }
    auto second = Nrbf::Write(*again.Value());
    if (!second || second.Value() != first.Value()) {
        __builtin_trap();
    }
    return 0;
}

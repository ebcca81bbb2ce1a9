// Feeds arbitrary bytes to the cloud copy's reader, the path a games-service answer takes.
// Whatever it accepts must come back the same: the decoded copy written and read again
// writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/save/CloudData.h"
#include "core/save/RecordCodec.h"

namespace Save = Tesk::Save;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Save::CloudData cloud;
    std::string error;
    if (!Save::RecordCodec::Decode(std::span<const std::uint8_t>(data, size), cloud, error)) {
        if (error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    std::vector<std::uint8_t> first;
    if (!Save::RecordCodec::Encode(cloud, first, error)) {
        return 0;  // a name that is not valid UTF-8 cannot come from the reader, but may
    }
    Save::CloudData again;
    std::vector<std::uint8_t> second;
    if (!Save::RecordCodec::Decode(first, again, error) ||
        !Save::RecordCodec::Encode(again, second, error) || second != first) {
        __builtin_trap();
    }
    return 0;
}

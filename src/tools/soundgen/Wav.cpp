#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace Tesk::SoundGen {

namespace {

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Byte by byte: GCC 12 warns of an overflow in the range insert of a four-byte tag.
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<Buffer>& channels) {
    if (channels.empty() || channels.size() > 2 ||
        (channels.size() == 2 && channels[0].size() != channels[1].size())) {
        throw std::invalid_argument("EncodeWav needs one or two channels of equal length");
    }
    const std::uint32_t count = static_cast<std::uint32_t>(channels.size());
    const std::uint32_t frames = static_cast<std::uint32_t>(channels[0].size());
    const std::uint32_t blockAlign = 2 * count;
    const std::uint32_t dataBytes = frames * blockAlign;
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, count, 2);
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        for (const Buffer& channel : channels) {
            const double scaled = std::clamp(channel[i], -1.0, 1.0) * 32767.0;
            const auto sample = static_cast<std::int16_t>(std::lround(scaled));
            Put(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return out;
}

}  // namespace Tesk::SoundGen

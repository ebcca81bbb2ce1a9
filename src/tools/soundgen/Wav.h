#pragma once

#include <cstdint>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace Tesk::SoundGen {

/// A complete 16-bit PCM WAV file at kSampleRate: one channel, or two for stereo, of equal
/// length. Samples beyond full scale are clamped rather than wrapped.
std::vector<std::uint8_t> EncodeWav(const std::vector<Buffer>& channels);

}  // namespace Tesk::SoundGen

#include "core/math/Random.h"

#include <cstddef>

namespace Tesk {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    for (uint64_t& s : _s) {
        s = SplitMix64(seed);
    }
}

bool Random::SetState(const StateWords& state) {
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) {
        return false;
    }
    for (std::size_t i = 0; i < state.size(); ++i) {
        _s[i] = state[i];
    }
    return true;
}

uint64_t Random::NextU64() {
    const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased without a division on the common path.
    uint64_t x = NextU64() >> 32;
    uint64_t m = x * span;
    uint64_t low = m & 0xFFFFFFFFULL;
    if (low < span) {
        const uint64_t threshold = (0x100000000ULL - span) % span;
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * span;
            low = m & 0xFFFFFFFFULL;
        }
    }
    return static_cast<int32_t>(min + static_cast<int64_t>(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 occur.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace Tesk

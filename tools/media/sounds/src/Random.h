// A small deterministic noise source: the same seed gives the same sounds on
// every machine, unlike std::rand or the distributions of <random>.
#pragma once

#include <cstdint>

namespace synth {

class Random {
public:
    explicit Random(std::uint32_t seed) : mState(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(next() >> 8) / 8388608.0f - 1.0f; }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

private:
    std::uint32_t mState;
};

}  // namespace synth

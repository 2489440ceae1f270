// Reads a sound of the game the way the game does: by name from the resource
// group "General", decoded by libsndfile through the engine's data stream.
#pragma once

#include <string>
#include <vector>

namespace bwtest {

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    int majorFormat = 0;         // SF_FORMAT_WAV, SF_FORMAT_OGG, ...
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    double seconds() const { return sampleRate ? double(frames()) / sampleRate : 0.0; }
    // One channel's samples.
    std::vector<float> channel(int c) const;
};

// Throws std::runtime_error if the name does not resolve or does not decode.
DecodedSound decodeSound(const std::string& name);

// The sounds the game plays: the one-shot effects, and the loops.
const std::vector<std::string>& effectNames();

}  // namespace bwtest

// A block of float samples, one vector per channel, and the ways to write it.
#pragma once

#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

class AudioBuffer {
public:
    AudioBuffer(int channels, std::size_t frames);

    int channels() const { return static_cast<int>(mData.size()); }
    std::size_t frames() const { return mData.empty() ? 0 : mData[0].size(); }
    float* channel(int c) { return mData[c].data(); }
    const float* channel(int c) const { return mData[c].data(); }

    // Adds a mono signal at a frame offset, panned (-1 left .. 1 right); on a
    // mono buffer the pan is ignored. Samples past the end are dropped.
    void mix(const std::vector<float>& mono, std::size_t offset, float gain, float pan = 0.0f);

    float peak() const;
    // Scales so that the loudest sample reaches `target` (no change if silent).
    void normalise(float target);
    // Short fades at both ends, for one-shot effects that must not click.
    void fadeEdges(double inSeconds, double outSeconds);
    // Copies frames [from, from + count) into a new buffer.
    AudioBuffer slice(std::size_t from, std::size_t count) const;

    // 16-bit PCM WAV, or Ogg Vorbis at the given quality (0..1). Throws on error.
    void writeWav(const std::string& path) const;
    void writeOgg(const std::string& path, double quality) const;

private:
    void write(const std::string& path, int format, double quality) const;
    std::vector<std::vector<float>> mData;
};

}  // namespace synth

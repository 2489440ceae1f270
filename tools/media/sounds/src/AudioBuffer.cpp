/*
 * Holds audio as one float vector per channel, all of the same length, with in-place mixing,
 * normalising and edge fades before writing through libsndfile. Writes clamp every sample to [-1,
 * 1], and Ogg output then goes through stampOggSerial so its serial is fixed.
 */
#include "AudioBuffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "OggStamp.h"

namespace synth {

AudioBuffer::AudioBuffer(int channels, std::size_t frames)
    : mData(static_cast<std::size_t>(channels), std::vector<float>(frames, 0.0f)) {}

void AudioBuffer::mix(const std::vector<float>& mono, std::size_t offset, float gain, float pan) {
    const std::size_t n = frames();
    if (offset >= n) return;
    // Only the part that fits is added: a 1000-frame signal at offset 9500 in a 10000-frame buffer
    // adds 500 frames.
    const std::size_t count = std::min(mono.size(), n - offset);
    if (channels() == 1) {
        float* out = channel(0) + offset;
        for (std::size_t i = 0; i < count; ++i) out[i] += mono[i] * gain;
        return;
    }
    // Constant-power pan law.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * M_PI / 4.0;
    const float left = gain * static_cast<float>(std::cos(angle)) * static_cast<float>(M_SQRT2);
    const float right = gain * static_cast<float>(std::sin(angle)) * static_cast<float>(M_SQRT2);
    float* l = channel(0) + offset;
    float* r = channel(1) + offset;
    for (std::size_t i = 0; i < count; ++i) {
        l[i] += mono[i] * left;
        r[i] += mono[i] * right;
    }
}

float AudioBuffer::peak() const {
    float p = 0.0f;
    for (const auto& c : mData)
        for (float s : c) p = std::max(p, std::fabs(s));
    return p;
}

void AudioBuffer::normalise(float target) {
    const float p = peak();
    // A silent or empty buffer has peak 0 and is left alone, so there is no division by zero;
    // otherwise peak 0.45 and target 0.9 give gain 2.
    if (p <= 0.0f) return;
    const float g = target / p;
    for (auto& c : mData)
        for (float& s : c) s *= g;
}

void AudioBuffer::fadeEdges(double inSeconds, double outSeconds) {
    const std::size_t n = frames();
    // Each fade is capped at the buffer length. At 0.01 s a ramp spans 441 frames; the first frame
    // is scaled by 0, and so is the very last frame on the out side.
    const std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * kSampleRate));
    const std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * kSampleRate));
    for (auto& c : mData) {
        for (std::size_t i = 0; i < in; ++i) c[i] *= static_cast<float>(i) / in;
        for (std::size_t i = 0; i < out; ++i) c[n - 1 - i] *= static_cast<float>(i) / out;
    }
}

AudioBuffer AudioBuffer::slice(std::size_t from, std::size_t count) const {
    AudioBuffer result(channels(), count);
    for (int c = 0; c < channels(); ++c) {
        // Frames past the source's end stay zero, so the result always has count frames.
        for (std::size_t i = 0; i < count && from + i < frames(); ++i)
            result.mData[c][i] = mData[c][from + i];
    }
    return result;
}

void AudioBuffer::writeWav(const std::string& path) const {
    write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.0);
}

void AudioBuffer::writeOgg(const std::string& path, double quality) const {
    write(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality);
    stampOggSerial(path, 0x42574d31u);  // "BWM1"
}

void AudioBuffer::write(const std::string& path, int format, double quality) const {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels();
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    } else {
        // Clip rather than wrap around should a sample overshoot.
        int on = SF_TRUE;
        sf_command(file, SFC_SET_CLIPPING, nullptr, on);
    }
    std::vector<float> interleaved(frames() * channels());
    for (std::size_t i = 0; i < frames(); ++i)
        for (int c = 0; c < channels(); ++c)
            interleaved[i * channels() + c] = std::clamp(mData[c][i], -1.0f, 1.0f);
    // Small blocks: the Vorbis encoder behind libsndfile crashes on one huge write.
    const std::size_t block = 4096;
    sf_count_t written = 0;
    for (std::size_t at = 0; at < frames(); at += block) {
        const std::size_t count = std::min(block, frames() - at);
        written += sf_writef_float(file, interleaved.data() + at * channels(),
                                   static_cast<sf_count_t>(count));
    }
    // The error text is read before closing, since the handle is gone afterwards; a total below
    // the frame count throws.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != static_cast<sf_count_t>(frames()))
        throw std::runtime_error("short write to " + path + ": " + error);
}

}  // namespace synth

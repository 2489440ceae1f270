/*
 * Applies effects for a send bus: both functions replace the buffer's contents with the wet signal
 * only, and no dry part is kept. The echo is a ping-pong delay, and the reverb runs each channel
 * through parallel damped combs and then series all-passes.
 */
#include "Room.h"

#include <algorithm>
#include <vector>

namespace synth {

void applyEcho(AudioBuffer& send, double delaySeconds, double feedback) {
    const std::size_t delay =
        std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * kSampleRate));
    std::vector<float> left(delay), right(delay);
    const bool stereo = send.channels() == 2;
    float* l = send.channel(0);
    float* r = stereo ? send.channel(1) : send.channel(0);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < send.frames(); ++i) {
        const float outL = left[pos];
        const float outR = right[pos];
        const float inL = l[i];
        const float inR = stereo ? r[i] : 0.0f;
        // Repeats alternate sides, and each one is a little darker.
        left[pos] = 0.5f * (inL + inR) + static_cast<float>(feedback) * outR * 0.92f;
        right[pos] = static_cast<float>(feedback) * outL * 0.92f;
        l[i] = outL;
        if (stereo) r[i] = outR;
        if (++pos == delay) pos = 0;
    }
}

namespace {
class Comb {
public:
    Comb(std::size_t length, float feedback) : mBuffer(length), mFeedback(feedback) {}
    float process(float in) {
        const float out = mBuffer[mPos];
        mStore = out * 0.8f + mStore * 0.2f;  // damping: the room swallows the highs
        mBuffer[mPos] = in + mStore * mFeedback;
        if (++mPos == mBuffer.size()) mPos = 0;
        return out;
    }

private:
    std::vector<float> mBuffer;
    float mFeedback;
    float mStore = 0.0f;
    std::size_t mPos = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : mBuffer(length) {}
    float process(float in) {
        const float buffered = mBuffer[mPos];
        mBuffer[mPos] = in + buffered * 0.5f;
        if (++mPos == mBuffer.size()) mPos = 0;
        return buffered - in;
    }

private:
    std::vector<float> mBuffer;
    std::size_t mPos = 0;
};
}  // namespace

void applyReverb(AudioBuffer& send, double size) {
    static const std::size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const std::size_t kAllPasses[] = {556, 441, 341, 225};
    // Size 0..1 sets comb feedback from 0.7 to 0.98, and the input is scaled by 0.015 before the
    // eight combs are summed. Each channel gets fresh filters that start silent.
    const float feedback = 0.7f + 0.28f * static_cast<float>(std::clamp(size, 0.0, 1.0));
    for (int c = 0; c < send.channels(); ++c) {
        const std::size_t spread = c == 0 ? 0 : 23;  // the right ear hears a slightly other room
        std::vector<Comb> combs;
        for (std::size_t length : kCombs) combs.emplace_back(length + spread, feedback);
        std::vector<AllPass> passes;
        for (std::size_t length : kAllPasses) passes.emplace_back(length + spread);
        float* data = send.channel(c);
        for (std::size_t i = 0; i < send.frames(); ++i) {
            const float in = data[i] * 0.015f;
            float out = 0.0f;
            for (auto& comb : combs) out += comb.process(in);
            for (auto& pass : passes) out = pass.process(out);
            data[i] = out;
        }
    }
}

}  // namespace synth

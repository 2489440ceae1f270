/*
 * Generates single voices sample by sample from an oscillator whose pitch and level follow
 * functions of time, then mixes them into mono buffers at given offsets. sweep evaluates both
 * curves at each sample's time in seconds. glide, strike and hold return lambdas that capture
 * their parameters by value, so the curves can outlive the call that made them.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::vector<float> sweep(double seconds, Waveform wave, const Curve& freq, const Curve& amp,
                         float duty, std::uint32_t seed) {
    const auto n = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    Oscillator osc(wave, duty, seed);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = osc.next(freq(t)) * static_cast<float>(amp(t));
    }
    return out;
}

Curve glide(double a, double b, double seconds) {
    // Interpolates geometrically, not linearly. For example, a=200, b=800 and seconds=0.5 at
    // t=0.25 gives 200·4^0.5 = 400 Hz. From t=seconds onward the clamp holds the value at b.
    return [=](double t) { return a * std::pow(b / a, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve strike(double attack, double decayTime) {
    return [=](double t) {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / decayTime);
    };
}

Curve hold(double seconds, double level) {
    return [=](double t) {
        const double edge = 0.01;
        if (t < edge) return level * t / edge;
        if (t > seconds - edge) return level * std::max(0.0, (seconds - t) / edge);
        return level;
    };
}

AudioBuffer effectBuffer(double seconds) {
    return AudioBuffer(1, static_cast<std::size_t>(seconds * kSampleRate));
}

void place(AudioBuffer& target, const std::vector<float>& voice, double at, float gain) {
    target.mix(voice, static_cast<std::size_t>(at * kSampleRate), gain);
}

}  // namespace synth

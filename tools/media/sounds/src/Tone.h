// Building blocks for the one-shot effects: a voice whose pitch and loudness
// follow functions of time, mixed into a mono effect buffer.
#pragma once

#include <functional>
#include <vector>

#include "AudioBuffer.h"
#include "Oscillator.h"

namespace synth {

using Curve = std::function<double(double)>;

// `seconds` of an oscillator at pitch freq(t) Hz and level amp(t).
std::vector<float> sweep(double seconds, Waveform wave, const Curve& freq, const Curve& amp,
                         float duty = 0.5f, std::uint32_t seed = 1);

// Exponential glide from a to b over `seconds` (a, b > 0).
Curve glide(double a, double b, double seconds);
// Quick attack then an exponential fall with the given time constant.
Curve strike(double attack, double decayTime);
// Flat level with short fades at both ends, over `seconds`.
Curve hold(double seconds, double level = 1.0);

// A mono effect buffer of the given length.
AudioBuffer effectBuffer(double seconds);
// Adds a voice at `at` seconds.
void place(AudioBuffer& target, const std::vector<float>& voice, double at, float gain);

}  // namespace synth

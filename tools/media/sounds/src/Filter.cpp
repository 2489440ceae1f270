/*
 * Runs one state-variable filter step per sample, with two integrator states carried between
 * calls; the mode picks which output is returned.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

#include "AudioBuffer.h"

namespace synth {

float Filter::process(float input, double cutoff) {
    // Cutoff is clamped to 10..19845 Hz (0.45 of the sample rate), which keeps the tangent finite
    // and below its pole at half the rate.
    cutoff = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    const double g = std::tan(M_PI * cutoff / kSampleRate);
    const double k = 1.0 / mResonance;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - mIc2;
    const double v1 = a1 * mIc1 + a2 * v3;
    const double v2 = mIc2 + a2 * mIc1 + a3 * v3;
    mIc1 = 2.0 * v1 - mIc1;
    mIc2 = 2.0 * v2 - mIc2;
    switch (mMode) {
        case FilterMode::LowPass:
            return static_cast<float>(v2);
        case FilterMode::BandPass:
            return static_cast<float>(v1);
        case FilterMode::HighPass:
            return static_cast<float>(input - k * v1 - v2);
    }
    return 0.0f;
}

}  // namespace synth

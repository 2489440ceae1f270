#include "Oscillator.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "AudioBuffer.h"

namespace synth {

namespace {
// Smooths the jump of a naive waveform over one sample on either side of it.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

Waveform waveformFromName(const char* name) {
    static const struct {
        const char* name;
        Waveform shape;
    } kShapes[] = {{"sine", Waveform::Sine},   {"triangle", Waveform::Triangle},
                   {"saw", Waveform::Saw},     {"square", Waveform::Square},
                   {"pulse", Waveform::Pulse}, {"noise", Waveform::Noise}};
    for (const auto& s : kShapes)
        if (std::strcmp(s.name, name) == 0) return s.shape;
    throw std::runtime_error(std::string("unknown waveform '") + name + "'");
}

float Oscillator::next(double frequency) {
    const double dt = frequency / kSampleRate;
    const double t = mPhase;
    double value = 0.0;
    switch (mShape) {
        case Waveform::Sine:
            value = std::sin(2.0 * M_PI * t);
            break;
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Waveform::Triangle:
            // Its overtones fall fast enough that the naive shape stays clean.
            value = 4.0 * std::fabs(t - 0.5) - 1.0;
            break;
        case Waveform::Square:
        case Waveform::Pulse: {
            const double duty = mShape == Waveform::Pulse ? mDuty : 0.5;
            value = t < duty ? 1.0 : -1.0;
            value += polyBlep(t, dt);
            value -= polyBlep(std::fmod(t + 1.0 - duty, 1.0), dt);
            value -= 2.0 * duty - 1.0;  // a narrow pulse is not centred on zero
            break;
        }
        case Waveform::Noise:
            // Sample-and-hold noise: its "pitch" is the rate of new values,
            // which is what gives chip drums their colour.
            if (t + dt >= 1.0 || mHeldNoise == 0.0f) mHeldNoise = mNoise.bipolar() + 1e-6f;
            value = mHeldNoise;
            break;
    }
    mPhase += dt;
    if (mPhase >= 1.0) mPhase -= std::floor(mPhase);
    return static_cast<float>(value);
}

}  // namespace synth

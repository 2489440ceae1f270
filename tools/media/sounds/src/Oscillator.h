// Band-limited oscillators (PolyBLEP) for the classic synthesiser shapes.
#pragma once

#include "Random.h"

namespace synth {

enum class Waveform { Sine, Triangle, Saw, Square, Pulse, Noise };

// Parses "sine", "triangle", "saw", "square", "pulse", "noise"; throws otherwise.
Waveform waveformFromName(const char* name);

class Oscillator {
public:
    explicit Oscillator(Waveform shape, float duty = 0.5f, std::uint32_t seed = 1)
        : mShape(shape), mDuty(duty), mNoise(seed) {}

    void setDuty(float duty) { mDuty = duty; }
    void setPhase(double phase) { mPhase = phase; }

    // Next sample at the given frequency in Hz.
    float next(double frequency);

private:
    Waveform mShape;
    float mDuty;
    double mPhase = 0.0;
    float mHeldNoise = 0.0f;
    Random mNoise;
};

}  // namespace synth

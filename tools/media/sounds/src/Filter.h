// State-variable filter (Simper's trapezoidal form): stable while the cutoff
// moves, which the sweeps of the effects rely on.
#pragma once

namespace synth {

enum class FilterMode { LowPass, BandPass, HighPass };

class Filter {
public:
    explicit Filter(FilterMode mode = FilterMode::LowPass, float resonance = 0.7f)
        : mMode(mode), mResonance(resonance) {}

    float process(float input, double cutoff);
    void reset() { mIc1 = mIc2 = 0.0; }

private:
    FilterMode mMode;
    float mResonance;  // 0.5 (soft) .. 10 (ringing); the filter's Q
    double mIc1 = 0.0, mIc2 = 0.0;
};

}  // namespace synth

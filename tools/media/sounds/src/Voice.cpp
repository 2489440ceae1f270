/*
 * Synthesises a word into a mono buffer. A saw glottal source is low-passed and mixed with a
 * little noise, then fed through three band-pass formant filters, and a band-passed hiss is added
 * on top. Each phoneme's formants, voicing and hiss level slide over from the previous phoneme's
 * values, while one pitch contour spans the whole word. The oscillator, filters and noise
 * generator are created once, so their state carries across phoneme boundaries. battleCry supplies
 * a fixed phoneme table to speak.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>

#include "Filter.h"
#include "Oscillator.h"
#include "Random.h"

namespace synth {

AudioBuffer speak(const std::vector<Phoneme>& word, double pitchStart, double pitchPeak,
                  double pitchEnd, double peakAt) {
    double total = 0.0;
    for (const auto& p : word) total += p.seconds;
    // The buffer length comes from the summed phoneme durations. The per-phoneme frame counts
    // below are truncated separately, and index < n keeps every write inside this buffer.
    const auto n = static_cast<std::size_t>(total * kSampleRate);
    AudioBuffer out(1, n);
    float* data = out.channel(0);

    Oscillator glottis(Waveform::Saw);
    Filter tilt(FilterMode::LowPass, 0.6f);
    Filter formants[3] = {Filter(FilterMode::BandPass, 6.0f), Filter(FilterMode::BandPass, 9.0f),
                          Filter(FilterMode::BandPass, 12.0f)};
    Filter hiss(FilterMode::BandPass, 2.0f);
    Random noise(77);
    const double glideTime = 0.03;  // the tongue moves, it does not jump

    std::size_t index = 0;
    double wordTime = 0.0;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const Phoneme& p = word[k];
        // The first phoneme blends from itself, so it starts at its own values with no glide.
        const Phoneme& prev = k > 0 ? word[k - 1] : p;
        const auto frames = static_cast<std::size_t>(p.seconds * kSampleRate);
        for (std::size_t i = 0; i < frames && index < n; ++i, ++index) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Ramps from 0 to 1 over the first 30 ms of each phoneme. After that, blend returns
            // the current phoneme's values unchanged.
            const double mixIn = std::min(1.0, t / glideTime);
            auto blend = [&](double a, double b) { return a + (b - a) * mixIn; };
            const double x = (wordTime + t) / total;
            // Piecewise-linear contour over the fraction x of the whole word. With battleCry's
            // values (170, 235, 150, peak 0.45), x=0.225 gives 170 + 65·0.5 = 202.5 Hz.
            double pitch =
                x < peakAt ? pitchStart + (pitchPeak - pitchStart) * (x / peakAt)
                           : pitchPeak + (pitchEnd - pitchPeak) * ((x - peakAt) / (1.0 - peakAt));
            // A little wander keeps the voice from sounding like an organ.
            pitch *= 1.0 + 0.012 * std::sin(2.0 * M_PI * 5.3 * (wordTime + t));
            double voiced = blend(prev.voiced, p.voiced);
            // The trill modulates voicing between 0.1 and 1.0 times its level, at the trill rate.
            if (p.trill > 0.0) voiced *= 0.55 + 0.45 * std::cos(2.0 * M_PI * p.trill * t);
            const float source =
                tilt.process(glottis.next(pitch), 900.0) * static_cast<float>(voiced) +
                noise.bipolar() * 0.04f * static_cast<float>(voiced);
            const double f[3] = {blend(prev.f1, p.f1), blend(prev.f2, p.f2), blend(prev.f3, p.f3)};
            const float gains[3] = {1.0f, 0.6f, 0.3f};
            float s = 0.0f;
            for (int j = 0; j < 3; ++j) s += formants[j].process(source, f[j]) * gains[j];
            s += hiss.process(noise.bipolar(), p.noiseHz) *
                 static_cast<float>(blend(prev.noise, p.noise));
            data[index] = s;
        }
        wordTime += p.seconds;
    }
    // Shouted: driven a little into saturation, which also evens the vowels.
    out.normalise(1.0f);
    // Saturation is lopsided, so a gentle high-pass takes out the offset it leaves.
    Filter dcBlock(FilterMode::HighPass, 0.7f);
    // After normalising to 1, the loudest samples map to tanh(2.2) ≈ 0.976.
    for (std::size_t i = 0; i < n; ++i) data[i] = dcBlock.process(std::tanh(2.2f * data[i]), 40.0);
    return out;
}

AudioBuffer battleCry() {
    //                 time   F1   F2    F3   voiced noise hissHz trill
    const std::vector<Phoneme> word = {
        {0.06, 250, 900, 2300, 0.45, 0.25, 3500, 0},    // v
        {0.13, 560, 880, 2450, 1.00, 0.00, 3000, 0},    // o
        {0.09, 420, 1150, 1650, 0.85, 0.02, 3000, 27},  // rr, rolled
        {0.17, 760, 1200, 2500, 1.00, 0.00, 3000, 0},   // a
        {0.035, 500, 1600, 2500, 0.00, 0.00, 2500, 0},  // k closure
        {0.03, 500, 1800, 2600, 0.05, 0.90, 2300, 0},   // k burst
        {0.12, 400, 2000, 2600, 0.95, 0.03, 3000, 0},   // i
        {0.16, 280, 1650, 2550, 0.60, 0.00, 3000, 0},   // n
        {0.05, 280, 1650, 2550, 0.00, 0.00, 3000, 0},   // breath out
    };
    // The phonemes sum to 0.845 s, so the pitch peaks about 0.38 s in.
    return speak(word, 170.0, 235.0, 150.0, 0.45);
}

}  // namespace synth

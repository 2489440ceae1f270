/*
 * Turns an instrument's song-file settings into per-note sample vectors. set fills fields from
 * text, and render chooses between a tone path, which runs two oscillators through vibrato, slide,
 * a low-pass filter and the envelope, and a drum path built from sine sweeps and filtered noise.
 * The seed passed in feeds the noise sources, so a note renders the same each time.
 */
#include "Instrument.h"

#include <cmath>
#include <stdexcept>

#include "AudioBuffer.h"
#include "Filter.h"
#include "Random.h"

namespace synth {

double noteFrequency(double midiNote) {
    // 69 gives 440 Hz, 81 gives 880 Hz and 60 about 261.6 Hz; fractional notes give pitches in
    // between.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

namespace {
float parseFloat(const std::string& key, const std::string& value) {
    std::size_t used = 0;
    float v = 0.0f;
    try {
        v = std::stof(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be a number: "0.5x", an empty value, "inf" and "nan" are all rejected,
    // and stof's own exceptions end up here too.
    if (used != value.size() || value.empty() || !std::isfinite(v))
        throw std::runtime_error("setting '" + key + "' needs a number, not '" + value + "'");
    return v;
}

DrumKind drumFromName(const std::string& name) {
    if (name == "kick") return DrumKind::Kick;
    if (name == "snare") return DrumKind::Snare;
    if (name == "hat") return DrumKind::HiHat;
    if (name == "openhat") return DrumKind::OpenHat;
    if (name == "tom") return DrumKind::Tom;
    throw std::runtime_error("unknown drum '" + name + "'");
}
}  // namespace

void Instrument::set(const std::string& key, const std::string& value) {
    if (key == "wave") {
        wave = waveformFromName(value.c_str());
        return;
    }
    if (key == "drum") {
        drum = drumFromName(value);
        return;
    }
    // targets and names are matched by index, so the two lists must keep the same order; the
    // static_assert checks only their lengths.
    float* targets[] = {&duty,
                        &detune,
                        &envelope.attack,
                        &envelope.decay,
                        &envelope.sustain,
                        &envelope.release,
                        &gain,
                        &pan,
                        &cutoff,
                        &filterEnv,
                        &resonance,
                        &vibratoRate,
                        &vibratoDepth,
                        &vibratoDelay,
                        &slide,
                        &echo,
                        &reverb};
    const char* names[] = {
        "duty",          "detune",        "attack", "decay",      "sustain",   "release",
        "gain",          "pan",           "cutoff", "filter_env", "resonance", "vibrato_rate",
        "vibrato_depth", "vibrato_delay", "slide",  "echo",       "reverb"};
    static_assert(sizeof(targets) / sizeof(targets[0]) == sizeof(names) / sizeof(names[0]));
    for (std::size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
        if (key == names[i]) {
            *targets[i] = parseFloat(key, value);
            if (key == "resonance" && *targets[i] <= 0.0f)
                throw std::runtime_error("resonance must be above 0");
            return;
        }
    }
    throw std::runtime_error("unknown instrument setting '" + key + "'");
}

std::vector<float> Instrument::render(double frequency, double held, float velocity,
                                      std::uint32_t seed) const {
    if (drum != DrumKind::None) return renderDrum(frequency, velocity, seed);
    return renderTone(frequency, held, velocity, seed);
}

std::vector<float> Instrument::renderTone(double frequency, double held, float velocity,
                                          std::uint32_t seed) const {
    // Covers the held time plus the release: held 0.5 s with release 0.1 s gives about 26461
    // samples.
    const std::size_t n = static_cast<std::size_t>(envelope.length(held) * kSampleRate) + 1;
    std::vector<float> out(n);
    Oscillator a(wave, duty, seed);
    // A different seed and a phase offset keep the detuned copy from starting in step with the
    // first; it only advances when detune is non-zero.
    Oscillator b(wave, duty, seed * 7919u + 1u);
    b.setPhase(0.37);
    Filter filter(FilterMode::LowPass, resonance);
    // 1200 cents make an octave, so detune 10 gives a ratio of about 1.0058.
    const double detuneRatio = std::pow(2.0, detune / 1200.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float env = envelope.level(t, held);
        double semis = 0.0;
        if (vibratoDepth > 0.0f && t > vibratoDelay) {
            // Vibrato depth ramps in over 0.15 s after the delay.
            const double fadeIn = std::min(1.0, (t - vibratoDelay) / 0.15);
            semis +=
                fadeIn * vibratoDepth * std::sin(2.0 * M_PI * vibratoRate * (t - vibratoDelay));
        }
        // Starts a full semitone flat and rises linearly to the note's pitch at t = slide.
        if (slide > 0.0f && t < slide) semis -= 1.0 - t / slide;
        const double f = frequency * std::pow(2.0, semis / 12.0);
        float s = a.next(f);
        if (detune != 0.0f) s = 0.5f * (s + b.next(f * detuneRatio));
        // Cutoff follows the envelope: cutoff 800 with filter_env 2000 opens to 2800 Hz at the
        // peak and settles at 2200 Hz on a 0.7 sustain.
        if (cutoff > 0.0f) s = filter.process(s, cutoff + filterEnv * env);
        out[i] = s * env * velocity;
    }
    return out;
}

std::vector<float> Instrument::renderDrum(double frequency, float velocity,
                                          std::uint32_t seed) const {
    Random noise(seed);
    // Indexed by DrumKind, so the order must follow the enum: None 0, kick 0.45, snare 0.3, hat
    // 0.09, open hat 0.45 and tom 0.5 seconds.
    const double lengths[] = {0.0, 0.45, 0.3, 0.09, 0.45, 0.5};
    const std::size_t n = static_cast<std::size_t>(lengths[static_cast<int>(drum)] * kSampleRate);
    std::vector<float> out(n);
    Filter band(FilterMode::BandPass, 0.9f);
    Filter high(FilterMode::HighPass, 0.8f);
    // Accumulates cycles so that a swept pitch stays continuous from sample to sample.
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double s = 0.0;
        switch (drum) {
            case DrumKind::Kick: {
                // A sine whose pitch drops fast: the thump; a tick on top: the beater.
                const double f = 48.0 + 120.0 * std::exp(-t / 0.028);
                phase += f / kSampleRate;
                s = std::sin(2.0 * M_PI * phase) * std::exp(-t / 0.22);
                if (t < 0.004) s += noise.bipolar() * 0.4 * (1.0 - t / 0.004);
                break;
            }
            case DrumKind::Snare: {
                const double f = 185.0 + 40.0 * std::exp(-t / 0.02);
                phase += f / kSampleRate;
                const double body = std::sin(2.0 * M_PI * phase) * std::exp(-t / 0.05) * 0.6;
                const double rattle = band.process(noise.bipolar(), 2600.0) * 2.2;
                s = body + rattle * std::exp(-t / 0.09);
                break;
            }
            case DrumKind::HiHat:
            case DrumKind::OpenHat: {
                const double decay = drum == DrumKind::HiHat ? 0.025 : 0.16;
                s = high.process(noise.bipolar(), 7500.0) * std::exp(-t / decay) * 0.8;
                break;
            }
            case DrumKind::Tom: {
                const double f = frequency * (1.0 + 0.6 * std::exp(-t / 0.04));
                phase += f / kSampleRate;
                s = std::sin(2.0 * M_PI * phase) * std::exp(-t / 0.16);
                break;
            }
            case DrumKind::None:
                break;
        }
        // Every drum fades to silence by its end, so none is cut off with a click.
        const double tail = std::min(1.0, (static_cast<double>(n - i)) / (0.01 * kSampleRate));
        out[i] = static_cast<float>(s * tail) * velocity;
    }
    return out;
}

}  // namespace synth

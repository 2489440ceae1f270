// One voice of the music: a tone synthesiser or a drum, with its settings as
// written in a song file ("instrument lead wave pulse duty 0.25 ...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Envelope.h"
#include "Oscillator.h"

namespace synth {

enum class DrumKind { None, Kick, Snare, HiHat, OpenHat, Tom };

struct Instrument {
    std::string name;
    DrumKind drum = DrumKind::None;
    Waveform wave = Waveform::Square;
    float duty = 0.5f;
    float detune = 0.0f;  // cents; non-zero adds a second, detuned oscillator
    Envelope envelope;
    float gain = 0.3f;
    float pan = 0.0f;
    float cutoff = 0.0f;     // low-pass cutoff in Hz; 0 leaves the tone open
    float filterEnv = 0.0f;  // extra cutoff in Hz at the envelope's peak
    float resonance = 0.7f;
    float vibratoRate = 0.0f;   // Hz
    float vibratoDepth = 0.0f;  // semitones
    float vibratoDelay = 0.2f;  // seconds before the vibrato sets in
    float slide = 0.0f;         // seconds to glide up into each note from a semitone below
    float echo = 0.0f;          // send level to the echo
    float reverb = 0.0f;        // send level to the reverb

    // Sets one setting from its song-file name; throws for an unknown name or value.
    void set(const std::string& key, const std::string& value);

    // Renders one note (a drum ignores the frequency unless it is a tom).
    std::vector<float> render(double frequency, double held, float velocity,
                              std::uint32_t seed) const;

private:
    std::vector<float> renderTone(double frequency, double held, float velocity,
                                  std::uint32_t seed) const;
    std::vector<float> renderDrum(double frequency, float velocity, std::uint32_t seed) const;
};

// MIDI-style note number to Hz (A4 = 69 = 440 Hz).
double noteFrequency(double midiNote);

}  // namespace synth

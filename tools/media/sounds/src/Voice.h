// A small formant voice: a buzzing glottal source shaped by three vocal-tract
// resonances that glide from sound to sound, enough for a shouted word.
#pragma once

#include <vector>

#include "AudioBuffer.h"

namespace synth {

struct Phoneme {
    double seconds;     // how long it lasts
    double f1, f2, f3;  // formant frequencies in Hz
    double voiced;      // level of the buzz
    double noise;       // level of hiss (fricatives and bursts)
    double noiseHz;     // centre of the hiss
    double trill;       // rate of an rolled "r" in Hz, 0 for none
};

// Speaks the phonemes with the pitch contour `pitchStart` -> `pitchPeak` ->
// `pitchEnd` (Hz), peaking at `peakAt` (0..1 of the word).
AudioBuffer speak(const std::vector<Phoneme>& word, double pitchStart, double pitchPeak,
                  double pitchEnd, double peakAt);

// The hero's attack cry, "Vorrakin!".
AudioBuffer battleCry();

}  // namespace synth

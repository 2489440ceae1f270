// A piece of music as written in a .song file: tempo, instruments, patterns
// of sixteenth-note steps and the tracks that string patterns together.
//
//   tempo 120                       beats per minute (a step is a sixteenth)
//   echo 3 0.35                     echo time in steps, feedback
//   reverb 0.8                      room size 0..1
//   quality 0.4                     Ogg Vorbis quality
//   instrument lead wave pulse duty 0.25 attack 0.01 ...   (see Instrument)
//   pattern verse                   then lines of steps up to "end"; bars are
//     C5 - E5 - G5 - . . | ...      split by "|" and must have 16 steps each
//   end
//   pattern fill x . x . ...        a one-bar pattern fits on one line
//   track lead verse*2 chorus rest  patterns in order; name*N repeats; "rest"
//                                   is an empty bar
// Steps: a note (C4, F#3, Bb5), a chord (C4+E4+G4), "-" holds the sound
// before, "." is silence, "x"/"X" strike a drum softly/hard.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

#include "Instrument.h"

namespace synth {

struct NoteEvent {
    int step = 0;            // where it starts
    int length = 1;          // in steps
    std::vector<int> notes;  // MIDI numbers (one for a plain note)
    float velocity = 0.85f;
};

struct Track {
    int instrument = 0;
    std::vector<NoteEvent> events;
    int steps = 0;
};

struct Song {
    static constexpr int kStepsPerBar = 16;

    double tempo = 120.0;
    double echoSteps = 3.0;
    double echoFeedback = 0.3;
    double reverbSize = 0.6;
    double quality = 0.4;
    std::vector<Instrument> instruments;
    std::vector<Track> tracks;
    int totalSteps = 0;

    double stepSeconds() const { return 60.0 / tempo / 4.0; }
    double lengthSeconds() const { return totalSteps * stepSeconds(); }

    // Reads a song; throws std::runtime_error naming the line of any fault.
    static Song parse(std::istream& in, const std::string& sourceName);
};

// "C4" -> 60, "F#3" -> 54, "Bb5" -> 82; throws for anything else.
int parseNoteName(const std::string& text);

}  // namespace synth

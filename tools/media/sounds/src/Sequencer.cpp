/*
 * Renders a Song into one seamless stereo loop. Every note is played twice over into three buses
 * of equal length: dry, echo send and reverb send. Echo and reverb then run over their whole
 * buses, the three are summed through tanh, and the second pass is cut out and normalised.
 */
#include "Sequencer.h"

#include <cmath>

#include "Room.h"

namespace synth {

AudioBuffer renderSongLoop(const Song& song) {
    // At tempo 120 a step is 60 / 120 / 4 = 0.125 s.
    const double step = song.stepSeconds();
    const std::size_t loopFrames =
        static_cast<std::size_t>(std::llround(song.lengthSeconds() * kSampleRate));
    const std::size_t total = loopFrames * 2;
    AudioBuffer dry(2, total), echo(2, total), reverb(2, total);

    for (int pass = 0; pass < 2; ++pass) {
        for (const Track& track : song.tracks) {
            const Instrument& instrument = song.instruments[track.instrument];
            for (const NoteEvent& event : track.events) {
                // Notes are let go a little before their last step ends, so
                // that repeated notes are heard as separate.
                const double held = std::max(0.02, event.length * step - 0.012);
                const std::size_t start =
                    pass * loopFrames +
                    static_cast<std::size_t>(std::llround(event.step * step * kSampleRate));
                // Equal-power scaling: each note of a three-note chord plays at 1/√3 ≈ 0.577, so
                // the chord is not three times as loud as one note.
                const float chordGain = 1.0f / std::sqrt(static_cast<float>(event.notes.size()));
                for (int note : event.notes) {
                    // The noise of a note depends only on where it is, so both
                    // passes sound the same.
                    const auto stableSeed = static_cast<std::uint32_t>(event.step * 131 + note * 7 +
                                                                       track.instrument * 977 + 1);
                    const auto samples =
                        instrument.render(noteFrequency(note), held, event.velocity, stableSeed);
                    const float g = instrument.gain * chordGain;
                    dry.mix(samples, start, g, instrument.pan);
                    if (instrument.echo > 0.0f)
                        echo.mix(samples, start, g * instrument.echo, instrument.pan);
                    if (instrument.reverb > 0.0f)
                        reverb.mix(samples, start, g * instrument.reverb, instrument.pan);
                }
            }
        }
    }

    // Echo time is given in steps: 3 steps at 0.125 s make a 0.375 s delay.
    applyEcho(echo, song.echoSteps * step, song.echoFeedback);
    applyReverb(reverb, song.reverbSize);
    for (int c = 0; c < 2; ++c) {
        float* out = dry.channel(c);
        const float* e = echo.channel(c);
        const float* r = reverb.channel(c);
        // tanh soft-limits the sum into −1..1, rounding off peaks where the buses add up instead
        // of clipping them hard.
        for (std::size_t i = 0; i < total; ++i) out[i] = std::tanh(out[i] + e[i] + r[i]);
    }
    // Keeps frames loopFrames up to 2 × loopFrames, the second pass.
    AudioBuffer loop = dry.slice(loopFrames, loopFrames);
    loop.normalise(0.85f);  // headroom for the Vorbis encoder's overshoot
    return loop;
}

}  // namespace synth

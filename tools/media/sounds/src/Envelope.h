// Attack-decay-sustain-release envelope, in seconds and levels 0..1.
#pragma once

namespace synth {

struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level at `time` seconds after the note began, for a note held `held` s.
    float level(double time, double held) const;
    // How long the note sounds in total, release included.
    double length(double held) const { return held + release; }
};

}  // namespace synth

// The shared space of the music: a ping-pong echo and a small reverb that
// instruments send to, processed over whole stereo buffers.
#pragma once

#include "AudioBuffer.h"

namespace synth {

// Stereo ping-pong echo; `delaySeconds` apart, each repeat `feedback` softer.
void applyEcho(AudioBuffer& send, double delaySeconds, double feedback);

// Freeverb-style reverb (parallel combs into series all-passes); size 0..1.
void applyReverb(AudioBuffer& send, double size);

}  // namespace synth

// Plays a Song into a stereo buffer that loops without a seam.
#pragma once

#include "AudioBuffer.h"
#include "Song.h"

namespace synth {

// The song is played twice through and the second pass is kept: the notes,
// echoes and reverb still ringing at the end of a pass are then already in
// the start of the kept one, so the end runs straight into the beginning.
AudioBuffer renderSongLoop(const Song& song);

}  // namespace synth

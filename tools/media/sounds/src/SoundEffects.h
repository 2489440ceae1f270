// The game's sound effects, each a short recipe over the synthesiser's parts.
#pragma once

#include <string>
#include <vector>

#include "AudioBuffer.h"

namespace synth {

// File names of every effect ("jump.wav", ...), in a fixed order.
std::vector<std::string> soundEffectNames();

// Renders one effect by file name (mono, normalised); throws for an unknown name.
AudioBuffer renderSoundEffect(const std::string& fileName);

}  // namespace synth

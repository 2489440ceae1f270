// One-shot sound effects of the elements (sound type 3), played through the
// element's sound manager. Quietly nothing without a sound manager, a name or
// a built scene.
#pragma once

#include <string>

class LevelElement;

// Heard at the listener: attached to the node of the scene's camera
// "Default Camera" (unpositioned when the scene has none).
void playSoundAtCamera(const LevelElement& element, const std::string& fileName);
// Attached to the element's own scene node.
void playSoundAtElement(const LevelElement& element, const std::string& fileName);

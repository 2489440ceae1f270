// What a beam strikes: the first solid element along its ray. Light passes
// through other beams, popup trigger zones and objects that are no element's;
// only red beams stop at the player; anything at or within 0.1 units of the
// origin is passed over (a reflection starts on its mirror's face). Each
// candidate is struck where the ray meets its real, turned box, not its
// axis-aligned bounds, so beams end on a turned mirror's face instead of in
// the air before it.
#pragma once

namespace Ogre {
class SceneManager;
}
class LaserBeam;
class LevelElement;

struct BeamHit {
    LevelElement* element = nullptr;  // null: nothing struck
    float distance = 0;
};

BeamHit findBeamTarget(Ogre::SceneManager& scene, const LaserBeam& beam);

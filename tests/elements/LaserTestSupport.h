// Light for the test worlds: emitters and mirrors as the levels place them
// (the game's own meshes and prototypes), and a record of the beam
// notifications elements receive, in the order they arrive.
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "elements/LaserBeam.h"
#include "support/TestWorld.h"

class LaserEmitter;
class LevelElement;
class Mirror;

namespace bwtest {

// Switched on or off, at centre, its beam leaving towards angle degrees
// (0 = +X) from the nozzle, 17.4 units out.
LaserEmitter& addEmitter(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                         float angle, LaserBeam::Colour colour = LaserBeam::Red, bool on = true);
// A mirror of the levels (scale 4) whose face looks towards angle degrees.
Mirror& addMirror(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                  float faceAngle);
// A plain 10-unit cube there.
LevelElement& addTarget(TestWorld& world, const std::string& name, const Ogre::Vector3& centre);

// "started Box by E_Beam", "continued ...", "ended ..." for every beam
// notification raised on the watched elements.
class HitRecord {
public:
    void watch(LevelElement& element);
    const std::vector<std::string>& lines() const { return mLines; }
    // The lines that begin with the word ("started", "ended", ...).
    std::vector<std::string> only(const std::string& word) const;
    void clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};

// Elements with the type name "LaserBeam" anywhere in the scene's movable
// objects (beams are not in the level).
int beamsInScene(TestWorld& world);

}  // namespace bwtest

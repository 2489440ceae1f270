// Lanes of light for the benches: an emitter whose beam passes a chain of
// mirrors (up, right, down, right, ...) and ends on a wall, each mirror
// placed so that the beam meets its face exactly at a corner of the route.
#pragma once

#include <OgreQuaternion.h>

#include <algorithm>
#include <string>

#include "elements/LaserEmitter.h"
#include "elements/LaserPrototypes.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

namespace benchlanes {

// A mirror whose face looks towards faceAngle degrees and passes through
// the point (the face is one unit in front of a mirror's centre).
inline Mirror& addMirrorAt(bwtest::TestWorld& world, const std::string& name,
                           const Ogre::Vector3& facePoint, float faceAngle) {
    auto mirror = laserprototypes::makeMirror();
    const Ogre::Quaternion turn(Ogre::Degree(faceAngle + 90), Ogre::Vector3::UNIT_Z);
    const Ogre::Vector3 normal = turn * Ogre::Vector3(0, -1, 0);
    IRepresentation& look = *mirror->getRepresentation();
    look.setName(name);
    look.setOrientation(turn);
    look.setPosition(facePoint - normal);
    world.addElement(mirror);
    return *mirror;
}

// Lane `lane` at height y: the emitter at (x, y) and `mirrors` mirrors
// (1 to 4) 80 units apart, the wall after the last. Returns the elements it
// added.
inline int addLaserLane(bwtest::TestWorld& world, int lane, float x, float y, int mirrors,
                        LaserBeam::Colour colour = LaserBeam::Green) {
    const std::string id = std::to_string(lane);
    auto emitter = laserprototypes::makeEmitter(colour);
    emitter->getRepresentation()->setName("Emitter" + id);
    emitter->getRepresentation()->setPosition(Ogre::Vector3(x, y, 0));
    emitter->toggle();
    world.addElement(emitter);
    // Corners of the route and the way each mirror's face looks there.
    const Ogre::Vector3 corners[] = {
        {x + 80, y, 0}, {x + 80, y + 40, 0}, {x + 160, y + 40, 0}, {x + 160, y, 0}};
    const float faces[] = {135, 315, 225, 45};
    for (int i = 0; i < mirrors && i < 4; ++i) {
        addMirrorAt(world, "Mirror" + id + "_" + std::to_string(i), corners[i], faces[i]);
    }
    // The way the light leaves each mirror; the wall stands 30 units on.
    const Ogre::Vector3 leaves[] = {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X,
                                    Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_X};
    const int last = std::min(std::max(mirrors, 1), 4) - 1;
    world.addBox("Wall" + id, corners[last] + leaves[last] * 30, Ogre::Vector3(10, 10, 10));
    return 2 + last + 1;
}

}  // namespace benchlanes

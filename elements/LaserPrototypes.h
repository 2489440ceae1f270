// Emitters and mirrors as levels place them: the emitter mesh at a uniform
// scale of 3 with its beam leaving the nozzle tip (17.4 units along its X
// axis) and the switch sounds; the mirror mesh at a scale of 4, its face on
// its -Y side. Both are static. The level builder and the editor's
// prototypes ("RedEmitter", "GreenEmitter", "BlueEmitter", "Mirror") start
// from these.
#pragma once

#include <boost/shared_ptr.hpp>

#include "elements/LaserBeam.h"

class LaserEmitter;
class Mirror;

namespace laserprototypes {

constexpr float EmitterScale = 3;
constexpr float EmitterNozzle = 17.4f;
constexpr float MirrorScale = 4;
const char* const MirrorMesh = "mirror.mesh";
const char* const TurnOnSound = "laser_on.wav";
const char* const TurnOffSound = "laser_off.wav";

// Unbuilt, unnamed, off, at the origin, beam along +X.
boost::shared_ptr<LaserEmitter> makeEmitter(LaserBeam::Colour colour);
// Unbuilt, unnamed, at the origin, the face looking down (-Y).
boost::shared_ptr<Mirror> makeMirror();

}  // namespace laserprototypes

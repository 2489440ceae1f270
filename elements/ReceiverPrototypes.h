// The looks of receivers and levers as the bundled levels and the editor
// place them: a receiver is "receiver.mesh" at scale 4 with the material of
// its colour; a lever is "lever.mesh" at scale 6, standing behind the
// player's plane, where the player's Use (a ray into the scene) reaches it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "elements/LaserBeam.h"
#include "model/Pointers.h"

class LaserReceiver;

namespace receiverprototypes {

constexpr float ReceiverScale = 4;
constexpr float LeverScale = 6;
// How far behind the play plane (Z = 0) a lever stands: clear of the
// player's body, inside the reach of the Use ray.
constexpr float LeverDepth = -8;
// How far a lever can be from the player's plane and still be reached.
constexpr float UseReach = 30;

// "receiver_red", "receiver_green", "receiver_blue".
std::string receiverMaterial(LaserBeam::Colour colour);
// A receiver of that colour with its look (unnamed, at the origin).
boost::shared_ptr<LaserReceiver> makeReceiver(LaserBeam::Colour colour);
// A plain element with a ButtonController and the lever's look (unnamed, at
// the origin of the play plane: the caller places it).
ElementPtr makeLever();

}  // namespace receiverprototypes

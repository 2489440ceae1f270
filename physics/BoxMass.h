// The mass of a solid box of even density.
#pragma once

#include <OgreVector.h>

#include "physics/Mass.h"

namespace Physics {

class BoxMass : public Mass {
public:
    // Total mass and full edge lengths (negative lengths count as their size).
    BoxMass(Ogre::Real mass, const Ogre::Vector3& size);
};

}  // namespace Physics

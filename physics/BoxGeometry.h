// A box-shaped collision geometry, centred on its position.
#pragma once

#include <OgreVector.h>

#include "physics/Geometry.h"

namespace Physics {

class BoxGeometry : public Geometry {
public:
    // Full edge lengths. Negative lengths (mirrored scales) count as their
    // size; a zero-sized box exists but touches nothing. Null space: the
    // world's default space.
    BoxGeometry(const Ogre::Vector3& size, World* world, Space* space = nullptr);

    void setSize(const Ogre::Vector3& size);
    Ogre::Vector3 getSize() const { return mSize; }
    bool hasNoVolume() const override { return mSize.x == 0 || mSize.y == 0 || mSize.z == 0; }

private:
    Ogre::Vector3 mSize;
};

}  // namespace Physics

#include "elements/LaserBeam.h"

LaserBeam::LaserBeam(Colour colour, const Ogre::Vector3& origin, const Ogre::Vector3& direction)
    : mOrigin(origin), mDirection(direction), mColour(colour) {}

LevelElement* LaserBeam::clone() const {
    LaserBeam* copy = new LaserBeam(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void LaserBeam::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

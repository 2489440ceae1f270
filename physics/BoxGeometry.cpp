/*
 * Creates an ODE box geom in the given or default space, hands it to Geometry, and keeps the
 * cleaned-up edge lengths so that resizing and the volume check use the same values the geom
 * holds.
 */
#include "physics/BoxGeometry.h"

#include <ode/ode.h>

#include <cmath>

#include "physics/Space.h"
#include "physics/World.h"

namespace Physics {

namespace {
Ogre::Vector3 usableSize(const Ogre::Vector3& size) {
    // Lengths that are not finite become 0 and negative ones become their magnitude, so a size of
    // (-2, NaN, 3) gives (2, 0, 3).
    auto length = [](Ogre::Real l) { return std::isfinite(l) ? std::fabs(l) : Ogre::Real(0); };
    return Ogre::Vector3(length(size.x), length(size.y), length(size.z));
}

Space* spaceOrDefault(World* world, Space* space) {
    return space ? space : world->getDefaultSpace();
}
}  // namespace

BoxGeometry::BoxGeometry(const Ogre::Vector3& size, World* world, Space* space)
    : Geometry(world, spaceOrDefault(world, space),
               dCreateBox(spaceOrDefault(world, space)->getSpaceID(), usableSize(size).x,
                          usableSize(size).y, usableSize(size).z)),
      mSize(usableSize(size)) {}

void BoxGeometry::setSize(const Ogre::Vector3& size) {
    mSize = usableSize(size);
    if (mGeom) dGeomBoxSetLengths(mGeom, mSize.x, mSize.y, mSize.z);
    refile();
}

}  // namespace Physics

#include "physics/BoxMass.h"

#include <ode/ode.h>

#include <cmath>

namespace Physics {

namespace {
// The lightest and thinnest a body may be: elements without a mesh have a
// zero-sized box, and a designer may type a mass of 0.
constexpr dReal kMinimumMass = 1e-3;
constexpr dReal kMinimumLength = 1e-3;

dReal usableLength(Ogre::Real length) {
    const dReal magnitude = std::fabs(dReal(length));
    return std::isfinite(magnitude) && magnitude > kMinimumLength ? magnitude : kMinimumLength;
}
}  // namespace

BoxMass::BoxMass(Ogre::Real mass, const Ogre::Vector3& size) {
    const dReal total = std::isfinite(mass) && mass > kMinimumMass ? dReal(mass) : kMinimumMass;
    dMassSetBoxTotal(odeMass(), total, usableLength(size.x), usableLength(size.y),
                     usableLength(size.z));
}

}  // namespace Physics

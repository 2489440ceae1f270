/*
 * Owns one ODE mass through a unique pointer and copies the whole struct on copy and assignment.
 * It also checks that the mass and each diagonal inertia are positive and finite.
 */
#include "physics/Mass.h"

#include <ode/ode.h>

#include <cmath>

namespace Physics {

Mass::Mass() : mMass(new dMass) {
    // What ODE gives a new body: mass 1, unit inertia.
    dMassSetParameters(mMass.get(), 1, 0, 0, 0, 1, 1, 1, 0, 0, 0);
}

Mass::Mass(const Mass& other) : mMass(new dMass(*other.mMass)) {}

Mass& Mass::operator=(const Mass& other) {
    *mMass = *other.mMass;
    return *this;
}

Mass::~Mass() = default;

Ogre::Real Mass::getMass() const {
    return Ogre::Real(mMass->mass);
}

bool Mass::isValid() const {
    const dMass& m = *mMass;
    if (!(std::isfinite(m.mass) && m.mass > 0)) return false;
    for (int axis = 0; axis < 3; ++axis) {
        // ODE's inertia matrix is 3x4 row-major, so the diagonal element for each axis sits at
        // axis*4+axis: 0, 5 and 10.
        const dReal inertia = m.I[axis * 4 + axis];
        if (!(std::isfinite(inertia) && inertia > 0)) return false;
    }
    return true;
}

}  // namespace Physics

/*
 * Wraps one ODE contact so the collision listener can read its point, normal and depth and can set
 * surface parameters. Each setter turns on its ODE mode flag along with the value, and the bounce
 * and slip getters report 0 while their flag is off.
 */
#include "physics/Contact.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

#include "physics/OdeConversions.h"

namespace Physics {

Contact::Contact(dContact* contact, Geometry* first, Geometry* second)
    : mContact(contact), mFirst(first), mSecond(second) {}

Ogre::Vector3 Contact::getPosition() const {
    return toVector(mContact->geom.pos);
}
Ogre::Vector3 Contact::getNormal() const {
    return toVector(mContact->geom.normal);
}
Ogre::Real Contact::getPenetrationDepth() const {
    return Ogre::Real(mContact->geom.depth);
}

void Contact::setBouncyness(Ogre::Real bouncyness, Ogre::Real velocityThreshold) {
    mContact->surface.mode |= dContactBounce;
    // A bounce that is NaN or infinite becomes 0; other values are clamped to 0..1, so 1.5 gives 1
    // and -0.2 gives 0.
    mContact->surface.bounce = std::isfinite(bouncyness) ? std::clamp<dReal>(bouncyness, 0, 1) : 0;
    mContact->surface.bounce_vel = velocityThreshold;
}

Ogre::Real Contact::getBouncyness() const {
    return (mContact->surface.mode & dContactBounce) ? Ogre::Real(mContact->surface.bounce) : 0;
}

Ogre::Real Contact::getBouncynessVelocity() const {
    return Ogre::Real(mContact->surface.bounce_vel);
}

void Contact::setForceDependentSlip(Ogre::Real slip) {
    mContact->surface.mode |= dContactSlip1 | dContactSlip2;
    mContact->surface.slip1 = slip;
    mContact->surface.slip2 = slip;
}

Ogre::Real Contact::getForceDependentSlip() const {
    // Slip1 and slip2 are only ever set together, so slip1 stands for both.
    return (mContact->surface.mode & dContactSlip1) ? Ogre::Real(mContact->surface.slip1) : 0;
}

void Contact::setCoulombFriction(Ogre::Real mu) {
    // A coefficient of the normal force, not ODE's default absolute force.
    mContact->surface.mode |= dContactApprox1;
    // Written so that NaN, zero and negative values all give 0, because NaN fails mu > 0; positive
    // infinity becomes ODE's dInfinity.
    mContact->surface.mu = !(mu > 0) ? 0 : (std::isinf(mu) ? dInfinity : dReal(mu));
}

Ogre::Real Contact::getCoulombFriction() const {
    return Ogre::Real(mContact->surface.mu);
}

}  // namespace Physics

// One contact point between two geometries, handed to the collision
// listener. Its surface starts frictionless, without bounce or slip; the
// listener changes what it wants before the joint is made.
#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

struct dContact;

namespace Physics {

class Geometry;

class Contact {
public:
    Contact(dContact* contact, Geometry* first, Geometry* second);

    Geometry* getFirstGeometry() const { return mFirst; }
    Geometry* getSecondGeometry() const { return mSecond; }

    Ogre::Vector3 getPosition() const;
    // Points from the second geometry towards the first.
    Ogre::Vector3 getNormal() const;
    Ogre::Real getPenetrationDepth() const;

    // Restitution 0 (none) to 1 (full); the bodies bounce only when they meet
    // faster than velocityThreshold.
    void setBouncyness(Ogre::Real bouncyness, Ogre::Real velocityThreshold);
    Ogre::Real getBouncyness() const;
    Ogre::Real getBouncynessVelocity() const;
    // Force-dependent slip: the contact gives way in proportion to the force
    // along its surface (in both friction directions).
    void setForceDependentSlip(Ogre::Real slip);
    Ogre::Real getForceDependentSlip() const;
    // Coulomb friction: a coefficient of the normal force (0: frictionless;
    // may be infinite).
    void setCoulombFriction(Ogre::Real mu);
    Ogre::Real getCoulombFriction() const;

    dContact* getODEContact() const { return mContact; }

private:
    dContact* mContact;
    Geometry* mFirst;
    Geometry* mSecond;
};

}  // namespace Physics

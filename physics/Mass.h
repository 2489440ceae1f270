// A body's mass and its distribution (inertia), given to Body::setMass.
#pragma once

#include <OgrePrerequisites.h>

#include <memory>

struct dMass;

namespace Physics {

class Mass {
public:
    Mass();  // ODE's default: a unit-mass sphere
    Mass(const Mass& other);
    Mass& operator=(const Mass& other);
    virtual ~Mass();

    Ogre::Real getMass() const;
    // Whether ODE would take it (positive mass and inertia).
    bool isValid() const;

    const dMass* getODEMass() const { return mMass.get(); }

protected:
    dMass* odeMass() { return mMass.get(); }

private:
    std::unique_ptr<dMass> mMass;
};

}  // namespace Physics

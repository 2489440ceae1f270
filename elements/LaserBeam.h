// One straight, coloured laser beam segment. Only what the player and the
// collision rules need so far (its colour and type); casting, fitting and
// hit notifications follow with the emitters.
#pragma once

#include <OgreVector.h>

#include "model/LevelElement.h"

class LaserBeam : public LevelElement {
public:
    enum Colour { Red = 0, Green = 1, Blue = 2 };

    LaserBeam(Colour colour, const Ogre::Vector3& origin, const Ogre::Vector3& direction);

    std::string getTypeName() const override { return "LaserBeam"; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;

    Colour getColour() const { return mColour; }
    void setColour(Colour colour) { mColour = colour; }
    const Ogre::Vector3& getOrigin() const { return mOrigin; }
    const Ogre::Vector3& getDirection() const { return mDirection; }

private:
    LaserBeam(const LaserBeam& other) = default;

    Ogre::Vector3 mOrigin = Ogre::Vector3::ZERO;
    Ogre::Vector3 mDirection = Ogre::Vector3::UNIT_Z;
    Colour mColour = Red;
};

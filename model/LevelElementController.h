// The base of every controller: the per-frame step of its element plus two
// timed actions other elements can start, a rotation about the element's Z
// axis and a movement, each reversing direction after a set count.
#pragma once

#include <OgreVector.h>

#include <boost/enable_shared_from_this.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/signals2/trackable.hpp>
#include <map>
#include <string>

#include "model/HasProperties.h"
#include "model/Pointers.h"

class LevelElementController : public boost::signals2::trackable,
                               public boost::enable_shared_from_this<LevelElementController>,
                               public HasProperties {
public:
    LevelElementController() = default;
    virtual ~LevelElementController() = default;
    LevelElementController& operator=(const LevelElementController&) = delete;

    // HasProperties: the element's name + "Controller"; unknown names raise
    // ValidationException, numbers that do not parse boost::bad_lexical_cast.
    std::string getName() const override;
    std::string getPropertiesTitle() const override;
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // A new controller of the same class, every field copied, bound to
    // newElement (and connected to it as at construction). Caller owns it.
    virtual LevelElementController* clone(LevelElement& newElement) const = 0;
    // Seconds: advances the element's animations, the timed rotation and
    // movement, and the constant spin.
    virtual void update(float frameTime);
    virtual LevelElement& getElement() = 0;
    virtual const LevelElement& getElement() const = 0;
    // The name of the current state ("" for controllers without states).
    virtual std::string getStateName() const;
    virtual void setState(const std::string& stateName);
    // Called once a level is loaded, with its name-to-element map, so that
    // controllers that act on other elements can find them.
    virtual void resolveTargets(std::map<std::string, ElementPtr> elements);

    // Start the timed rotation and movement of element (connected to its
    // rotate and move requests by the controllers that allow them).
    void rotate(LevelElement& element);
    void move(LevelElement& element);

    float getRotationInterval() const { return mRotationInterval; }
    float getRotationTime() const { return mRotationTime; }
    int getMaxRotations() const { return mMaxRotations; }
    int getNumRotations() const { return mNumRotations; }
    float getRotationLeft() const { return mRotationLeft; }
    const Ogre::Vector3& getMovementInterval() const { return mMovementInterval; }
    float getMovementTime() const { return mMovementTime; }
    int getMaxMovements() const { return mMaxMovements; }
    int getNumMovements() const { return mNumMovements; }
    float getMovementTimer() const { return mMovementTimer; }
    const Ogre::Vector3& getMovementVelocity() const { return mMovementVelocity; }

protected:
    LevelElementController(const LevelElementController& other);

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    float mRotationLeft = 0;
    float mRotationInterval = 30;
    float mRotationTime = 5;
    int mMaxRotations = 0;
    int mNumRotations = 0;
    Ogre::Vector3 mMovementVelocity = Ogre::Vector3::ZERO;
    Ogre::Vector3 mMovementInterval = Ogre::Vector3::ZERO;
    float mMovementTime = 5;
    float mMovementTimer = 0;
    // Where the running move ends. The element runs once in several frames,
    // so the velocity is taken away up to that many frames early or late;
    // the element is set down here at the end instead. Unknown (and left to
    // the velocity alone) when a second move starts before the first ends.
    Ogre::Vector3 mMovementTarget = Ogre::Vector3::ZERO;
    bool mHasMovementTarget = false;
    int mMaxMovements = 0;
    int mNumMovements = 0;
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(LevelElementController)
BOOST_CLASS_EXPORT_KEY2(LevelElementController, "LevelElementController")

/*
 * Implements the controller base. Editable properties are parsed from strings and listed back as
 * strings. rotate and move queue up timed actions when another element asks for them, and update
 * works those actions off frame by frame while also advancing animations and the element's
 * constant spin. A rotation adds mRotationInterval degrees to mRotationLeft, and update turns that
 * off at interval/time degrees per second. A movement with a positive time adds a velocity to the
 * representation, and update removes it once mMovementTimer passes mMovementTime. Both actions
 * count their calls and flip sign after the maximum count, so the element swings back and forth.
 * mRotationLeft, the timer, the velocity and the target are not serialized.
 */
#include "model/LevelElementController.h"

#include <OgreMath.h>
#include <OgreQuaternion.h>

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <cmath>

#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"

using namespace propertytext;

// Copies the running-action state as well (mRotationLeft, mMovementTimer, mMovementVelocity,
// mMovementTarget), so a copy made mid-action carries that state on.
LevelElementController::LevelElementController(const LevelElementController& other)
    : boost::signals2::trackable(other),
      boost::enable_shared_from_this<LevelElementController>(other),
      HasProperties(other),
      mRotationLeft(other.mRotationLeft),
      mRotationInterval(other.mRotationInterval),
      mRotationTime(other.mRotationTime),
      mMaxRotations(other.mMaxRotations),
      mNumRotations(other.mNumRotations),
      mMovementVelocity(other.mMovementVelocity),
      mMovementInterval(other.mMovementInterval),
      mMovementTime(other.mMovementTime),
      mMovementTimer(other.mMovementTimer),
      mMovementTarget(other.mMovementTarget),
      mHasMovementTarget(other.mHasMovementTarget),
      mMaxMovements(other.mMaxMovements),
      mNumMovements(other.mNumMovements) {}

std::string LevelElementController::getName() const {
    return getElement().getName() + "Controller";
}

std::string LevelElementController::getPropertiesTitle() const {
    return "Controller Properties";
}

// Names match the keys of getProperties. Negative times and counts are ignored without error,
// while the intervals accept any sign.
void LevelElementController::setProperty(const std::string& name, const std::string& value) {
    // Parse first: a value that does not convert changes nothing.
    if (name == "RotationInterval") {
        mRotationInterval = toFloat(value);
    } else if (name == "RotationTime") {
        const float v = toFloat(value);
        // A time of 0 is kept and means the action happens in a single step.
        if (v >= 0) mRotationTime = v;
    } else if (name == "MaxRotations") {
        const int v = toInt(value);
        // 0 makes rotate return at once, turning the rotation off.
        if (v >= 0) mMaxRotations = v;
    } else if (name == "MovementInterval_X") {
        mMovementInterval.x = toFloat(value);
    } else if (name == "MovementInterval_Y") {
        mMovementInterval.y = toFloat(value);
    } else if (name == "MovementInterval_Z") {
        mMovementInterval.z = toFloat(value);
    } else if (name == "MovementTime") {
        const float v = toFloat(value);
        if (v >= 0) mMovementTime = v;
    } else if (name == "MaxMovements") {
        const int v = toInt(value);
        if (v >= 0) mMaxMovements = v;
    } else {
        throw ValidationException(name, value);
    }
}

// Only the setup values are listed; the counters and running state are not.
PropertyMap LevelElementController::getProperties() const {
    PropertyMap properties;
    properties["RotationInterval"] = fromFloat(mRotationInterval);
    properties["RotationTime"] = fromFloat(mRotationTime);
    properties["MaxRotations"] = fromInt(mMaxRotations);
    properties["MovementInterval_X"] = fromFloat(mMovementInterval.x);
    properties["MovementInterval_Y"] = fromFloat(mMovementInterval.y);
    properties["MovementInterval_Z"] = fromFloat(mMovementInterval.z);
    properties["MovementTime"] = fromFloat(mMovementTime);
    properties["MaxMovements"] = fromInt(mMaxMovements);
    return properties;
}

// These are the defaults for controllers without states: an empty name, and setState and
// resolveTargets do nothing.
std::string LevelElementController::getStateName() const {
    return "";
}
void LevelElementController::setState(const std::string&) {}
void LevelElementController::resolveTargets(std::map<std::string, ElementPtr>) {}

// Each call adds another interval to mRotationLeft, so calls made during a running turn add up.
// Example: with interval 30 and max 2, the first call leaves 30 left. The second call leaves 60,
// resets the count and makes the interval -30, so the next two calls turn back.
void LevelElementController::rotate(LevelElement& element) {
    if (mMaxRotations == 0) return;
    ++mNumRotations;
    // update clears this flag once both the rotation step and the movement timer are near zero.
    element.setBeingInteractedWith(true);
    mRotationLeft += mRotationInterval;
    if (mNumRotations >= mMaxRotations) {
        mNumRotations = 0;
        mRotationInterval = -mRotationInterval;
    }
}

void LevelElementController::move(LevelElement& element) {
    if (mMaxMovements == 0) return;
    ++mNumMovements;
    element.setBeingInteractedWith(true);
    IRepresentation& representation = *element.getRepresentation();
    if (mMovementTime > 0) {
        // A target is kept only when no timed move is already running; an overlapping move is left
        // to the velocity alone.
        mHasMovementTarget = mMovementTimer <= 0;
        mMovementTarget = representation.getPosition() + mMovementInterval;
        // Example: interval (4,0,0) with time 2 gives velocity (2,0,0) for 2 seconds.
        mMovementVelocity = mMovementInterval / mMovementTime;
        // The velocity is added rather than set, so it stacks with whatever velocity the
        // representation already has.
        representation.setVelocity(representation.getVelocity() + mMovementVelocity);
        // A small positive value marks the move as running; update adds frame time to it from
        // here.
        mMovementTimer = 0.01f;
    } else {
        // A movement time of 0 moves the element at once.
        representation.setPosition(representation.getPosition() + mMovementInterval);
        // Listeners are told because the position jumped without any velocity.
        element.firePositionChanged();
    }
    if (mNumMovements >= mMaxMovements) {
        mNumMovements = 0;
        mMovementInterval *= -1;
    }
}

// The busy flag at the end reads the step and timer computed above, so it must come last.
void LevelElementController::update(float frameTime) {
    LevelElement& element = getElement();
    IRepresentation& representation = *element.getRepresentation();

    for (auto it = representation.animationsBegin(); it != representation.animationsEnd(); ++it) {
        it->second->addTime(frameTime);
    }

    // A rotation time of 0 turns the whole interval at once.
    float step;
    if (mRotationTime > 0) {
        // Degrees for this frame. Example: 30 degrees over 5 s with 0.1 s frames gives 0.6
        // degrees.
        const float s = std::fabs(mRotationInterval / mRotationTime * frameTime);
        // Clamped toward zero so the last frame never turns past what is left; the sign of
        // mRotationLeft picks the direction.
        step = mRotationLeft > 0 ? std::min(s, mRotationLeft) : std::max(-s, mRotationLeft);
    } else {
        step = mRotationLeft;
    }
    mRotationLeft -= step;

    const float spin = element.getConstantRotationSpeed();
    if (std::fabs(step) > 0 || spin != 0) {
        // The constant spin (scaled by frameTime) and the step are combined into one turn,
        // converted to radians and post-multiplied, so it turns about the element's own Z axis.
        const Ogre::Radian angle((spin * frameTime + step) * Ogre::Math::fDeg2Rad);
        representation.setOrientation(representation.getOrientation() *
                                      Ogre::Quaternion(angle, Ogre::Vector3::UNIT_Z));
        element.fireOrientationChanged();
    }

    // A positive timer means a timed move is running.
    if (mMovementTimer > 0) {
        mMovementTimer += frameTime;
        if (mMovementTimer >= mMovementTime) {
            // Only this move's velocity is taken away; anything left comes from other sources.
            const Ogre::Vector3 rest = representation.getVelocity() - mMovementVelocity;
            representation.setVelocity(rest);
            mMovementTimer = 0;
            // Nothing else moving it, the element ends the move where it
            // was meant to, whenever its update came.
            if (mHasMovementTarget && rest.squaredLength() < 1e-6f &&
                representation.getPosition() != mMovementTarget) {
                representation.setPosition(mMovementTarget);
                element.firePositionChanged();
            }
            mHasMovementTarget = false;
        }
    }

    // The 0.01 bounds absorb float leftovers. The timer is below 0.01 only when it is 0, that is,
    // when no move is running.
    if (step > -0.01f && step < 0.01f && mMovementTimer < 0.01f) {
        element.setBeingInteractedWith(false);
    }
}

template <class Archive>
void LevelElementController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LevelElementController");
    ar& make_nvp("RotationInterval", mRotationInterval);
    ar& make_nvp("RotationTime", mRotationTime);
    ar& make_nvp("MaxRotations", mMaxRotations);
    ar& make_nvp("NumRotations", mNumRotations);
    ar& make_nvp("MovementInterval", mMovementInterval);
    ar& make_nvp("MovementTime", mMovementTime);
    ar& make_nvp("MaxMovements", mMaxMovements);
    ar& make_nvp("NumMovements", mNumMovements);
}

// Explicit instantiations for the XML archives, since the template body lives only in this file.
template void LevelElementController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LevelElementController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LevelElementController)

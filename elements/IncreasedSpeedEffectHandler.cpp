/*
 * Makes the player run faster for as long as the effect lasts. change adds (20, 0, 0) to the run
 * acceleration, and undo subtracts the same vector. The handler is saved and loaded as XML under
 * its registered class name.
 */
#include "elements/IncreasedSpeedEffectHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

#include "gameplay/Player.h"
#include "model/Serialization.h"

void IncreasedSpeedEffectHandler::change(Player& player) {
    player.setRunAcceleration(player.getRunAcceleration() + Ogre::Vector3(20, 0, 0));
}

void IncreasedSpeedEffectHandler::undo(Player& player) {
    // This subtracts rather than resetting, so an undo removes only this effect's 20 on X. If
    // another effect also changed run acceleration in between, that change survives.
    player.setRunAcceleration(player.getRunAcceleration() - Ogre::Vector3(20, 0, 0));
}

template <class Archive>
void IncreasedSpeedEffectHandler::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "IncreasedSpeedEffectHandler");
    ar& boost::serialization::make_nvp(
        "IEffectHandler",
        boost::serialization::base_object<PickupController::IEffectHandler>(*this));
    serializeFields(ar);
}

// serialize exists only for these two XML archive types; any other archive fails to link.
template void IncreasedSpeedEffectHandler::serialize(boost::archive::xml_oarchive&,
                                                     const unsigned int);
template void IncreasedSpeedEffectHandler::serialize(boost::archive::xml_iarchive&,
                                                     const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(IncreasedSpeedEffectHandler)

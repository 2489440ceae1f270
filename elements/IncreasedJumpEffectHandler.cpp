/*
 * Gives the player a stronger jump for as long as the effect lasts. change adds (0, 30, 0) to the
 * player's jump velocity, and undo takes away the same vector. The handler is saved and loaded as
 * XML under its registered class name.
 */
#include "elements/IncreasedJumpEffectHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

#include "gameplay/Player.h"
#include "model/Serialization.h"

void IncreasedJumpEffectHandler::change(Player& player) {
    player.setJumpVelocity(player.getJumpVelocity() + Ogre::Vector3(0, 30, 0));
}

void IncreasedJumpEffectHandler::undo(Player& player) {
    // This subtracts the same 30 instead of restoring a saved value. An undo therefore removes
    // only this effect's share, and other changes made to the jump velocity in the meantime stay
    // in place.
    player.setJumpVelocity(player.getJumpVelocity() - Ogre::Vector3(0, 30, 0));
}

template <class Archive>
void IncreasedJumpEffectHandler::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "IncreasedJumpEffectHandler");
    ar& boost::serialization::make_nvp(
        "IEffectHandler",
        boost::serialization::base_object<PickupController::IEffectHandler>(*this));
    serializeFields(ar);
}

// Only the two XML archives are compiled here, so serialize with any other archive type fails to
// link.
template void IncreasedJumpEffectHandler::serialize(boost::archive::xml_oarchive&,
                                                    const unsigned int);
template void IncreasedJumpEffectHandler::serialize(boost::archive::xml_iarchive&,
                                                    const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(IncreasedJumpEffectHandler)

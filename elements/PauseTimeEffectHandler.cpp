/*
 * The pause-time pickup effect: change tells the player that time has paused and undo that it runs
 * again, both through fireTimePaused. Serialization stores the IEffectHandler base, then the
 * fields serializeFields adds, after the version check.
 */
#include "elements/PauseTimeEffectHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

#include "gameplay/Player.h"
#include "model/Serialization.h"

void PauseTimeEffectHandler::change(Player& player) {
    player.fireTimePaused(true);
}

void PauseTimeEffectHandler::undo(Player& player) {
    player.fireTimePaused(false);
}

template <class Archive>
void PauseTimeEffectHandler::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "PauseTimeEffectHandler");
    ar& boost::serialization::make_nvp(
        "IEffectHandler",
        boost::serialization::base_object<PickupController::IEffectHandler>(*this));
    serializeFields(ar);
}

template void PauseTimeEffectHandler::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void PauseTimeEffectHandler::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(PauseTimeEffectHandler)

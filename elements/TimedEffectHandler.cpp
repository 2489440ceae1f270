#include "elements/TimedEffectHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "gameplay/Player.h"
#include "model/SharedPointerLoading.h"

void TimedEffectHandler::apply(LevelElement&, Player& player) {
    // One player at a time, and not restarted.
    if (!mAffectedPlayer.expired()) return;
    mDurationLeft = mDuration;
    change(player);
    mAffectedPlayer = boost::static_pointer_cast<Player>(player.getElementPtr());
    player.playSound(soundFile());
}

void TimedEffectHandler::update(float dt) {
    if (mDurationLeft <= 0) return;
    mDurationLeft -= dt;
    if (mDurationLeft > 0) return;
    if (boost::shared_ptr<Player> player = mAffectedPlayer.lock()) undo(*player);
    mDurationLeft = 0;
    mAffectedPlayer.reset();
}

template <class Archive>
void TimedEffectHandler::serializeFields(Archive& ar) {
    using boost::serialization::make_nvp;
    ar& make_nvp("Duration", mDuration);
    ar& make_nvp("DurationLeft", mDurationLeft);
    if (Archive::is_saving::value) {
        // A player still in the scene cannot be stored (only unbuilt elements
        // can), and a later level has a new player anyway: such a link is
        // written empty.
        boost::weak_ptr<Player> stored = mAffectedPlayer;
        if (boost::shared_ptr<Player> player = mAffectedPlayer.lock()) {
            if (player->isBuilt()) stored.reset();
        }
        ar& make_nvp("AffectedPlayer", stored);
    } else {
        ar& make_nvp("AffectedPlayer", mAffectedPlayer);
    }
}

template void TimedEffectHandler::serializeFields(boost::archive::xml_oarchive&);
template void TimedEffectHandler::serializeFields(boost::archive::xml_iarchive&);

/*
 * Builds the receiver and lever elements with their looks, unnamed and for the caller to place. A
 * receiver is a LaserReceiver of the given colour, given the receiver mesh, the material of its
 * colour, a uniform scale and a heavy mass. A lever is a plain element given a ButtonController
 * and the lever mesh, with no hitbox, and set LeverDepth behind the play plane.
 */
#include "elements/ReceiverPrototypes.h"

#include <boost/make_shared.hpp>

#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "model/IRepresentation.h"

namespace receiverprototypes {

namespace {
// Players bump into receivers as into scenery: they do not shove them.
const float ReceiverMass = 1000;
}  // namespace

std::string receiverMaterial(LaserBeam::Colour colour) {
    return "receiver_" + LaserReceiver::colourName(colour);
}

boost::shared_ptr<LaserReceiver> makeReceiver(LaserBeam::Colour colour) {
    auto receiver = boost::make_shared<LaserReceiver>(colour);
    IRepresentation& look = *receiver->getRepresentation();
    look.setModelName("receiver.mesh");
    look.setMaterialName(receiverMaterial(colour));
    look.setScale(Ogre::Vector3(ReceiverScale, ReceiverScale, ReceiverScale));
    look.setMass(ReceiverMass);
    return receiver;
}

ElementPtr makeLever() {
    auto lever = boost::make_shared<LevelElement>();
    lever->setController(ControllerPtr(new ButtonController(*lever)));
    IRepresentation& look = *lever->getRepresentation();
    look.setModelName("lever.mesh");
    look.setScale(Ogre::Vector3(LeverScale, LeverScale, LeverScale));
    // Behind the player, so never in its way.
    look.setHasHitbox(false);
    // Only Z matters here; a caller that sets the whole position, as the lever text command does,
    // adds LeverDepth again itself.
    look.setPosition(Ogre::Vector3(0, 0, LeverDepth));
    return lever;
}

}  // namespace receiverprototypes

/*
 * Builds the prototype emitters and mirrors. It sets each one's scale and mass, and for emitters
 * also the beam offset, the sounds and the lever rotation limits, then hands the element back
 * through a shared pointer.
 */
#include "elements/LaserPrototypes.h"

#include <boost/make_shared.hpp>
#include <limits>

#include "elements/LaserEmitter.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "model/LevelElementController.h"

namespace laserprototypes {

namespace {
// Nothing the player does moves them.
const float StaticMass = std::numeric_limits<float>::max();
}  // namespace

boost::shared_ptr<LaserEmitter> makeEmitter(LaserBeam::Colour colour) {
    auto emitter = boost::make_shared<LaserEmitter>(colour);
    IRepresentation& look = *emitter->getRepresentation();
    look.setScale(Ogre::Vector3(EmitterScale, EmitterScale, EmitterScale));
    look.setMass(StaticMass);
    // The beam starts at the nozzle tip on the emitter's local X axis rather than at its centre.
    emitter->setBeamOffset(Ogre::Vector3(EmitterNozzle, 0, 0));
    // The sounds are set through setProperty, as the emitter shows getters for them but no
    // setters.
    emitter->setProperty("TurnOnSound", TurnOnSound);
    emitter->setProperty("TurnOffSound", TurnOffSound);
    // A lever may turn an emitter by 10 degrees, five times.
    emitter->getController()->setProperty("RotationInterval", "10");
    emitter->getController()->setProperty("MaxRotations", "5");
    return emitter;
}

boost::shared_ptr<Mirror> makeMirror() {
    // Starts from Mirror::defaultPlane; only the look is changed here.
    auto mirror = boost::make_shared<Mirror>(Mirror::defaultPlane());
    IRepresentation& look = *mirror->getRepresentation();
    look.setModelName(MirrorMesh);
    look.setScale(Ogre::Vector3(MirrorScale, MirrorScale, MirrorScale));
    look.setMass(StaticMass);
    return mirror;
}

}  // namespace laserprototypes

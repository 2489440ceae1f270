/*
 * Turns an emitter's triggers into toggles. The controller keeps a pointer to its emitter and
 * subscribes to that emitter's triggered signal when it is made for an emitter, copied for another
 * emitter or loaded. serialize stores the pointer beside the base controller's state.
 */
#include "elements/LaserEmitterController.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>

#include "elements/LaserEmitter.h"
#include "model/ControllerStorage.h"
#include "model/Serialization.h"

LaserEmitterController::LaserEmitterController(LaserEmitter& emitter) : mElement(&emitter) {
    connect();
}

// Used by clone. The base state is copied, but the signal link is made afresh for the new emitter
// rather than shared with other.
LaserEmitterController::LaserEmitterController(const LaserEmitterController& other,
                                               LaserEmitter& newElement)
    : LevelElementController(other), mElement(&newElement) {
    connect();
}

// The cast is unchecked, so newElement must be a LaserEmitter.
LevelElementController* LaserEmitterController::clone(LevelElement& newElement) const {
    return new LaserEmitterController(*this, static_cast<LaserEmitter&>(newElement));
}

LevelElement& LaserEmitterController::getElement() {
    return *mElement;
}

const LevelElement& LaserEmitterController::getElement() const {
    return *mElement;
}

void LaserEmitterController::connect() {
    using namespace boost::placeholders;
    // Bound to this trackable controller: a replaced controller stops
    // switching the emitter.
    mElement->connectTriggered(boost::bind(&LaserEmitterController::onTriggered, this, _1, _2));
}

// Who was triggered and by whom are both ignored. Every trigger flips the emitter once, so two
// triggers in a row leave it as it was.
void LaserEmitterController::onTriggered(LevelElement&, LevelElement&) {
    mElement->toggle();
}

template <class Archive>
void LaserEmitterController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LaserEmitterController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    ar& make_nvp("Element", mElement);
    // Only loading connects here. A default-constructed controller has subscribed to nothing until
    // its emitter is read.
    if (Archive::is_loading::value) {
        requireLoadedElement(mElement, "a LaserEmitterController without its emitter");
        connect();
    }
}

template void LaserEmitterController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LaserEmitterController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserEmitterController)

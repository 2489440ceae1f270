/*
 * Ties a Pickup to one effect handler, chosen among four effects by makeHandler, and passes the
 * pickup's move and rotate requests to the base controller. The handler is subscribed to the
 * pickup's collided-with-player notification through mApplyConnection, so a touch calls its apply.
 * Every path that installs a handler (construction, copying, setEffect, loading) subscribes the
 * new one. update only advances the handler's countdown and raises the effect-ended notification
 * on the frame the countdown stops. The effect and its duration are shown as the text properties
 * "Effect" and "Duration" and stored in XML archives together with the pickup pointer.
 */
#include "elements/PickupController.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>
#include <stdexcept>

#include "elements/IncreasedJumpEffectHandler.h"
#include "elements/IncreasedSpeedEffectHandler.h"
#include "elements/NoEffectHandler.h"
#include "elements/PauseTimeEffectHandler.h"
#include "elements/Pickup.h"
#include "model/ControllerStorage.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/ValidationException.h"

// A damaged file's half-read effect handler is freed too (model/SharedPointerLoading.h).
namespace boost {
// Overloads boost's load for EffectHandlerPtr, so the serialize below reads the handler through
// storedpointer::load.
template <class Archive>
void load(Archive& ar, PickupController::EffectHandlerPtr& pointer, const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}
}  // namespace boost

namespace {
// Seconds; used when no handler exists yet, as in the first setEffect from the constructor.
const float defaultDuration = 20;
// Indexed by Effect value, so the order must follow the enum; effectName and parseEffect both rely
// on it.
const char* const effectNames[] = {"none", "increased_jump", "increased_speed", "pause_time"};
// Same indexing as effectNames; the empty entry for None is never read, because setEffect skips
// the mesh for None.
const char* const effectMeshes[] = {"", "Idol1b.mesh", "Idol2b.mesh", "Idol3b.mesh"};
}  // namespace

PickupController::PickupController(Pickup& pickup) : mElement(&pickup) {
    // Runs before setEffect; with no handler yet, setEffect(None) installs a NoEffectHandler of 20
    // seconds and subscribes it.
    connect();
    setEffect(None);
}

PickupController::PickupController(const PickupController& other, Pickup& newPickup)
    : LevelElementController(other), mElement(&newPickup) {
    // mEffectEnded is default-built here, so listeners of the original are not carried over, and
    // the fresh handler shares no countdown with the original's.
    connect();
    // The copy keeps the effect and its duration, but not a running effect.
    mEffectHandler = makeHandler(other.getEffect(), other.getDuration());
    subscribeHandler();
}

PickupController::~PickupController() = default;

void PickupController::connect() {
    using namespace boost::placeholders;
    mElement->connectRotateRequest(boost::bind(&LevelElementController::rotate, this, _1));
    mElement->connectMoveRequest(boost::bind(&LevelElementController::move, this, _1));
}

void PickupController::subscribeHandler() {
    using namespace boost::placeholders;
    // The bound slot holds its own copy of the shared pointer. Assigning to the scoped connection
    // disconnects the previously subscribed handler.
    mApplyConnection = mElement->connectCollidedWithPlayer(
        boost::bind(&IEffectHandler::apply, mEffectHandler, _1, _2));
}

LevelElementController* PickupController::clone(LevelElement& newElement) const {
    Pickup* pickup = dynamic_cast<Pickup*>(&newElement);
    // Any other element type is refused with an exception naming it, rather than a null result.
    if (!pickup) {
        throw std::invalid_argument("a PickupController can only drive a Pickup, not '" +
                                    newElement.getName() + "'");
    }
    return new PickupController(*this, *pickup);
}

void PickupController::update(float dt) {
    if (!mEffectHandler) return;
    // Sampled before the step, so the notification fires only on the frame the handler goes from
    // running to stopped. A handler that was never applied never fires it.
    const bool running = mEffectHandler->isRunning();
    mEffectHandler->update(dt);
    if (running && !mEffectHandler->isRunning()) mEffectEnded(*this);
}

boost::signals2::connection PickupController::connectEffectEnded(
    const EffectEndedSignal::slot_type& slot) {
    return mEffectEnded.connect(slot);
}

LevelElement& PickupController::getElement() {
    return *mElement;
}
const LevelElement& PickupController::getElement() const {
    return *mElement;
}

std::string PickupController::effectName(int effect) {
    // The range check guards the array index: effectName(7) gives "".
    return effect >= None && effect <= PauseTime ? effectNames[effect] : "";
}

int PickupController::parseEffect(const std::string& name) {
    for (int effect = None; effect <= PauseTime; ++effect) {
        // Exact, case-sensitive match: "Pause_Time" gives -1.
        if (name == effectNames[effect]) return effect;
    }
    return -1;
}

PickupController::EffectHandlerPtr PickupController::makeHandler(Effect effect, float duration) {
    switch (effect) {
        case IncreasedJump:
            return EffectHandlerPtr(new IncreasedJumpEffectHandler(duration));
        case IncreasedSpeed:
            return EffectHandlerPtr(new IncreasedSpeedEffectHandler(duration));
        case PauseTime:
            return EffectHandlerPtr(new PauseTimeEffectHandler(duration));
        case None:
            break;
    }
    // None, and any other value, falls through to a NoEffectHandler.
    return EffectHandlerPtr(new NoEffectHandler(duration));
}

void PickupController::setEffect(int effect) {
    // Out-of-range values return before the mesh or the handler is touched.
    if (effect < None || effect > PauseTime) return;
    const float duration = mEffectHandler ? mEffectHandler->getDuration() : defaultDuration;
    if (effect != None) mElement->getRepresentation()->setModelName(effectMeshes[effect]);
    mEffectHandler = makeHandler(static_cast<Effect>(effect), duration);
    // Replaces (and so cuts) the old handler's subscription.
    subscribeHandler();
}

PickupController::Effect PickupController::getEffect() const {
    // The fallbacks here and in getDuration cover a controller that has no handler yet.
    return mEffectHandler ? mEffectHandler->getEffect() : None;
}

void PickupController::setDuration(float seconds) {
    // Zero is accepted.
    if (seconds >= 0 && mEffectHandler) mEffectHandler->setDuration(seconds);
}

float PickupController::getDuration() const {
    return mEffectHandler ? mEffectHandler->getDuration() : defaultDuration;
}

void PickupController::setProperty(const std::string& name, const std::string& value) {
    if (name == "Effect") {
        const int effect = parseEffect(value);
        // A failed parse throws before setEffect, so nothing changes.
        if (effect < 0) throw ValidationException(name, value);
        setEffect(effect);
    } else if (name == "Duration") {
        setDuration(propertytext::toFloat(value));
    } else {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap PickupController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    properties["Effect"] = effectName(getEffect());
    properties["Duration"] = propertytext::fromFloat(getDuration());
    return properties;
}

template <class Archive>
void PickupController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    // The version is checked before any field is read or written.
    checkClassVersion(version, "PickupController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    ar& make_nvp("Element", mElement);
    ar& make_nvp("EffectHandler", mEffectHandler);
    if (Archive::is_loading::value) {
        requireLoadedElement(mElement, "a PickupController without its pickup");
        // Loading may leave no handler. One is made before subscribeHandler binds it, and the
        // connections are remade because they are not stored.
        if (!mEffectHandler) mEffectHandler = makeHandler(None, defaultDuration);
        connect();
        subscribeHandler();
    }
}

// Instances for the two XML archives only.
template void PickupController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void PickupController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(PickupController::IEffectHandler)
BOOST_CLASS_EXPORT_IMPLEMENT(PickupController)

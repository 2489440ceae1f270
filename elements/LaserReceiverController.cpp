/*
 * Drives a receiver, subscribing to its hit-started, hit-ended, rotate and move signals when made,
 * copied or loaded. Hits of beams the receiver responds to are recorded in mLitBy to light the
 * badge, and are passed to the ModeHandler, which decides whether to fire. Firing calls every
 * target that resolveTargets connected from the ToTrigger names, then plays a sound and emits
 * mFired. mFiring stops hits caused by the targets from firing again while those targets run.
 */
#include "elements/LaserReceiverController.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <cctype>
#include <stdexcept>

#include "elements/LaserReceiver.h"
#include "elements/ModeHandler.h"
#include "elements/OneShotSound.h"
#include "model/ControllerStorage.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/ValidationException.h"

// A damaged file's half-read mode handler is freed too (model/SharedPointerLoading.h).
namespace boost {
template <class Archive>
void load(Archive& ar, LaserReceiverController::ModeHandlerPtr& pointer,
          const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}
}  // namespace boost

namespace {

// The int is cast unchecked; callers pass the default or a mode that modeName accepts.
LaserReceiverController::ModeHandlerPtr newHandler(int mode) {
    return LaserReceiverController::ModeHandlerPtr(new LaserReceiverController::ModeHandler(
        static_cast<LaserReceiverController::ModeHandler::Mode>(mode)));
}

// Calls trigger on the target while it lives, with the receiver as "by".
struct TriggerTarget {
    WeakElementPtr target;
    LevelElement* by;
    void operator()() const {
        // A target destroyed since resolveTargets is skipped without error.
        if (ElementPtr element = target.lock()) element->trigger(*by);
    }
};

}  // namespace

LaserReceiverController::LaserReceiverController() = default;

LaserReceiverController::LaserReceiverController(LaserReceiver& receiver)
    : mElement(&receiver), mModeHandler(newHandler(ModeHandler::TriggerEveryEither)) {
    connect();
}

LaserReceiverController::LaserReceiverController(const LaserReceiverController& other,
                                                 LaserReceiver& newReceiver)
    : LevelElementController(other),
      mElement(&newReceiver),
      mModeHandler(newHandler(other.getMode())),
      mToTrigger(other.mToTrigger) {
    connect();
}

LaserReceiverController::~LaserReceiverController() = default;

void LaserReceiverController::connect() {
    using namespace boost::placeholders;
    mElement->connectLaserHitStarted(
        boost::bind(&LaserReceiverController::onHitStarted, this, _1, _2, _3));
    mElement->connectLaserHitEnded(boost::bind(&LaserReceiverController::onHitEnded, this, _1, _2));
    mElement->connectRotateRequest(boost::bind(&LevelElementController::rotate, this, _1));
    mElement->connectMoveRequest(boost::bind(&LevelElementController::move, this, _1));
}

LevelElementController* LaserReceiverController::clone(LevelElement& newElement) const {
    LaserReceiver* receiver = dynamic_cast<LaserReceiver*>(&newElement);
    // This checks the element's type and throws std::invalid_argument naming the element, instead
    // of casting unchecked.
    if (!receiver) {
        throw std::invalid_argument(
            "a LaserReceiverController can only drive a LaserReceiver, not '" +
            newElement.getName() + "'");
    }
    return new LaserReceiverController(*this, *receiver);
}

LevelElement& LaserReceiverController::getElement() {
    return *mElement;
}
const LevelElement& LaserReceiverController::getElement() const {
    return *mElement;
}

// Names with no element, or with a null one, are skipped. A name listed twice connects twice, so
// that target is triggered twice per firing. New connections are added to any already made.
void LaserReceiverController::resolveTargets(std::map<std::string, ElementPtr> elements) {
    for (const std::string& name : mToTrigger) {
        const auto found = elements.find(name);
        if (found == elements.end() || !found->second) continue;
        // A weak hold: a receiver that names itself, or two elements that
        // name each other, must not keep each other alive for ever.
        mTrigger.connect(TriggerTarget{found->second, mElement});
    }
}

void LaserReceiverController::onHitStarted(LevelElement&, const LaserBeam& beam,
                                           const Ogre::Vector3&) {
    if (!mElement->respondsTo(beam.getColour())) return;
    mLitBy.insert(&beam);
    mElement->showLit(true);
    // The badge is updated even during a firing; only firing again is held back, and with no
    // handler nothing fires.
    if (mFiring || !mModeHandler) return;
    if (mModeHandler->shouldTriggerOnHit(beam)) fire(beam, true);
}

void LaserReceiverController::onHitEnded(LevelElement&, const LaserBeam& beam) {
    // A beam counts at its end if it counted at its start (or, never seen
    // starting, if it is of a colour the receiver responds to).
    const bool wasLitBy = mLitBy.erase(&beam) != 0;
    if (wasLitBy) mElement->showLit(isLit());
    if (!wasLitBy && !mElement->respondsTo(beam.getColour())) return;
    if (mFiring || !mModeHandler) return;
    if (mModeHandler->shouldTriggerOnEndHit(beam)) fire(beam, false);
}

void LaserReceiverController::fire(const LaserBeam& beam, bool start) {
    // Set before the targets run. If a target, say an emitter the receiver names, makes a beam
    // start or stop striking this receiver during mTrigger(), the nested onHitStarted or
    // onHitEnded updates the badge but does not fire again.
    mFiring = true;
    try {
        mTrigger();
    } catch (...) {
        mFiring = false;
        throw;
    }
    mFiring = false;
    // The sound plays only after every target has run; start picks the activated or the
    // deactivated sound.
    playSoundAtElement(*mElement,
                       start ? mElement->getActivatedSound() : mElement->getDeactivatedSound());
    mFired(*mElement, beam, start);
}

void LaserReceiverController::setMode(int mode) {
    // An unknown mode is ignored without error here; setProperty throws for one before it gets
    // this far.
    if (ModeHandler::modeName(mode).empty()) return;
    mModeHandler = newHandler(mode);
}

int LaserReceiverController::getMode() const {
    return mModeHandler ? mModeHandler->getMode() : ModeHandler::TriggerEveryEither;
}

std::vector<std::string> LaserReceiverController::splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes go through unsigned char, as isspace and ispunct require. Any space or punctuation
        // ends a word, so "red; green,,blue" gives red, green and blue, and runs of separators
        // make no empty words.
        if (std::isspace(u) || std::ispunct(u)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void LaserReceiverController::setProperty(const std::string& name, const std::string& value) {
    if (name == "ToTrigger") {
        // Only the names change; they are matched to elements when resolveTargets runs.
        mToTrigger = splitWords(value);
    } else if (name == "Mode") {
        const int mode = ModeHandler::parseMode(value);
        if (mode < 0) throw ValidationException(name, value);
        setMode(mode);
    } else {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap LaserReceiverController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    std::string names;
    // Each name gets a trailing semicolon, which splitWords drops when the text is read back.
    for (const std::string& target : mToTrigger) names += target + ";";
    properties["ToTrigger"] = names;
    properties["Mode"] = ModeHandler::modeName(getMode());
    return properties;
}

boost::signals2::connection LaserReceiverController::connectFired(
    const FiredSignal::slot_type& slot) {
    return mFired.connect(slot);
}

template <class Archive>
void LaserReceiverController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LaserReceiverController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    ar& make_nvp("Element", mElement);
    ar& make_nvp("ToTrigger", mToTrigger);
    ar& make_nvp("ModeHandler", mModeHandler);
    if (Archive::is_loading::value) {
        requireLoadedElement(mElement, "a LaserReceiverController without its receiver");
        if (!mModeHandler) mModeHandler = newHandler(ModeHandler::TriggerEveryEither);
        // Subscribes only once mElement is known after loading; the targets still need
        // resolveTargets.
        connect();
    }
}

template void LaserReceiverController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LaserReceiverController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserReceiverController)

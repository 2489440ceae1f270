/*
 * A lever controller. It hooks its element's player-contact and triggered notifications to press,
 * and the rotate and move requests to the base controller. resolveTargets turns the stored target
 * names into weak connections on mAct. press counts the use against the limit, swings the lever
 * animation, fires mAct behind a re-entry guard, plays the switch sound and reports through
 * mPressed. Properties and serialization carry the names, counts and action, and loading hooks the
 * element's notifications again, as the constructors do.
 */
#include "elements/ButtonController.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <limits>

#include "elements/OneShotSound.h"
#include "model/ControllerStorage.h"
#include "model/IAnimation.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"

namespace {

// Indexed by the Action values, so the order must match the enum: 0 trigger, 1 rotate, 2 move.
const char* const actionNames[] = {"trigger", "rotate", "move"};
const int actionCount = 3;
const char* const switchSound = "laser_switch.wav";

// Acts on the target while it lives, with the lever as "by".
struct ActOnTarget {
    WeakElementPtr target;
    LevelElement* by;
    ButtonController::Action action;
    // Locked at each firing, so a target destroyed after resolving is skipped instead of used.
    void operator()() const {
        ElementPtr element = target.lock();
        if (!element) return;
        switch (action) {
            case ButtonController::Trigger:
                element->trigger(*by);
                break;
            case ButtonController::Rotate:
                element->rotate(*by);
                break;
            case ButtonController::Move:
                element->move(*by);
                break;
        }
    }
};

}  // namespace

ButtonController::ButtonController(LevelElement& element) : mElement(&element) {
    connect();
}

// mAct and mPressed are not copied, so the clone has no listeners either, and mPressing starts
// false.
ButtonController::ButtonController(const ButtonController& other, LevelElement& newElement)
    : LevelElementController(other),
      mElement(&newElement),
      mTimesTriggered(other.mTimesTriggered),
      mMaxTimesTriggered(other.mMaxTimesTriggered),
      mAction(other.mAction),
      mToActOn(other.mToActOn) {
    connect();
}

void ButtonController::connect() {
    using namespace boost::placeholders;
    // Contact and trigger both work the lever; each bind holds this as a raw pointer.
    mElement->connectPlayerContact(boost::bind(&ButtonController::press, this));
    mElement->connectTriggered(boost::bind(&ButtonController::press, this));
    mElement->connectRotateRequest(boost::bind(&LevelElementController::rotate, this, _1));
    mElement->connectMoveRequest(boost::bind(&LevelElementController::move, this, _1));
}

LevelElementController* ButtonController::clone(LevelElement& newElement) const {
    return new ButtonController(*this, newElement);
}

void ButtonController::resolveTargets(std::map<std::string, ElementPtr> elements) {
    for (const std::string& name : mToActOn) {
        const auto found = elements.find(name);
        if (found == elements.end() || !found->second) continue;
        // A weak hold, so that levers naming each other (or themselves) do
        // not keep each other alive after their level is gone.
        mAct.connect(ActOnTarget{found->second, mElement, mAction});
    }
}

void ButtonController::press() {
    if (mPressing) return;
    // -1 means unlimited and skips counting. With a maximum of 2, the third press makes the count
    // 3, which exceeds 2, so it reports acted as false and does nothing else.
    if (mMaxTimesTriggered != -1) {
        // Uses past the maximum are counted too (and stored), up to where
        // the count would overflow.
        if (mTimesTriggered < std::numeric_limits<int>::max()) ++mTimesTriggered;
        if (mTimesTriggered > mMaxTimesTriggered) {
            mPressed(*this, false);
            return;
        }
    }
    flipLever();
    // Raised around mAct alone: a target that presses this lever back returns at the guard above,
    // without counting, flipping or firing again.
    mPressing = true;
    try {
        mAct();
    } catch (...) {
        // Cleared before rethrowing, so a throwing target does not leave the lever stuck as
        // already pressing.
        mPressing = false;
        throw;
    }
    mPressing = false;
    // The sound and the notification follow only when every target returned normally.
    playSoundAtElement(*mElement, switchSound);
    mPressed(*this, true);
}

// The lever's "down" and "up" swing in turn, each from its start once the
// other has ended; its first use swings it down, limited or not. Which one
// swung last is the one enabled: every animation of an element runs on
// while disabled, so both soon report that they have ended.
void ButtonController::flipLever() {
    IRepresentation& look = *mElement->getRepresentation();
    if (!look.isVisible() || !look.hasAnimation("up") || !look.hasAnimation("down")) return;
    IAnimation& up = look.getAnimation("up");
    IAnimation& down = look.getAnimation("down");
    up.setLooping(false);
    down.setLooping(false);
    // Down has finished: start up from its beginning and disable down.
    if (down.isEnabled() && down.hasEnded()) {
        up.setEnabled(true);
        up.setTimePosition(0);
        down.setTimePosition(0);
        down.setEnabled(false);
    } else if (up.isEnabled() && up.hasEnded()) {
        down.setEnabled(true);
        up.setTimePosition(0);
        down.setTimePosition(0);
        up.setEnabled(false);
    } else if (!up.isEnabled() && !down.isEnabled()) {
        down.setEnabled(true);
        down.setTimePosition(0);
    }
    // Otherwise a swing is still under way and goes on.
}

std::string ButtonController::actionName(int action) {
    // Any value outside 0..2 gives an empty word, which serialize treats as invalid.
    return action >= 0 && action < actionCount ? actionNames[action] : "";
}

int ButtonController::parseAction(const std::string& word) {
    for (int action = 0; action < actionCount; ++action) {
        if (word == actionNames[action]) return action;
    }
    return -1;
}

void ButtonController::setProperty(const std::string& name, const std::string& value) {
    if (name == "ToActOn") {
        std::vector<std::string> names;
        std::string::size_type from = 0;
        // The <= lets the loop see the piece after the last separator. Tracing "a;;b;" (size 5):
        // "a" is kept, the empty piece at 2 is dropped, "b" is kept, the empty piece at 5 is
        // dropped, and from becomes 6 and ends the loop.
        while (from <= value.size()) {
            std::string::size_type to = value.find(';', from);
            if (to == std::string::npos) to = value.size();
            if (to > from) names.push_back(value.substr(from, to - from));
            from = to + 1;
        }
        mToActOn = names;
    } else if (name == "MaxTimesTriggered") {
        setMaxTimesTriggered(propertytext::toInt(value));
    } else if (name == "Action") {
        const int action = parseAction(value);
        if (action < 0) throw ValidationException(name, value);
        mAction = static_cast<Action>(action);
    } else {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap ButtonController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    std::string names;
    // Every name gets a trailing ";", which setProperty drops as an empty piece, so the text reads
    // back to the same list.
    for (const std::string& target : mToActOn) names += target + ";";
    properties["ToActOn"] = names;
    properties["MaxTimesTriggered"] = propertytext::fromInt(mMaxTimesTriggered);
    properties["Action"] = actionName(mAction);
    return properties;
}

boost::signals2::connection ButtonController::connectAct(const ActSignal::slot_type& slot) {
    return mAct.connect(slot);
}

boost::signals2::connection ButtonController::connectPressed(const PressedSignal::slot_type& slot) {
    return mPressed.connect(slot);
}

template <class Archive>
void ButtonController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "ButtonController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    // The element is stored as a pointer, so loading restores mElement before it is checked and
    // before connect uses it.
    ar& make_nvp("Element", mElement);
    ar& make_nvp("ToActOn", mToActOn);
    ar& make_nvp("TimesTriggered", mTimesTriggered);
    ar& make_nvp("MaxTimesTriggered", mMaxTimesTriggered);
    // The action passes through an int so the archive holds a plain number; it is checked before
    // being cast back to Action.
    int action = mAction;
    ar& make_nvp("Action", action);
    if (Archive::is_loading::value) {
        requireLoadedElement(mElement, "a ButtonController without its element");
        if (actionName(action).empty()) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a lever's action that is none of the three");
        }
        mAction = static_cast<Action>(action);
        // A stored maximum below -1 is normalised to -1, as setMaxTimesTriggered does.
        if (mMaxTimesTriggered < -1) mMaxTimesTriggered = -1;
        // Loading builds through the private default constructor, which does not connect, so this
        // is where a loaded lever gets hooked to its element.
        connect();
    }
}

// Explicit instantiations for the two XML archives, since the template body is only in this file.
template void ButtonController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void ButtonController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(ButtonController)

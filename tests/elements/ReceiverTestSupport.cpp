/*
 * Builds the receivers, levers, plain targets and beams that the receiver tests use, and records
 * what watched elements are asked to do. ActionLog::watch hooks an element's triggered, rotate and
 * move signals and appends "Name:action" strings in the order they fire; count tallies exact
 * matches of one string. The factories create unbuilt elements and name them through their
 * representation, and only the lever gets a ButtonController. The two controller accessors
 * downcast the element's current controller by reference, so a controller of another type throws
 * std::bad_cast.
 */
#include "ReceiverTestSupport.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "model/IRepresentation.h"

namespace bwtest {

void ActionLog::watch(LevelElement& element) {
    // Each slot captures this, so the log has to outlive every firing of these signals; what is a
    // string literal and stays valid.
    auto note = [this](const char* what) {
        return [this, what](LevelElement& self, LevelElement&) {
            // The name is read when the signal fires, so the entry shows the element's name at
            // that moment.
            mEntries.push_back(self.getName() + ":" + what);
        };
    };
    element.connectTriggered(note("triggered"));
    element.connectRotateRequest(note("rotate"));
    element.connectMoveRequest(note("move"));
}

int ActionLog::count(const std::string& entry) const {
    return static_cast<int>(std::count(mEntries.begin(), mEntries.end(), entry));
}

boost::shared_ptr<LaserReceiver> makeReceiver(const std::string& name, LaserBeam::Colour colour) {
    auto receiver = boost::make_shared<LaserReceiver>(colour);
    receiver->getRepresentation()->setName(name);
    return receiver;
}

LaserReceiverController& receiverController(LaserReceiver& receiver) {
    return dynamic_cast<LaserReceiverController&>(*receiver.getController());
}

ElementPtr makeLever(const std::string& name) {
    auto lever = boost::make_shared<LevelElement>();
    lever->getRepresentation()->setName(name);
    lever->setController(ControllerPtr(new ButtonController(*lever)));
    return lever;
}

ButtonController& buttonController(LevelElement& lever) {
    return dynamic_cast<ButtonController&>(*lever.getController());
}

ElementPtr makeTarget(const std::string& name) {
    auto element = boost::make_shared<LevelElement>();
    element->getRepresentation()->setName(name);
    return element;
}

boost::shared_ptr<LaserBeam> makeBeam(LaserBeam::Colour colour) {
    // The beam starts at the origin and points along +X; only its colour matters to these tests.
    return boost::make_shared<LaserBeam>(colour, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
}

}  // namespace bwtest

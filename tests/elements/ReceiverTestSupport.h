// Receivers, levers and plain target elements for the laser puzzle tests,
// with a count of what each target was asked to do.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "elements/LaserBeam.h"
#include "model/Level.h"
#include "model/Pointers.h"

class LaserReceiver;
class LaserReceiverController;
class ButtonController;

namespace bwtest {

// What happened to the watched elements, in order: "Name:triggered",
// "Name:rotate", "Name:move".
class ActionLog {
public:
    void watch(LevelElement& element);
    const std::vector<std::string>& entries() const { return mEntries; }
    int count(const std::string& entry) const;
    void clear() { mEntries.clear(); }

private:
    std::vector<std::string> mEntries;
};

// An unbuilt receiver of that colour and name.
boost::shared_ptr<LaserReceiver> makeReceiver(const std::string& name,
                                              LaserBeam::Colour colour = LaserBeam::Red);
LaserReceiverController& receiverController(LaserReceiver& receiver);
// An unbuilt plain element with a ButtonController.
ElementPtr makeLever(const std::string& name);
ButtonController& buttonController(LevelElement& lever);
// An unbuilt plain element (with its DefaultController).
ElementPtr makeTarget(const std::string& name);

// A beam of that colour, somewhere in the scene.
boost::shared_ptr<LaserBeam> makeBeam(LaserBeam::Colour colour = LaserBeam::Red);

}  // namespace bwtest

// What `brindlewick-level check` asks of receivers and levers: targets that
// are in the level, names that survive the way the editor splits them, a
// receiver some beam colour can fire, and a lever the player can reach.
#include <OgreVector.h>

#include <cctype>
#include <cmath>

#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "elements/ReceiverPrototypes.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelChecks.h"
#include "model/PropertyText.h"

namespace {

// One warning per missing name, so a name listed twice is reported twice.
void checkTargets(const std::string& what, const LevelElement& element,
                  const std::vector<std::string>& targets, const Level& level,
                  LevelCheckReport& report) {
    for (const std::string& target : targets) {
        if (!level.hasElement(target)) {
            report.warning("the " + what + " \"" + element.getName() + "\" acts on \"" + target +
                           "\", which is not in the level: nothing happens there");
        }
    }
}

ElementCheckRegistration gReceiverChecks("LaserReceiver", [](const LevelElement& element,
                                                             const LevelCheckContext& where,
                                                             LevelCheckReport& report) {
    const auto& receiver = static_cast<const LaserReceiver&>(element);
    if (receiver.getRespondsTo().empty()) {
        report.warning("the receiver \"" + receiver.getName() +
                       "\" responds to no colour (RespondsTo is empty): no beam ever fires it");
    }
    const LaserReceiverController* controller = receiver.getReceiverController();
    // A receiver without a controller is checked only for its RespondsTo.
    if (!controller) return;
    checkTargets("receiver", receiver, controller->getTargets(), where.level, report);
    for (const std::string& target : controller->getTargets()) {
        // Any punctuation or whitespace character warns. Underscore counts as punctuation, so
        // "door_2" is reported at '_'.
        for (char c : target) {
            if (std::ispunct(static_cast<unsigned char>(c)) ||
                std::isspace(static_cast<unsigned char>(c))) {
                report.warning("the receiver \"" + receiver.getName() + "\" names \"" + target +
                               "\" in ToTrigger: editing ToTrigger splits it at '" +
                               std::string(1, c) + "' into other names");
                // One warning per target, naming its first such character.
                break;
            }
        }
    }
});

bool isLever(const LevelElement& element) {
    // An element with no controller gives a null pointer, which the cast turns into false.
    return dynamic_cast<const ButtonController*>(element.getController().get()) != nullptr;
}

LevelCheckRegistration gLeverChecks([](const Level& level, const std::string&,
                                       LevelCheckReport& report) {
    for (const auto& entry : level.getElements()) {
        const LevelElement& element = *entry.second;
        if (!isLever(element)) continue;
        const auto& button = static_cast<const ButtonController&>(*element.getController());
        checkTargets("lever", element, button.getTargets(), level, report);
        const float z = element.getRepresentation()->getPosition().z;
        // Accepted Z values run from -UseReach up to, but not including, 0. Exactly -UseReach
        // passes, and 0 warns.
        if (z >= 0) {
            report.warning("the lever \"" + element.getName() + "\" stands at Z " +
                           propertytext::fromFloat(z) +
                           ", not behind the player's plane: the player's Use looks behind the "
                           "player (Z below 0) and cannot work it");
        } else if (z < -receiverprototypes::UseReach) {
            report.warning("the lever \"" + element.getName() + "\" stands at Z " +
                           propertytext::fromFloat(z) +
                           ", too far behind the player's plane (more than " +
                           std::to_string(int(receiverprototypes::UseReach)) +
                           " units): something else is likely to catch the player's Use first");
        }
        // Only a limit of exactly zero warns here.
        if (button.getMaxTimesTriggered() == 0) {
            report.warning("the lever \"" + element.getName() +
                           "\" has a MaxTimesTriggered of 0: it never acts");
        }
    }
});

}  // namespace

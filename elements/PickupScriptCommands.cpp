// Level text command for pickups: the idols that give the player a power for
// a while.
#include <map>
#include <string>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "model/IRepresentation.h"
#include "model/LevelScript.h"

namespace {

// The sound each pickup makes when its effect starts.
const std::map<std::string, std::string> PickupSounds = {{"increased_jump", "pickup_jump.wav"},
                                                         {"increased_speed", "pickup_speed.wav"},
                                                         {"pause_time", "pickup_timestop.wav"}};

const LevelScriptCommand pickup{
    "pickup",
    "pickup <name> <x> <y> <effect> [keep]  a pickup: increased_jump,\n"
    "                                       increased_speed or pause_time;\n"
    "                                       \"keep\" carries it to later levels",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(5, 6);
        if (line.wordCount() == 6) line.oneOf(5, {"keep"});
        auto* idol = new Pickup();
        ElementPtr element(idol);
        const std::string& effect =
            line.oneOf(4, {"increased_jump", "increased_speed", "pause_time"});
        // Also gives the pickup the mesh of its effect.
        idol->getPickupController()->setProperty("Effect", effect);
        idol->setProperty("EffectStartSound", PickupSounds.at(effect));
        idol->setShouldLoseAtLevelEnd(line.wordCount() == 5);
        idol->getRepresentation()->setPosition(line.point(2));
        line.add(level, element, line.word(1));
    }};

}  // namespace

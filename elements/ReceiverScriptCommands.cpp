// Level text commands for the pieces that act on others: receivers, struck
// by beams, and levers, worked by the player's Use.
#include <cctype>
#include <string>
#include <vector>

#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "elements/ModeHandler.h"
#include "elements/ReceiverPrototypes.h"
#include "model/IRepresentation.h"
#include "model/LevelScript.h"

namespace {

// The target names from word `from` on. Receivers split their list at
// punctuation when it is edited, levers at ";": names that would not
// survive that are refused here rather than lost later.
std::vector<std::string> targetNames(const LevelScriptLine& line, std::size_t from,
                                     bool punctuationSplits) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < line.wordCount(); ++i) {
        const std::string& name = line.word(i);
        for (char c : name) {
            // With punctuationSplits, any byte that std::ispunct counts refuses the name (cast to
            // unsigned char so bytes above 127 are not passed as negatives); otherwise only ';'
            // does. For example "gate-2" fails for a receiver at '-' but passes for a lever.
            const bool splits =
                punctuationSplits ? std::ispunct(static_cast<unsigned char>(c)) != 0 : c == ';';
            if (splits) {
                line.fail("the target name \"" + name + "\" holds '" + std::string(1, c) +
                          "', which would split it in two; name the target without it");
            }
        }
        // Names are kept in the order written, duplicates included.
        names.push_back(name);
    }
    return names;
}

const LevelScriptCommand receiver{
    "receiver",
    "receiver <name> <x> <y> red|green|blue <mode> <targets...>\n"
    "                                       a receiver that triggers the targets\n"
    "                                       when beams of its colour strike it;\n"
    "                                       mode: trigger_every_hit,\n"
    "                                       trigger_every_end_hit,\n"
    "                                       trigger_every_either, trigger_once_hit,\n"
    "                                       trigger_once_end_hit, trigger_once_either;\n"
    "                                       target names without punctuation",
    [](LevelScriptLine& line, Level& level) {
        // Targets start at word 6, so a line of exactly six words gives a receiver with an empty
        // target list, since the loop in targetNames then runs zero times.
        line.word(5);  // the targets may follow
        const std::string& colour = line.oneOf(4, {"red", "green", "blue"});
        const std::string& mode =
            line.oneOf(5, {"trigger_every_hit", "trigger_every_end_hit", "trigger_every_either",
                           "trigger_once_hit", "trigger_once_end_hit", "trigger_once_either"});
        // oneOf has already limited the colour to "red", "green" or "blue", so parseColour only
        // sees one of those three.
        auto made = receiverprototypes::makeReceiver(
            static_cast<LaserBeam::Colour>(LaserReceiver::parseColour(colour)));
        LaserReceiverController& controller = *made->getReceiverController();
        controller.setProperty("Mode", mode);
        // true: a receiver's targets are refused at any punctuation, matching where a receiver
        // splits its list.
        controller.setTargets(targetNames(line, 6, true));
        // The position comes from words 2 and 3, the x and y of the usage.
        made->getRepresentation()->setPosition(line.point(2));
        // Word 1 is the name the element is added under.
        line.add(level, made, line.word(1));
    }};

const LevelScriptCommand lever{
    "lever",
    "lever <name> <x> <y> trigger|rotate|move <uses>|- <targets...>\n"
    "                                       a lever behind the player's plane\n"
    "                                       that the player works with Use; it\n"
    "                                       triggers, turns or moves the targets,\n"
    "                                       at most <uses> times (- for no limit)",
    [](LevelScriptLine& line, Level& level) {
        line.word(5);  // the targets may follow
        const std::string& action = line.oneOf(4, {"trigger", "rotate", "move"});
        ElementPtr made = receiverprototypes::makeLever();
        auto& button = static_cast<ButtonController&>(*made->getController());
        button.setProperty("Action", action);
        // "-" stores -1, the no-limit value; any other text must read as an integer, so "3" allows
        // three uses.
        button.setMaxTimesTriggered(line.word(5) == "-" ? -1 : line.integer(5, 0));
        // false: only ';' refuses a lever's target name, matching where a lever splits its list.
        button.setTargets(targetNames(line, 6, false));
        IRepresentation& look = *made->getRepresentation();
        // The whole position is set here, so LeverDepth is added to the given x and y to keep the
        // lever behind the player's plane.
        look.setPosition(line.point(2) + Ogre::Vector3(0, 0, receiverprototypes::LeverDepth));
        line.add(level, made, line.word(1));
    }};

}  // namespace

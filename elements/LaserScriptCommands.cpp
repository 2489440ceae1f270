// Level text commands for the light pieces: emitters and mirrors. Angles are
// degrees counter-clockwise from the +X axis (to the right), in the play
// plane.
#include <OgreQuaternion.h>

#include "elements/LaserEmitter.h"
#include "elements/LaserPrototypes.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "model/LevelScript.h"

namespace {

// The turn is about Z, the normal of the play plane, so a positive angle turns counter-clockwise
// when seen from +Z, as the file's convention says.
Ogre::Quaternion turnedBy(float degrees) {
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Z);
}

// The word at that index is read through oneOf, so only the three colour words reach
// colourFromWord.
LaserBeam::Colour colourAt(const LevelScriptLine& line, std::size_t index) {
    const std::string& word = line.oneOf(index, {"red", "green", "blue"});
    return LaserBeam::colourFromWord("Colour", word);
}

const LevelScriptCommand emitter{
    "emitter",
    "emitter <name> <x> <y> red|green|blue <angle> on|off\n"
    "                                       a laser emitter whose beam leaves\n"
    "                                       towards angle degrees (0 = right)",
    [](LevelScriptLine& line, Level& level) {
        // Seven words: command, name, x, y, colour, angle and on/off; point(2) takes x and y from
        // words 2 and 3.
        line.expectWords(7);
        auto laser = laserprototypes::makeEmitter(colourAt(line, 4));
        IRepresentation& look = *laser->getRepresentation();
        look.setPosition(line.point(2));
        look.setOrientation(turnedBy(line.number(5)));
        // Only "on" calls toggle, so "off" leaves the emitter as makeEmitter built it.
        if (line.oneOf(6, {"on", "off"}) == "on") laser->toggle();
        line.add(level, laser, line.word(1));
    }};

const LevelScriptCommand mirror{
    "mirror",
    "mirror <name> <x> <y> <angle> [spins <deg/s>]\n"
    "                                       a mirror whose face looks towards\n"
    "                                       angle degrees (0 = right, 90 = up);\n"
    "                                       \"spins\": it turns on its own (a lever\n"
    "                                       turns it as \"turning\" says)",
    [](LevelScriptLine& line, Level& level) {
        // Five words, or seven with the spins clause; six words pass here but are refused by the
        // second check below.
        line.expectWords(5, 7);
        auto glass = laserprototypes::makeMirror();
        IRepresentation& look = *glass->getRepresentation();
        look.setPosition(line.point(2));
        // The mirror's face looks down (-Y) before it is turned.
        look.setOrientation(turnedBy(line.number(4) + 90));
        if (line.wordCount() > 5) {
            line.expectWords(7);
            // With a single choice, oneOf only checks that word 5 is "spins".
            line.oneOf(5, {"spins"});
            glass->setConstantRotationSpeed(line.number(6));
        }
        // The mirror joins the level under the name in word 1.
        line.add(level, glass, line.word(1));
    }};

}  // namespace

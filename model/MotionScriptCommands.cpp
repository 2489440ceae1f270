// Level text commands for elements that levers and receivers turn or move:
// a block that floats where it is put, and the turning and moving settings
// of any element named above (its controller's timed rotation and
// movement, each reversing after <count> goes).
#include <OgreVector.h>

#include "model/GroundMaterials.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/LevelScript.h"
#include "model/PropertyText.h"

namespace {

// The stone block's mesh and its unscaled size (as the ground's).
const char* const BlockMesh = "ground_horizontal.mesh";
// The block's width and height are divided by this to get its scale and tiling. A block 80 wide
// and 8 high gets scale 2 x 1 and its texture repeated 2 x 1.
const Ogre::Vector2 BlockMeshSize(40, 8);
// Heavy enough that the player does not shove it about.
const float BlockMass = 1000;

// Finds the element named by word 1 among those the level already holds, so it must come from a
// line above. getElement is reached only because fail ends the command for an unknown name.
LevelElementController& controllerOf(const LevelScriptLine& line, Level& level) {
    const std::string& name = line.word(1);
    if (!level.hasElement(name)) {
        line.fail("there is no element \"" + name + "\" above this line to set in motion");
    }
    LevelElement& element = level.getElement(name);
    // An element made without a controller has nothing to hold the turning or moving settings.
    if (!element.getController()) line.fail("\"" + name + "\" has no controller");
    return *element.getController();
}

const LevelScriptCommand block{
    "block",
    "block <name> <x> <y> <width> <height> [material]\n"
    "                                       a stone block that stays where it is\n"
    "                                       put until something turns or moves it\n"
    "                                       (material as for \"ground\")",
    [](LevelScriptLine& line, Level& level) {
        // The command word, name, x, y, width and height, plus an optional material as the seventh
        // word.
        line.expectWords(6, 7);
        // These are read before the element is made, so a bad size fails with nothing added to the
        // level.
        const float width = line.positive(4), height = line.positive(5);
        ElementPtr made(new LevelElement());
        IRepresentation& look = *made->getRepresentation();
        look.setModelName(BlockMesh);
        look.setPosition(line.point(2));
        look.setScale(Ogre::Vector3(width / BlockMeshSize.x, height / BlockMeshSize.y, 1));
        look.setTextureTiling(Ogre::Vector2(width / BlockMeshSize.x, height / BlockMeshSize.y));
        groundmaterials::apply(line, 6, look);
        look.setMass(BlockMass);
        // The block is added under its name, which later turning or moving lines use to find it.
        line.add(level, made, line.word(1));
    }};

const LevelScriptCommand turning{
    "turning",
    "turning <name> <degrees> <seconds> <count>\n"
    "                                       each rotate request turns the element\n"
    "                                       by <degrees> about Z in <seconds>; after\n"
    "                                       <count> turns it turns back the other way",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(5);
        const float degrees = line.number(2);
        const float seconds = line.positive(3);
        const int count = line.integer(4, 1);
        // Every value is read before the controller is looked up or changed, so a bad number
        // leaves the element as it was.
        LevelElementController& controller = controllerOf(line, level);
        // Each setting goes to the controller as text in the form propertytext writes. For
        // example, 90 degrees is passed as "90".
        controller.setProperty("RotationInterval", propertytext::fromFloat(degrees));
        controller.setProperty("RotationTime", propertytext::fromFloat(seconds));
        controller.setProperty("MaxRotations", propertytext::fromInt(count));
    }};

const LevelScriptCommand moving{
    "moving",
    "moving <name> <dx> <dy> <seconds> <count>\n"
    "                                       each move request moves the element by\n"
    "                                       (dx, dy) in <seconds>; after <count>\n"
    "                                       moves it moves back the other way",
    [](LevelScriptLine& line, Level& level) {
        // Exactly six words: command, name, dx, dy, seconds and count.
        line.expectWords(6);
        const float dx = line.number(2), dy = line.number(3);
        const float seconds = line.positive(4);
        const int count = line.integer(5, 1);
        // As with turning, the numbers are read first, so a bad one fails before the controller is
        // touched.
        LevelElementController& controller = controllerOf(line, level);
        // The offset is kept as separate X and Y properties. No Z movement is set here.
        controller.setProperty("MovementInterval_X", propertytext::fromFloat(dx));
        controller.setProperty("MovementInterval_Y", propertytext::fromFloat(dy));
        controller.setProperty("MovementTime", propertytext::fromFloat(seconds));
        controller.setProperty("MaxMovements", propertytext::fromInt(count));
    }};

}  // namespace

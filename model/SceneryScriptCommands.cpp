// Level text commands for the scenery every level is made of: stone blocks,
// the start, exits, background layers and message signs.
#include <OgreVector.h>

#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/GroundMaterials.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelScript.h"
#include "model/PopupController.h"

namespace {

// The stone blocks' meshes and their unscaled sizes (one texture repeat per
// 8 units, so the tiling follows the scale).
const char* const HorizontalGround = "ground_horizontal.mesh";
const Ogre::Vector2 HorizontalGroundSize(40, 8);
const char* const VerticalGround = "ground_vertical.mesh";
const Ogre::Vector2 VerticalGroundSize(8, 40);
// The exit doorway mesh is about 4 units tall; doors are player-sized.
const char* const ExitMesh = "exit.mesh";
const float ExitScale = 5;
// The editor's marker for elements that are not seen.
const char* const HiddenMarkerMesh = "barrel.mesh";
// A message sign is a post with a plaque that the player walks through; its
// mesh's bounds are 33 units a side, and signs are as deep as the stone
// blocks.
const char* const SignMesh = "sign.mesh";
const float SignMeshSize = 33;
const float SignDepth = 12;
// Scenery does not move when the player pushes against it.
const float SceneryMass = 1000;

const LevelScriptCommand background{
    "background",
    "background <name> <material> <z> follow|fixed\n"
    "                                       a background layer at depth z",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(5);
        const bool follow = line.oneOf(4, {"follow", "fixed"}) == "follow";
        ElementPtr layer(new BackgroundLayer(follow));
        IRepresentation& look = *layer->getRepresentation();
        look.setMaterialName(line.word(2));
        look.setPosition(Ogre::Vector3(0, 0, line.number(3)));
        look.setHasHitbox(false);
        line.add(level, layer, line.word(1));
    }};

const LevelScriptCommand ground{
    "ground",
    "ground <name> <x> <y> <width> <height> [material]\n"
    "                                       a stone block, of limestone unless the\n"
    "                                       material is Stones_Slate, Stones_Brick\n"
    "                                       or Metal_Plate",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(6, 7);
        const float width = line.positive(4), height = line.positive(5);
        const bool horizontal = width >= height;
        const Ogre::Vector2 size = horizontal ? HorizontalGroundSize : VerticalGroundSize;
        ElementPtr block(new LevelElement());
        IRepresentation& look = *block->getRepresentation();
        look.setModelName(horizontal ? HorizontalGround : VerticalGround);
        look.setPosition(line.point(2));
        look.setScale(Ogre::Vector3(width / size.x, height / size.y, 1));
        look.setTextureTiling(Ogre::Vector2(width / size.x, height / size.y));
        groundmaterials::apply(line, 6, look);
        look.setMass(SceneryMass);
        line.add(level, block, line.word(1));
    }};

const LevelScriptCommand start{
    "start",
    "start <name> <x> <y>                   where the player starts (name\n"
    "                                       begins with \"Start\")",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(4);
        if (line.word(1).compare(0, 5, "Start") != 0) {
            line.fail("a start's name begins with \"Start\"");
        }
        ElementPtr marker(new LevelElement());
        IRepresentation& look = *marker->getRepresentation();
        look.setModelName(HiddenMarkerMesh);
        look.setPosition(line.point(2));
        look.setVisible(false);
        look.setHasHitbox(false);
        line.add(level, marker, line.word(1));
    }};

const LevelScriptCommand exitCommand{
    "exit", "exit <name> <x> <y> <next.level>       the way out, to the next level",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(5);
        ElementPtr exit(new Exit(line.word(4)));
        IRepresentation& look = *exit->getRepresentation();
        look.setModelName(ExitMesh);
        look.setPosition(line.point(2));
        look.setScale(Ogre::Vector3(ExitScale, ExitScale, ExitScale));
        look.setMass(SceneryMass);
        line.add(level, exit, line.word(1));
    }};

const LevelScriptCommand sign{
    "sign",
    "sign <name> <x> <y> <width> <height> <message ...>\n"
    "                                       a message sign the player walks\n"
    "                                       through; the message is the rest\n"
    "                                       of the line (\"\\n\" breaks it)",
    [](LevelScriptLine& line, Level& level) {
        if (line.wordCount() < 7) line.fail("\"sign\" takes 5 values and a message");
        const float width = line.positive(4), height = line.positive(5);
        ElementPtr element(new LevelElement());
        IRepresentation& look = *element->getRepresentation();
        look.setModelName(SignMesh);
        look.setPosition(line.point(2));
        look.setScale(Ogre::Vector3(width, height, SignDepth) / SignMeshSize);
        look.setMass(SceneryMass);
        // Owned at once: a message the sign refuses throws.
        boost::shared_ptr<PopupController> popup(new PopupController(*element));
        popup->setMessage(line.rest(6));
        element->setController(popup);
        line.add(level, element, line.word(1));
    }};

}  // namespace

// The designers' level text: every command builds what it says, and every
// mistake is refused with the file and line where it stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "elements/Pickup.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelScript.h"
#include "model/PopupController.h"

namespace {

// Feeds level text from strings through readLevelScript and checks the results. Text that uses
// every command builds the expected elements and level settings. Each malformed text in a table is
// refused with an exact message that starts with file and line. Ground and block materials survive
// a save and a load. The usage text lists every command. read and errorOf both go through a string
// stream named test.level.txt. errorOf returns the error message, or "(no error)" when the text is
// taken, so a wrongly accepted text fails as a message mismatch.
std::unique_ptr<Level> read(const std::string& text) {
    std::istringstream in(text);
    return readLevelScript(in, "test.level.txt");
}

std::string errorOf(const std::string& text) {
    try {
        read(text);
    } catch (const LevelScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

// Throws instead of dereferencing end(), so a missing name fails the test with that name rather
// than with undefined behaviour.
const LevelElement& element(const Level& level, const std::string& name) {
    const auto found = level.getElements().find(name);
    if (found == level.getElements().end()) throw std::runtime_error("no element " + name);
    return *found->second;
}

TEST(LevelScript, EveryCommandBuildsItsElement) {
    // A line starting with # is skipped, and a # after a command's values ends the line: music
    // keeps only music_tower.ogg. A sign line is the exception and keeps its #.
    const auto level = read(
        "# a comment line\n"
        "file Small.level\n"
        "music music_tower.ogg   # trailing comment\n"
        "death_height -40\n"
        "par_time 45\n"
        "background Sky Background/Sky -400 follow\n"
        "ground Floor 10 -4 200 8\n"
        "ground Wall -60 30 8 80\n"
        "start Start 0 2\n"
        "exit Door 90 5 Next.level\n"
        "pickup Idol 40 10 increased_speed keep\n"
        "pickup Idol2 50 10 pause_time\n"
        "sign Hint 20 10 6 20 Press #Space\\nto jump.\n");
    EXPECT_EQ(level->getFilename(), "Small.level");
    EXPECT_EQ(level->getMusicFilename(), "music_tower.ogg");
    EXPECT_FLOAT_EQ(level->getDeathHeight(), -40);
    EXPECT_FLOAT_EQ(level->getParTime(), 45);
    // Eight elements come from Sky, Floor, Wall, Start, Door, Idol, Idol2 and Hint. The file,
    // music, death_height and par_time lines set level fields and add no element.
    EXPECT_EQ(level->getElements().size(), 8u);

    EXPECT_EQ(element(*level, "Sky").getTypeName(), "BackgroundLayer");
    const IRepresentation& floor = *element(*level, "Floor").getRepresentation();
    EXPECT_EQ(floor.getModelName(), "ground_horizontal.mesh");
    EXPECT_EQ(floor.getPosition(), Ogre::Vector3(10, -4, 0));
    // Wall is 8 wide and 80 tall and gets the vertical mesh; Floor is 200 by 8 and gets the
    // horizontal one.
    EXPECT_EQ(element(*level, "Wall").getRepresentation()->getModelName(), "ground_vertical.mesh");
    // A start marks where play begins and is not drawn.
    EXPECT_FALSE(element(*level, "Start").getRepresentation()->isVisible());

    const auto& door = dynamic_cast<const Exit&>(element(*level, "Door"));
    EXPECT_EQ(door.getNextLevelFilename(), "Next.level");

    const auto& kept = dynamic_cast<const Pickup&>(element(*level, "Idol"));
    // The optional keep word stops the pickup being lost at the level's end; Idol2 has no keep and
    // is lost.
    EXPECT_FALSE(kept.getShouldLoseAtLevelEnd());
    // The increased_speed effect brings its own start sound, with no value on the line.
    EXPECT_EQ(kept.getEffectStartSound(), "pickup_speed.wav");
    EXPECT_TRUE(dynamic_cast<const Pickup&>(element(*level, "Idol2")).getShouldLoseAtLevelEnd());

    // A sign's message is the rest of the line as written, '#' included.
    const auto popup =
        boost::dynamic_pointer_cast<PopupController>(element(*level, "Hint").getController());
    ASSERT_TRUE(popup);
    // The two characters \n in the level text become a real newline in the message.
    EXPECT_EQ(popup->getMessage(), "Press #Space\nto jump.");
}

struct BadText {
    const char* text;
    const char* error;
};

class LevelScriptMistake : public ::testing::TestWithParam<BadText> {};

TEST_P(LevelScriptMistake, IsRefusedWithItsPlace) {
    // Whole messages are compared, so each case fixes the wording, the file name and the line
    // number together.
    EXPECT_EQ(errorOf(GetParam().text), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    LevelScript, LevelScriptMistake,
    ::testing::Values(
        BadText{"file A.level\n\nflor F 0 0 1 1\n", "test.level.txt:3: unknown command \"flor\""},
        BadText{"ground G 0 0 1 1\n", "test.level.txt:1: no \"file\" line"},
        BadText{"file A.lvl\n", "test.level.txt:1: the file name must end in \".level\""},
        BadText{"file A.level\nground G 0 0 1\n",
                "test.level.txt:2: \"ground\" takes 5 to 6 values, not 4"},
        BadText{"file A.level\nground G 0 0 1 1 Stones_Marble\n",
                "test.level.txt:2: \"Stones_Marble\" is not one of Stones_Limestone, "
                "Stones_Slate, Stones_Brick, Metal_Plate"},
        BadText{"file A.level\nblock B 0 0 1 1 stones_slate\n",
                "test.level.txt:2: \"stones_slate\" is not one of Stones_Limestone, "
                "Stones_Slate, Stones_Brick, Metal_Plate"},
        BadText{"file A.level\nground G 0 0 1 1 Metal_Plate extra\n",
                "test.level.txt:2: \"ground\" takes 5 to 6 values, not 7"},
        BadText{"file A.level\nground G 0 x1 1 1\n", "test.level.txt:2: \"x1\" is not a number"},
        BadText{"file A.level\nground G 0 1e39 1 1\n",
                "test.level.txt:2: \"1e39\" is not a number"},
        BadText{"file A.level\nground G 0 0 -1 1\n",
                "test.level.txt:2: \"-1\" must be greater than 0"},
        BadText{"file A.level\nground G 0 0 1 1\nground G 5 0 1 1\n",
                "test.level.txt:3: the name \"G\" is used twice"},
        BadText{"file A.level\nstart Begin 0 0\n",
                "test.level.txt:2: a start's name begins with \"Start\""},
        BadText{"file A.level\nbackground B M -1 float\n",
                "test.level.txt:2: \"float\" is not one of follow, fixed"},
        BadText{"file A.level\npickup P 0 0 flying\n",
                "test.level.txt:2: \"flying\" is not one of increased_jump, increased_speed, "
                "pause_time"},
        BadText{"file A.level\npickup P 0 0 pause_time forever\n",
                "test.level.txt:2: \"forever\" is not one of keep"},
        BadText{"file A.level\npar_time 0\n", "test.level.txt:2: \"0\" must be greater than 0"},
        BadText{"file A.level\nsign S 0 0 1 1\n",
                "test.level.txt:2: \"sign\" takes 5 values and a message"}));

// Ground and blocks are limestone unless their line names another surface;
// the name is kept with the level and survives saving and loading.
TEST(LevelScript, GroundAndBlocksTakeTheMaterialTheirLineNames) {
    const auto level = read(
        "file Looks.level\n"
        "ground Plain 0 -4 100 8\n"
        "ground Slate 0 20 100 8 Stones_Slate\n"
        "ground Brick -60 30 8 80 Stones_Brick\n"
        "block Plate 40 40 20 4 Metal_Plate\n"
        "block Stone 80 40 20 4\n"
        "ground Lime 0 60 20 4 Stones_Limestone\n");
    // Looks up the material on each call, so the same lambda serves every name checked below.
    auto material = [&](const std::string& name) {
        return element(*level, name).getRepresentation()->getMaterialName();
    };
    EXPECT_EQ(material("Plain"), "");  // the mesh's own limestone
    // A block with no material named also keeps the mesh's own look, the same as ground.
    EXPECT_EQ(material("Stone"), "");
    EXPECT_EQ(material("Slate"), "Stones_Slate");
    EXPECT_EQ(material("Brick"), "Stones_Brick");
    EXPECT_EQ(material("Plate"), "Metal_Plate");
    EXPECT_EQ(material("Lime"), "Stones_Limestone");
    // The material changes the look only: size, tiling and place stay.
    const IRepresentation& plain = *element(*level, "Plain").getRepresentation();
    const IRepresentation& slate = *element(*level, "Slate").getRepresentation();
    EXPECT_EQ(plain.getScale(), slate.getScale());
    EXPECT_EQ(plain.getTextureTiling(), slate.getTextureTiling());
    // Slate's material leaves its line's x 0 and y 20 as the position, with z 0.
    EXPECT_EQ(slate.getPosition(), Ogre::Vector3(0, 20, 0));

    // The process id in the name keeps parallel test runs from sharing one temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bw_level_script_looks_" + std::to_string(::getpid()) + ".level"))
                                 .string();
    level->save(path);
    const auto loaded = Level::load(path);
    // The file is removed before the checks, so a failing expectation leaves nothing behind.
    std::filesystem::remove(path);
    EXPECT_EQ(element(*loaded, "Plate").getRepresentation()->getMaterialName(), "Metal_Plate");
    EXPECT_EQ(element(*loaded, "Brick").getRepresentation()->getMaterialName(), "Stones_Brick");
    // An empty material name is still empty after loading, so a surface without one keeps the
    // mesh's own limestone.
    EXPECT_EQ(element(*loaded, "Plain").getRepresentation()->getMaterialName(), "");
}

TEST(LevelScript, UsageListsEveryCommand) {
    // The leading newline lets the first command of the usage text match the same start-of-line
    // pattern as the rest.
    const std::string usage = "\n" + levelScriptUsage();
    for (const char* command : {"file ", "music ", "death_height ", "par_time ", "background ",
                                "ground ", "start ", "exit ", "pickup ", "sign ", "block "}) {
        // The trailing space in each name keeps, for example, "file " from matching a longer word
        // that begins with file.
        EXPECT_NE(usage.find(std::string("\n") + command), std::string::npos) << command;
    }
}

}  // namespace

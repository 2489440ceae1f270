// What `brindlewick-level play` logs of the light, on small levels made for
// the test: "hit_started" and "hit_ended" with the beam's name and colour as
// the player runs through a red beam (which hurts) and a green one (which
// passes through), and what `check` says of emitters and mirrors.
#include <gtest/gtest.h>

#include <sstream>

#include "ToolTestSupport.h"
#include "elements/LaserEmitter.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelScript.h"

using tooltest::linesOf;
using tooltest::LogLine;
using tooltest::parseLog;
using tooltest::ToolRun;

namespace {

// Two emitters on posts shine down across the floor the player runs along:
// the red one at x = 60, the green one at x = 120, each onto the floor.
const char* const BeamsLevel =
    "file Beams.level\n"
    "death_height -30\n"
    "start Start 0 2\n"
    "ground Floor 100 -4 300 8\n"
    "emitter Red 60 60 red 270 on\n"
    "emitter Green 120 60 green 270 on\n"
    "exit Exit 220 11 Beams.level\n";

class LaserEventsTest : public tooltest::ToolTest {};

TEST_F(LaserEventsTest, TheRedBeamStrikesAndHurtsThePlayerTheGreenOnePassesThrough) {
    const std::string level = buildLevel("Beams", BeamsLevel);
    const ToolRun run = playScript(level, "0 press Right\nend 5\n");
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    std::vector<std::string> onPlayer;
    for (const LogLine& line : log) {
        const std::string& event = line.at("event");
        if ((event == "hit_started" || event == "hit_ended") && line.at("element") == "Player")
            onPlayer.push_back(event + " " + line.at("beam") + " " + line.at("colour"));
    }
    EXPECT_EQ((std::vector<std::string>{"hit_started Red_Beam red", "hit_ended Red_Beam red"}),
              onPlayer)
        << run.out;
    // Once the player has run through, the red light is back on the floor.
    bool backOnFloor = false, playerLeft = false;
    for (const LogLine& line : log) {
        if (line.at("event") == "hit_ended" && line.at("element") == "Player") playerLeft = true;
        if (playerLeft && line.at("event") == "hit_started" && line.at("element") == "Floor" &&
            line.at("beam") == "Red_Beam")
            backOnFloor = true;
    }
    EXPECT_TRUE(backOnFloor) << run.out;
    bool hurtByRed = false;
    for (const LogLine& line : linesOf(log, "damaged")) {
        if (line.at("element") == "Player" && line.at("by").find("Red_Beam") != std::string::npos)
            hurtByRed = true;
    }
    EXPECT_TRUE(hurtByRed) << run.out;
}

// The check above can fail: standing still short of the beams, the player is
// never struck.
TEST_F(LaserEventsTest, APlayerWhoStaysBackIsNeverStruck) {
    const std::string level = buildLevel("Beams", BeamsLevel);
    const ToolRun run = playScript(level, "end 3\n");
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    for (const LogLine& line : linesOf(log, "hit_started")) EXPECT_NE(line.at("element"), "Player");
}

TEST_F(LaserEventsTest, CheckWarnsOfDarkEmittersAndLightLeavingThePlayPlane) {
    const std::string level = buildLevel("Dark",
                                         "file Dark.level\n"
                                         "start Start 0 2\n"
                                         "ground Floor 100 -4 300 8\n"
                                         "emitter Unlit 60 60 blue 270 off\n"
                                         "emitter Lit 100 60 red 270 on\n"
                                         "exit Exit 220 11 Dark.level\n");
    const ToolRun run = tool({"check", level});
    const std::string said = run.out + run.err;
    EXPECT_NE(std::string::npos, said.find("\"Unlit\" is off")) << said;
    EXPECT_EQ(std::string::npos, said.find("\"Lit\"")) << said;
    const ToolRun strict = tool({"check", "--strict", level});
    EXPECT_NE(0, strict.status);
}

TEST(LaserScriptCommandsTest, EmittersAndMirrorsAreReadWithTheirSettingsAndBadWordsRefused) {
    std::istringstream text(
        "file L.level\n"
        "emitter E 10 20 green 90 on\n"
        "mirror M 50 20 135\n"
        "mirror S 80 20 90 spins 30\n");
    std::unique_ptr<Level> level = readLevelScript(text, "L.level.txt");
    auto& emitter = dynamic_cast<LaserEmitter&>(level->getElement("E"));
    EXPECT_TRUE(emitter.isActivated());
    EXPECT_EQ(LaserBeam::Green, emitter.getColour());
    EXPECT_TRUE(emitter.beamDirection().positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f));
    auto& mirror = dynamic_cast<Mirror&>(level->getElement("M"));
    const Ogre::Vector3 face =
        mirror.getRepresentation()->getOrientation() * mirror.getPlane().normal;
    EXPECT_TRUE(face.positionEquals(Ogre::Vector3(-1, 1, 0).normalisedCopy(), 1e-4f));
    EXPECT_FLOAT_EQ(30, level->getElement("S").getConstantRotationSpeed());

    for (const char* bad : {"emitter E 0 0 purple 0 on\n", "emitter E 0 0 red 0 maybe\n",
                            "mirror M 0 0 45 spins\n", "mirror M 0 0 45 wobbles 3\n"}) {
        std::istringstream wrong(std::string("file L.level\n") + bad);
        try {
            readLevelScript(wrong, "L.level.txt");
            ADD_FAILURE() << "taken: " << bad;
        } catch (const LevelScriptError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("L.level.txt")) << e.what();
        }
    }
}

}  // namespace

// Receivers and levers in the designers' tools: the level text commands
// (receiver, lever, block, turning, moving) build what they say and refuse
// what would go wrong later; `brindlewick-level check` warns of targets that
// are not there, names the editor would split, receivers no colour fires and
// levers the player cannot reach; and `brindlewick-level play` logs the
// player working a lever that lifts a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ToolTestSupport.h"
#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "elements/ReceiverPrototypes.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElementController.h"
#include "model/LevelScript.h"

using tooltest::linesOf;
using tooltest::LogLine;
using tooltest::parseLog;
using tooltest::ToolRun;

namespace {

std::unique_ptr<Level> read(const std::string& text) {
    std::istringstream in("file Test.level\n" + text);
    return readLevelScript(in, "test.level.txt");
}

// Returns the message of the LevelScriptError the text raises, or "(no error)" when it reads
// without one; that string holds none of the expected reasons, so a line that wrongly passes fails
// the find checks below, while any other exception leaves the test as a failure.
std::string errorOf(const std::string& text) {
    try {
        read(text);
    } catch (const LevelScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

// A receiver line takes name, x, y, colour, mode and then any number of targets, and a lever line
// takes name, x, y, action, count and targets; both may name blocks written further down, but
// moving and turning must come after the block they change.
TEST(ReceiverScriptCommands, BuildReceiversLeversAndBlocksThatMoveOrTurn) {
    const auto level = read(
        "receiver Eye 10 20 green trigger_once_end_hit Door Gate\n"
        "lever Pull -5 6 move 2 Door\n"
        "lever Spin 5 6 rotate - Gate\n"
        "block Door 40 10 8 24\n"
        "block Gate 60 10 24 8\n"
        "moving Door 0 25 1.5 2\n"
        "turning Gate 90 2 4\n");
    // The reference form of dynamic_cast throws std::bad_cast if Eye was not built as a
    // LaserReceiver, so a wrong kind fails here rather than later.
    auto& eye = dynamic_cast<LaserReceiver&>(level->getElement("Eye"));
    // Lists are kept with ';' after every item, so one colour reads "green;" and the two targets
    // "Door;Gate;".
    EXPECT_EQ("green;", eye.getProperties().at("RespondsTo"));
    EXPECT_EQ("receiver.mesh", eye.getRepresentation()->getModelName());
    EXPECT_EQ("receiver_green", eye.getRepresentation()->getMaterialName());
    EXPECT_EQ(Ogre::Vector3(4, 4, 4), eye.getRepresentation()->getScale());
    EXPECT_EQ(Ogre::Vector3(10, 20, 0), eye.getRepresentation()->getPosition());
    const PropertyMap eyeController = eye.getController()->getProperties();
    EXPECT_EQ("trigger_once_end_hit", eyeController.at("Mode"));
    EXPECT_EQ("Door;Gate;", eyeController.at("ToTrigger"));

    LevelElement& pull = level->getElement("Pull");
    EXPECT_EQ("lever.mesh", pull.getRepresentation()->getModelName());
    EXPECT_EQ(Ogre::Vector3(6, 6, 6), pull.getRepresentation()->getScale());
    // A lever stands at LeverDepth on Z, not at 0 like the receiver; the check test below warns of
    // levers moved to Z 0 or -50.
    EXPECT_EQ(Ogre::Vector3(-5, 6, receiverprototypes::LeverDepth),
              pull.getRepresentation()->getPosition());
    EXPECT_FALSE(pull.getRepresentation()->hasHitbox());
    const PropertyMap pullController = pull.getController()->getProperties();
    EXPECT_EQ("move", pullController.at("Action"));
    EXPECT_EQ("2", pullController.at("MaxTimesTriggered"));
    EXPECT_EQ("Door;", pullController.at("ToActOn"));
    // A count of "-" is stored as -1, while a number such as Pull's 2 is kept as written.
    EXPECT_EQ("-1",
              level->getElement("Spin").getController()->getProperties().at("MaxTimesTriggered"));

    const LevelElementController& door = *level->getElement("Door").getController();
    // "moving Door 0 25 1.5 2" gives a step of (0, 25, 0) taken over 1.5 seconds, at most 2 times.
    EXPECT_EQ(Ogre::Vector3(0, 25, 0), door.getMovementInterval());
    EXPECT_FLOAT_EQ(1.5f, door.getMovementTime());
    EXPECT_EQ(2, door.getMaxMovements());
    const LevelElementController& gate = *level->getElement("Gate").getController();
    EXPECT_FLOAT_EQ(90, gate.getRotationInterval());
    EXPECT_FLOAT_EQ(2, gate.getRotationTime());
    EXPECT_EQ(4, gate.getMaxRotations());
    // Gate, 24 wide and 8 high, comes out scaled 24 / 40 = 0.6 on X and 1 on Y, so the width is
    // measured against 40 units and a height of 8 is the model's own.
    EXPECT_EQ(Ogre::Vector3(24.0f / 40, 1, 1),
              level->getElement("Gate").getRepresentation()->getScale());
}

// Only a piece of the message is given, so a case such as "\"-2\"" ties the test to the bad value
// and not to the wording around it.
struct BadLine {
    const char* text;
    const char* error;
};

class ReceiverScriptMistakes : public ::testing::TestWithParam<BadLine> {};

// The message must begin with the script's name and a colon (find returns 0) and must hold the
// expected reason anywhere after.
TEST_P(ReceiverScriptMistakes, AreRefusedWithTheLineAndTheReason) {
    const std::string error = errorOf(GetParam().text);
    EXPECT_EQ(0u, error.find("test.level.txt:")) << error;
    EXPECT_NE(std::string::npos, error.find(GetParam().error)) << error;
}

// The cases that change B write "block B" first, so the error comes from the 0 value and not from
// a missing element.
INSTANTIATE_TEST_SUITE_P(
    Receivers, ReceiverScriptMistakes,
    ::testing::Values(
        BadLine{"receiver R 0 0 purple trigger_every_hit A\n",
                "\"purple\" is not one of red, green, blue"},
        BadLine{"receiver R 0 0 red sometimes A\n", "\"sometimes\" is not one of"},
        BadLine{"receiver R 0 0 red\n", "\"receiver\" needs more than 4 values"},
        BadLine{"receiver R 0 0 red trigger_every_hit Door_1\n",
                "the target name \"Door_1\" holds '_'"},
        BadLine{"lever L 0 0 pull - A\n", "\"pull\" is not one of trigger, rotate, move"},
        BadLine{"lever L 0 0 move -2 A\n", "\"-2\""},
        BadLine{"lever L 0 0 move many A\n", "\"many\""},
        BadLine{"lever L 0 0 move 1 A;B\n", "the target name \"A;B\" holds ';'"},
        BadLine{"turning Nothing 90 1 1\n", "there is no element \"Nothing\" above this line"},
        BadLine{"block B 0 0 8 8\nturning B 90 0 1\n", "\"0\""},
        BadLine{"block B 0 0 8 8\nmoving B 0 10 1 0\n", "\"0\" must be 1 or more"},
        BadLine{"block B 0 0 0 8\n", "\"0\""}));

TEST(ReceiverScriptCommands, AreListedInTheUsage) {
    // A "\n" is put in front so that searching for "\n" plus the command also finds the first
    // usage line, and every command must begin a line.
    const std::string usage = "\n" + levelScriptUsage();
    for (const char* command :
         {"receiver <name>", "lever <name>", "block <name>", "turning <name>", "moving <name>"}) {
        EXPECT_NE(std::string::npos, usage.find(std::string("\n") + command)) << command;
    }
}

class ReceiverToolTest : public tooltest::ToolTest {};

TEST_F(ReceiverToolTest, CheckWarnsOfMissingTargetsSplitNamesNoColoursAndLeversOutOfReach) {
    // The script accepts a lever count of 0, which check only warns of; the other faults the
    // script would refuse are made below through the elements themselves.
    std::unique_ptr<Level> level = read(
        "start Start 0 2\n"
        "ground Floor 0 -4 200 8\n"
        "exit Exit 80 11 Test.level\n"
        "receiver Eye 10 20 red trigger_every_hit Exit Ghost\n"
        "receiver Blind 30 20 red trigger_every_hit Exit\n"
        "lever Pull -20 6 move - Exit Phantom\n"
        "lever Deep -40 6 move - Exit\n"
        "lever Front -60 6 move 0 Exit\n");
    auto& blind = dynamic_cast<LaserReceiver&>(level->getElement("Blind"));
    // An empty colour list and a target holding '_' cannot be written as script lines, so they are
    // set directly before the level is saved.
    blind.setRespondsTo({});
    blind.getReceiverController()->setTargets({"Exit", "Door_2"});
    level->getElement("Deep").getRepresentation()->setPosition(Ogre::Vector3(-40, 6, -50));
    level->getElement("Front").getRepresentation()->setPosition(Ogre::Vector3(-60, 6, 0));
    const std::string file = path("Test.level");
    level->save(file);

    // Check must exit 0 with warnings, write each to err and report the count on out; the eight
    // expected are Ghost, the two Door_2 ones and Blind's missing colour, Phantom, the two depths
    // and Front's count of 0.
    const ToolRun run = tool({"check", file});
    EXPECT_EQ(0, run.status) << run.err;
    for (const char* warning :
         {"the receiver \"Eye\" acts on \"Ghost\", which is not in the level",
          "the receiver \"Blind\" responds to no colour",
          "the receiver \"Blind\" acts on \"Door_2\", which is not in the level",
          "the receiver \"Blind\" names \"Door_2\" in ToTrigger: editing ToTrigger splits it at "
          "'_'",
          "the lever \"Pull\" acts on \"Phantom\", which is not in the level",
          "the lever \"Deep\" stands at Z -50", "the lever \"Front\" stands at Z 0",
          "the lever \"Front\" has a MaxTimesTriggered of 0"}) {
        EXPECT_NE(std::string::npos, run.err.find(warning)) << warning << "\n" << run.err;
    }
    EXPECT_EQ(file + ": OK (8 warnings)\n", run.out);
}

// The player walks right to a lever behind the path and works it; the lever
// lifts the block ahead by 20 units.
std::string leverLevel(const std::string& name, const std::string& target) {
    // The start is at x 0, the lever at 40, the block at 120 and the exit at 200; the block moves
    // once, 20 up over 1 second, and target lets a test name a block that is missing.
    return "file " + name +
           ".level\n"
           "death_height -30\n"
           "start Start 0 2\n"
           "ground Floor 60 -4 300 8\n"
           "lever Pull 40 5 move 1 " +
           target +
           "\n"
           "block Bridge 120 4 16 8\n"
           "moving Bridge 0 20 1 1\n"
           "exit Exit 200 11 " +
           name + ".level\n";
}

// Whether the log shows the player working the lever and the block rising
// by the lever's doing.

bool leverLiftedTheBlock(const std::vector<LogLine>& log) {
    // linesOf keeps only the log lines of the given kind.
    const auto levers = linesOf(log, "lever");
    const auto moves = linesOf(log, "move");
    const auto traced = linesOf(log, "position");
    // The first lever line must have acted, and exactly one move line must exist, of Bridge and
    // caused by Pull.
    if (levers.empty() || levers[0].at("acted") != "true") return false;
    if (moves.size() != 1 || moves[0].at("element") != "Bridge" || moves[0].at("by") != "Pull")
        return false;
    // The bounds start beyond any real y so the first traced Bridge line sets both; with no Bridge
    // lines the span is -2e9 and the result is false.
    double lowest = 1e9, highest = -1e9;
    for (const LogLine& line : traced) {
        if (line.at("element") != "Bridge") continue;
        lowest = std::min(lowest, std::stod(line.at("y")));
        highest = std::max(highest, std::stod(line.at("y")));
    }
    // By the lever's 20 units, no more.
    return std::fabs(highest - lowest - 20) < 1;
}

TEST_F(ReceiverToolTest, ThePlayerWorksALeverThatLiftsABlockAndTheLogShowsIt) {
    // The player holds Right from 0.3 to 1.85 seconds to reach the lever, then taps Use twice.
    const char* const script = "0.3 press Right\n1.85 release Right\n2.5 tap Use\n3.1 tap Use\n";
    const std::vector<std::string> trace = {"--trace", "Bridge,Player", "--every", "5"};
    const ToolRun run = playScript(buildLevel("Lift", leverLevel("Lift", "Bridge")), script, trace);
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_TRUE(leverLiftedTheBlock(log)) << run.out;
    // Its one use spent, the second Use does nothing but is heard.
    const auto levers = linesOf(log, "lever");
    // Each tap of Use logs a lever line: after the first Pull has been triggered once, and the
    // second is refused because the count is 1.
    ASSERT_EQ(2u, levers.size()) << run.out;
    EXPECT_EQ("Pull", levers[0].at("element"));
    EXPECT_EQ("1", levers[0].at("times_triggered"));
    EXPECT_EQ("false", levers[1].at("acted"));

    // The same run on a level whose lever names a block that is not there:
    // the check of the log sees that nothing was lifted.
    const ToolRun broken =
        playScript(buildLevel("Broken", leverLevel("Broken", "Bridg")), script, trace);
    const auto brokenLog = parseLog(broken.out);
    ASSERT_FALSE(brokenLog.empty()) << broken.err;
    EXPECT_FALSE(leverLiftedTheBlock(brokenLog)) << broken.out;
}

}  // namespace

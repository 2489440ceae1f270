// Every bundled level is played from its start to its exit with its script
// in tests/ingame/playthroughs/<Level>.txt, through `brindlewick-level play`
// as a designer would, and the event log is read. A designer who changes a
// level updates its script; `brindlewick-level play build/levels/<L>.level
// --script tests/ingame/playthroughs/<L>.txt --close-signs --trace Player
// --every 6` shows where the player goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "BuildPaths.h"
#include "ToolTestSupport.h"
#include "gameplay/PlayScript.h"
#include "model/Level.h"

namespace fs = std::filesystem;
using tooltest::linesOf;
using tooltest::LogLine;
using tooltest::parseLog;
using tooltest::ToolRun;

namespace {

std::string builtLevel(const std::string& name) {
    return std::string(BW_BINARY_DIR) + "/levels/" + name + ".level";
}
std::string scriptOf(const std::string& name) {
    return std::string(BW_SOURCE_DIR) + "/tests/ingame/playthroughs/" + name + ".txt";
}

// The levels the build bundles, one per level description in tools/levels.
std::vector<std::string> bundledLevels() {
    std::vector<std::string> names;
    const fs::path descriptions = fs::path(BW_SOURCE_DIR) / "tools" / "levels";
    const std::string suffix = ".level.txt";
    for (const auto& entry : fs::directory_iterator(descriptions)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The par time the level's text gives it, as the build wrote it.
float parTimeOf(const std::string& name) {
    return Level::load(builtLevel(name))->getParTime();
}

std::vector<LogLine> ofPlayer(const std::vector<LogLine>& lines) {
    std::vector<LogLine> found;
    for (const LogLine& line : lines) {
        if (line.at("element") == "Player") found.push_back(line);
    }
    return found;
}

// The script's lines before the first one that starts with `from`, then
// `end`.
std::string scriptCutAt(const std::string& name, const std::string& from, const std::string& end) {
    std::istringstream whole(tooltest::readFile(scriptOf(name)));
    std::string cut, line;
    while (std::getline(whole, line)) {
        if (line.compare(0, from.size(), from) == 0) break;
        cut += line + "\n";
    }
    return cut + end + "\n";
}

class PlayThroughTest : public tooltest::ToolTest,
                        public ::testing::WithParamInterface<std::string> {
protected:
    ToolRun play(const std::string& name, const std::string& script) {
        return tool({"play", builtLevel(name), "--script", script, "--close-signs"});
    }
};

TEST_P(PlayThroughTest, ReachesTheExitByTheScriptsEndUnhurt) {
    const std::string name = GetParam();
    ASSERT_TRUE(fs::exists(builtLevel(name))) << "not built (the \"levels\" target)";
    const ToolRun run = play(name, scriptOf(name));
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    const LogLine& end = log.back();
    EXPECT_EQ(run.status, 0) << name << ": the run ended by " << end.at("reason") << " at "
                             << end.at("t") << " s\n"
                             << run.err;
    EXPECT_EQ(end.at("reason"), "exit");
    // Enemies may be hurt and felled on the way; the player never.
    EXPECT_TRUE(ofPlayer(linesOf(log, "damaged")).empty()) << run.out;
    EXPECT_TRUE(ofPlayer(linesOf(log, "died")).empty());
    // Every sign that opened was read and closed.
    EXPECT_EQ(linesOf(log, "sign_opened").size(), linesOf(log, "sign_closed").size());
    // Every bundled level has a par time to beat, and it can be beaten.
    const float par = Level::load(builtLevel(name))->getParTime();
    EXPECT_GT(par, 0) << name << " has no par time (par_time in its description)";
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_LT(std::stod(exits[0].at("time")), par) << name << " finished over its par time";
}

INSTANTIATE_TEST_SUITE_P(BundledLevels, PlayThroughTest, ::testing::ValuesIn(bundledLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

class TutorialTest : public PlayThroughTest {};

TEST_F(TutorialTest, TeachesWithSixSignsInOrderAndAnIdolBeforeTheExit) {
    const ToolRun run = play("TutorialLevel", scriptOf("TutorialLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    std::vector<std::string> signs;
    for (const LogLine& line : log) {
        const std::string& event = line.at("event");
        if (event == "sign_opened" || event == "sign_closed")
            signs.push_back(event.substr(5) + " " + line.at("element"));
    }
    const std::vector<std::string> expected = {
        "opened S1_Welcome",  "closed S1_Welcome",  "opened S2_Jump", "closed S2_Jump",
        "opened S3_Gap",      "closed S3_Gap",      "opened S4_Idol", "closed S4_Idol",
        "opened S5_WallJump", "closed S5_WallJump", "opened S6_Exit", "closed S6_Exit"};
    EXPECT_EQ(signs, expected);

    const auto pickups = linesOf(log, "pickup");
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0].at("element"), "P_JumpIdol");
    EXPECT_EQ(pickups[0].at("effect"), "increased_jump");
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].at("next"), "TowerLevel.level");
    EXPECT_TRUE(linesOf(log, "effect_ended").empty())
        << "the idol's higher jump ran out before the exit";
    // Within the time the script allows (its par time).
    const double par = PlayScript::load(scriptOf("TutorialLevel")).getEndSeconds();
    EXPECT_LT(std::stod(exits[0].at("time")), par);
}

// The check above can fail: without its wall jumps the tutorial's script no
// longer gets up the shaft.
TEST_F(TutorialTest, CutShortBeforeTheWallJumpsItExitsWith2) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("TutorialLevel", "16.0", "end 30"));
    const ToolRun run = play("TutorialLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().at("reason"), "script");
    EXPECT_TRUE(linesOf(log, "exit").empty());
}

class FoundryTest : public PlayThroughTest {};

// The foundry is won by fighting: its play-through fells the walking robot
// and the gunner with the attack, burns the patrolling one with the red beam
// its lever lights, reads every sign, and is never hurt.
TEST_F(FoundryTest, ThePlayerFellsRobotsByAttackAndByTheRedBeam) {
    const ToolRun run = play("FoundryLevel", scriptOf("FoundryLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    std::vector<std::string> felled;
    for (const LogLine& line : linesOf(log, "damaged")) {
        if (line.at("element") != "Player" && std::stoi(line.at("health")) <= 0)
            felled.push_back(line.at("element") + " by " + line.at("by"));
    }
    std::sort(felled.begin(), felled.end());
    EXPECT_EQ(felled,
              (std::vector<std::string>{"M1_Walker by Player", "M2_Patroller by E1_Red_Beam",
                                        "R1_Gunner by Player"}))
        << run.out;
    EXPECT_EQ(linesOf(log, "died").size(), felled.size());
    // The lever lit the beam and put it out again before the player passed.
    std::vector<std::string> switched;
    for (const LogLine& line : linesOf(log, "emitter")) switched.push_back(line.at("on"));
    EXPECT_EQ(switched, (std::vector<std::string>{"true", "false"}));
    // The gunner fired at least once on the way.
    const auto shots = linesOf(log, "projectile");
    ASSERT_FALSE(shots.empty()) << run.out;
    EXPECT_EQ(shots[0].at("by"), "R1_Gunner");
    const auto signs = linesOf(log, "sign_opened");
    ASSERT_EQ(signs.size(), 4u);
    EXPECT_EQ(signs[0].at("element"), "S1_Attack");
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].at("next"), "ClockworkLevel.level");
}

// The check above can fail: with the beam left lit, the player walks into it
// and is burnt.
TEST_F(FoundryTest, LeavingTheRedBeamLitBurnsThePlayer) {
    tooltest::writeFile(path("cut.txt"),
                        scriptCutAt("FoundryLevel", "10.6", "10.7 press Right\nend 14"));
    const ToolRun run = play("FoundryLevel", path("cut.txt"));
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    bool burnt = false;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged")))
        burnt = burnt || line.at("by") == "E1_Red_Beam";
    EXPECT_TRUE(burnt) << run.out;
}

// The check above can fail: without its first blow the robot walks into the
// player, who is hurt, and the run no longer passes.
TEST_F(FoundryTest, WithoutItsFirstBlowThePlayerIsHurt) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("FoundryLevel", "# The first blow", "end 8"));
    const ToolRun run = play("FoundryLevel", path("cut.txt"));
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_FALSE(ofPlayer(linesOf(log, "damaged")).empty()) << run.out;
    for (const LogLine& line : linesOf(log, "died")) EXPECT_NE(line.at("element"), "M1_Walker");
}

// The events of the given kinds, as "event element" in log order.
std::vector<std::string> eventsOf(const std::vector<LogLine>& log,
                                  const std::vector<std::string>& kinds) {
    std::vector<std::string> picked;
    for (const LogLine& line : log) {
        const std::string& event = line.at("event");
        if (std::find(kinds.begin(), kinds.end(), event) != kinds.end())
            picked.push_back(event + " " + line.at("element"));
    }
    return picked;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LightworksTest : public PlayThroughTest {};

// The lightworks teaches the pieces in turn: the first lever switches the
// emitter on and its light opens the first door through the receiver; the
// second lever turns the mirror onto the second receiver; the third lever
// puts out the red beam before the player reaches it.
TEST_F(LightworksTest, EachLeverWorksItsPieceAndTheRedBeamIsOutBeforeThePlayerComes) {
    const ToolRun run = play("LightworksLevel", scriptOf("LightworksLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    const auto seen = eventsOf(log, {"emitter", "receiver", "move", "rotate", "exit"});
    for (const char* expected :
         {"emitter E1_Green", "receiver R1_Door", "move D1_Door", "rotate M1_Turning",
          "receiver R2_Door", "move D2_Door", "emitter E3_Red", "exit Exit"}) {
        EXPECT_TRUE(contains(seen, expected)) << expected << "\n" << run.out;
    }
    // The second receiver is lit through the mirror, not straight.
    for (const LogLine& line : linesOf(log, "receiver")) {
        if (line.at("element") == "R2_Door") {
            EXPECT_EQ(line.at("beam"), "M1_Turning_Beam_E2_Green_Beam");
        }
    }
    for (const LogLine& line : linesOf(log, "hit_started")) EXPECT_NE(line.at("element"), "Player");
}

// The check above can fail: without the third lever the red beam burns the
// player to death on the way to the exit.
TEST_F(LightworksTest, WithoutTheThirdLeverTheRedBeamKillsThePlayer) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("LightworksLevel", "13.3", "end 25"));
    const ToolRun run = play("LightworksLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().at("reason"), "died") << run.out;
    bool burnt = false;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged")))
        burnt = burnt || line.at("by") == "E3_Red_Beam";
    EXPECT_TRUE(burnt) << run.out;
}

class PrismTest : public PlayThroughTest {};

// The prism house's first receiver is reached only through both mirrors, and
// it drives two emitters: the blue one on, the red guard off.
TEST_F(PrismTest, TheLightThroughTwoMirrorsSwitchesTheBlueEmitterOnAndTheGuardOff) {
    const ToolRun run = play("PrismLevel", scriptOf("PrismLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    const auto receivers = linesOf(log, "receiver");
    ASSERT_FALSE(receivers.empty()) << run.out;
    EXPECT_EQ(receivers[0].at("element"), "R1_Relay");
    EXPECT_EQ(receivers[0].at("beam"), "M2_Turning_Beam_M1_Fixed_Beam_E1_Green_Beam");
    std::vector<std::string> emitters;
    for (const LogLine& line : linesOf(log, "emitter"))
        emitters.push_back(line.at("element") + (line.at("on") == "true" ? " on" : " off"));
    std::sort(emitters.begin(), emitters.end());
    EXPECT_EQ(emitters, (std::vector<std::string>{"E2Blue on", "E3Guard off"}));
    // Two pulls turn the upper mirror, one the lower.
    std::vector<std::string> turns;
    for (const LogLine& line : linesOf(log, "rotate")) turns.push_back(line.at("element"));
    EXPECT_EQ(turns, (std::vector<std::string>{"M2_Turning", "M2_Turning", "M3_Blue"}));
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].at("next"), "FoundryLevel.level");
}

// The check above can fail: after one pull only, the light goes back down
// instead of on, the guard beam stays lit and burns the player.
TEST_F(PrismTest, WithOnePullTheGuardBurnsThePlayer) {
    tooltest::writeFile(path("cut.txt"),
                        scriptCutAt("PrismLevel", "4.8", "5.5 press Right\nend 30"));
    const ToolRun run = play("PrismLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().at("reason"), "died") << run.out;
    EXPECT_TRUE(linesOf(log, "receiver").empty()) << run.out;
}

class ClockworkTest : public PlayThroughTest {
protected:
    static float parOf(const std::string& name) {
        return Level::load(builtLevel(name))->getParTime();
    }
};

// The clockwork hall is won with the pause-time idol: the run takes it
// while the guard beams are out, and from then on the clock stands still
// (no beam switches, the level timer stops) until the player is out, under
// the par time, with the robot struck down on the way.
TEST_F(ClockworkTest, ThePauseTimeIdolHoldsTheGuardBeamsOutUntilThePlayerIsThrough) {
    const ToolRun run = play("ClockworkLevel", scriptOf("ClockworkLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    const auto pickups = linesOf(log, "pickup");
    ASSERT_EQ(pickups.size(), 1u) << run.out;
    EXPECT_EQ(pickups[0].at("element"), "P_TimeIdol");
    EXPECT_EQ(pickups[0].at("effect"), "pause_time");
    const double taken = std::stod(pickups[0].at("t"));
    // The beams were switched by the clock before the idol, and never after.
    std::vector<std::string> before, after;
    for (const LogLine& line : linesOf(log, "emitter")) {
        if (line.at("element") != "G4") continue;
        (std::stod(line.at("t")) < taken ? before : after).push_back(line.at("on"));
    }
    EXPECT_EQ(before, (std::vector<std::string>{"false", "true", "false"})) << run.out;
    EXPECT_TRUE(after.empty()) << run.out;
    bool keeperFelled = false;
    for (const LogLine& line : linesOf(log, "died"))
        keeperFelled = keeperFelled || line.at("element") == "M1_Keeper";
    EXPECT_TRUE(keeperFelled) << run.out;
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    // The level timer stood still from the idol on: the exit's level time is
    // the pickup's, seconds of play short of the run's.
    const double levelTime = std::stod(exits[0].at("time"));
    EXPECT_NEAR(levelTime, taken, 0.1);
    EXPECT_GT(std::stod(exits[0].at("t")) - levelTime, 10);
    const float par = parOf("ClockworkLevel");
    EXPECT_GT(par, 0);
    EXPECT_LT(levelTime, par);
}

// The check above can fail: a run that does not jump for the idol finds the
// guard beams lit again halfway down the corridor and is burnt.
TEST_F(ClockworkTest, WithoutTheIdolTheGuardBeamsBurnThePlayer) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("ClockworkLevel", "# Up for", "end 30"));
    const ToolRun run = play("ClockworkLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_EQ(log.back().at("reason"), "died") << run.out;
    EXPECT_TRUE(linesOf(log, "pickup").empty());
    bool burnt = false;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged")))
        burnt = burnt || line.at("by").compare(0, 1, "G") == 0;
    EXPECT_TRUE(burnt) << run.out;
    EXPECT_TRUE(linesOf(log, "exit").empty());
}

// Waiting at the corridor for the beams' next time out still finishes, but
// over the par time: the par asks for the first turn.
TEST_F(ClockworkTest, WaitingATurnOfTheClockMissesThePar) {
    // The same run, but stopping short of the corridor before the beams go
    // out and letting that turn pass: in at their next time out.
    const std::string waited =
        "0.2 press Right\n9.4 release Right\n17.4 press Right\n18.3 tap Jump\n"
        "25.8 tap Jump\n28.4 tap Attack\nend 38\n";
    tooltest::writeFile(path("waited.txt"), waited);
    const ToolRun run = play("ClockworkLevel", path("waited.txt"));
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    ASSERT_EQ(linesOf(log, "pickup").size(), 1u) << waited << run.out;
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u) << waited << run.out;
    EXPECT_GT(std::stod(exits[0].at("time")), parOf("ClockworkLevel"));
}

class SkywardTest : public PlayThroughTest {};

// Skyward is a climb: its play-through wall-jumps up two shafts, lays the
// stone post down with the first lever, turns the mirror with the second so
// that the receiver raises the bridge, and strikes down the gunner on the
// summit, under the par time.
TEST_F(SkywardTest, TheLeversLayThePostAndTurnTheMirrorThatRaisesTheBridge) {
    const ToolRun run = play("SkywardLevel", scriptOf("SkywardLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    const auto seen = eventsOf(log, {"rotate", "receiver", "move", "projectile", "died", "exit"});
    const std::vector<std::string> expected = {"rotate T1_Post",
                                               "rotate M1_Turning",
                                               "move F1_Bridge",
                                               "receiver R1_Bridge",
                                               "projectile R2_Gunner_Projectile0",
                                               "projectile R2_Gunner_Projectile1",
                                               "died R2_Gunner",
                                               "exit Exit"};
    EXPECT_EQ(seen, expected) << run.out;
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    const float par = Level::load(builtLevel("SkywardLevel"))->getParTime();
    EXPECT_GT(par, 0);
    EXPECT_LT(std::stod(exits[0].at("time")), par);
}

// The check above can fail: without the mirror turned the bridge stays down
// and the player walks into the gap.
TEST_F(SkywardTest, WithTheMirrorLeftAloneTheBridgeStaysDown) {
    tooltest::writeFile(path("cut.txt"),
                        scriptCutAt("SkywardLevel", "# Stop at the second lever", "end 50"));
    const ToolRun run = play("SkywardLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_EQ(log.back().at("reason"), "died") << run.out;
    EXPECT_TRUE(linesOf(log, "receiver").empty()) << run.out;
    EXPECT_TRUE(linesOf(log, "move").empty()) << run.out;
}

class MirrorMazeTest : public PlayThroughTest {};

// The mirror maze is solved in three steps, each by its own receiver and
// mode: the green light through the lever-turned and the fixed mirror opens
// the first door once; the turning mirror's blue light moves the second door
// at every pass; and turning the blue light off the guard's receiver puts the
// red guard out. The run beats the par time.
TEST_F(MirrorMazeTest, ThreeReceiversInThreeModesOpenTheWayUnderPar) {
    const ToolRun run = play("MirrorMazeLevel", scriptOf("MirrorMazeLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    std::vector<std::string> fired;
    for (const LogLine& line : linesOf(log, "receiver"))
        fired.push_back(line.at("element") + " " + line.at("on") + " " + line.at("beam"));
    // The door's receiver fired once and the guard's once, at the end of its
    // hit; the beat receiver every time the sweep came round (three times
    // before the player was through).
    const std::vector<std::string> expected = {
        "R2_Beat start M3_Spinning_Beam_E2_Blue_Beam",
        "R1_Door start M2_Fixed_Beam_M1_Lever_Beam_E1_Green_Beam",
        "R2_Beat start M3_Spinning_Beam_E2_Blue_Beam",
        "R2_Beat start M3_Spinning_Beam_E2_Blue_Beam", "R3_Guard end M4_Lever_Beam_E4_Blue_Beam"};
    EXPECT_EQ(fired, expected) << run.out;
    std::vector<std::string> moved;
    for (const LogLine& line : linesOf(log, "move"))
        moved.push_back(line.at("element") + " by " + line.at("by"));
    EXPECT_EQ(moved, (std::vector<std::string>{"D2_Door by K2", "D1_Door by K1", "D2_Door by K2",
                                               "D2_Door by K2"}));
    std::vector<std::string> turned;
    for (const LogLine& line : linesOf(log, "rotate")) turned.push_back(line.at("element"));
    EXPECT_EQ(turned, (std::vector<std::string>{"M1_Lever", "M4_Lever"}));
    const auto switched = linesOf(log, "emitter");
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].at("element"), "E3Red");
    EXPECT_EQ(switched[0].at("on"), "false");
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].at("next"), "GauntletLevel.level");
    const float par = parTimeOf("MirrorMazeLevel");
    EXPECT_GT(par, 0);
    EXPECT_LT(std::stod(exits[0].at("time")), par);
    EXPECT_LE(PlayScript::load(scriptOf("MirrorMazeLevel")).getEndSeconds(), par);
}

// The check above can fail: without the first lever the green light never
// reaches its receiver, the first door stays shut and the exit is not
// reached.
TEST_F(MirrorMazeTest, WithoutTheFirstLeverTheFirstDoorStaysShut) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("MirrorMazeLevel", "4.0", "end 32"));
    const ToolRun run = play("MirrorMazeLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().at("reason"), "script") << run.out;
    for (const LogLine& line : linesOf(log, "receiver")) EXPECT_NE(line.at("element"), "R1_Door");
}

// And without the last lever the red guard stays lit and burns the player.
TEST_F(MirrorMazeTest, WithoutTheLastLeverTheGuardBurnsThePlayer) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("MirrorMazeLevel", "19.3", "end 32"));
    const ToolRun run = play("MirrorMazeLevel", path("cut.txt"));
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    bool burnt = false;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged")))
        burnt = burnt || line.at("by") == "E3Red_Beam";
    EXPECT_TRUE(burnt) << run.out;
}

class GauntletTest : public PlayThroughTest {};

// The gauntlet asks for everything at once: its play-through fells both
// robots and the gunner with the attack, raises the bridge with the lever,
// takes the idol for the wall-jumps, and passes the red beam, with the speed
// idol, while the turning mirror's light has put it out, under the par time.
TEST_F(GauntletTest, EveryEnemyFallsAndTheBlinkingBeamIsPassedDarkUnderPar) {
    const ToolRun run = play("GauntletLevel", scriptOf("GauntletLevel"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    std::vector<std::string> felled;
    for (const LogLine& line : linesOf(log, "died")) felled.push_back(line.at("element"));
    EXPECT_EQ(felled, (std::vector<std::string>{"M1_Walker", "M2_Guard", "R1_Gunner"})) << run.out;
    for (const LogLine& line : linesOf(log, "damaged")) {
        if (line.at("element") != "Player") {
            EXPECT_EQ(line.at("by"), "Player");
        }
    }
    const auto shots = linesOf(log, "projectile");
    ASSERT_FALSE(shots.empty()) << run.out;
    EXPECT_EQ(shots[0].at("by"), "R1_Gunner");
    const auto moved = linesOf(log, "move");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].at("element"), "B2_Bridge");
    EXPECT_EQ(moved[0].at("by"), "L1_Bridge");
    const auto pickups = linesOf(log, "pickup");
    ASSERT_EQ(pickups.size(), 2u) << run.out;
    EXPECT_EQ(pickups[0].at("effect"), "increased_jump");
    EXPECT_EQ(pickups[1].at("effect"), "increased_speed");
    // The red beam goes on and off in turn at each pass of the light,
    // switched by its receiver alone, and never burns the player, who waits
    // for it to go out.
    std::vector<std::string> switched;
    for (const LogLine& line : linesOf(log, "emitter")) {
        EXPECT_EQ(line.at("element"), "E4Red");
        switched.push_back(line.at("on"));
    }
    ASSERT_GE(switched.size(), 4u) << run.out;
    for (std::size_t i = 0; i < switched.size(); ++i)
        EXPECT_EQ(switched[i], i % 2 == 0 ? "true" : "false") << i;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged"))) {
        EXPECT_NE(line.at("by"), "E4Red_Beam") << run.out;
    }
    for (const LogLine& line : linesOf(log, "triggered")) {
        if (line.at("element") == "E4Red") {
            EXPECT_EQ(line.at("by"), "R3_Beat");
        }
    }
    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].at("next"), "TutorialLevel.level");
    const float par = parTimeOf("GauntletLevel");
    EXPECT_GT(par, 0);
    EXPECT_LT(std::stod(exits[0].at("time")), par);
    EXPECT_LE(PlayScript::load(scriptOf("GauntletLevel")).getEndSeconds(), par);
}

// The check above can fail: a player who runs on without stopping to wait
// for the red beam to go out is burnt by it.
TEST_F(GauntletTest, RunningIntoTheLitBeamBurnsThePlayer) {
    tooltest::writeFile(path("cut.txt"), scriptCutAt("GauntletLevel", "21.90", "end 40"));
    const ToolRun run = play("GauntletLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    bool burnt = false;
    for (const LogLine& line : ofPlayer(linesOf(log, "damaged")))
        burnt = burnt || line.at("by") == "E4Red_Beam";
    EXPECT_TRUE(burnt) << run.out;
}

// Without the lever the pit has no bridge, and without the wall-jumps the
// ledge is out of reach: neither run gets to the exit.
TEST_F(GauntletTest, WithoutTheBridgeOrTheWallJumpsTheExitIsNotReached) {
    tooltest::writeFile(path("cut.txt"),
                        scriptCutAt("GauntletLevel", "# Use all the way", "end 40"));
    ToolRun run = play("GauntletLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_EQ(log.back().at("reason"), "died") << run.out;

    tooltest::writeFile(path("cut.txt"), scriptCutAt("GauntletLevel", "16.0", "end 40"));
    run = play("GauntletLevel", path("cut.txt"));
    EXPECT_EQ(run.status, 2) << run.err;
    log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    EXPECT_EQ(log.back().at("reason"), "script") << run.out;
    EXPECT_TRUE(linesOf(log, "exit").empty());
}

TEST(PlayThroughScripts, EveryBundledLevelHasOneAndTheTutorialIsAmongThem) {
    const auto levels = bundledLevels();
    EXPECT_NE(std::find(levels.begin(), levels.end(), "TutorialLevel"), levels.end());
    for (const auto& name : levels) {
        EXPECT_TRUE(fs::exists(scriptOf(name))) << name << " has no script";
        EXPECT_TRUE(PlayScript::load(scriptOf(name)).hasEnd()) << name << "'s script has no end";
    }
}

}  // namespace

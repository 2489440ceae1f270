// `brindlewick-level play` on small levels made for the test: what it logs,
// its exit statuses, and that it leaves every file it is given alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "ToolTestSupport.h"

namespace fs = std::filesystem;
using tooltest::linesOf;
using tooltest::LogLine;
using tooltest::parseLog;
using tooltest::ToolRun;

namespace {

// A floor with a sign on the way to an exit 60 units to the right.
const char* const WalkLevel =
    "file Walk.level\n"
    "death_height -30\n"
    "start Start 0 2\n"
    "ground Floor 40 -4 200 8\n"
    "sign S_Hello 20 10 6 20 Hello!\n"
    "exit Exit 60 11 Next.level\n";

// A ledge to walk off, over nothing.
const char* const FallLevel =
    "file Fall.level\n"
    "death_height -30\n"
    "start Start 0 2\n"
    "ground Ledge 0 -4 20 8\n"
    "exit Exit 300 11 Fall.level\n";

// Runs the tool's play command on small levels written for each test and checks the events it logs
// and its exit status. The status is 0 when the exit is reached, or, without a script, when the
// time is up. It is 2 when the script ends first or the player dies, and 1 when an input cannot be
// read. The run must also leave its files unchanged. SetUp builds Walk, whose path is kept in
// walk, and Next, the level Walk's exit names. script writes a play script to run.txt and returns
// its path. Each test runs tool and parses run.out with parseLog.
class PlayCommandTest : public tooltest::ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        walk = buildLevel("Walk", WalkLevel);
        buildLevel("Next", "file Next.level\nstart Start 0 2\nground Floor 0 -4 50 8\n");
    }
    std::string script(const std::string& text) {
        // Every call overwrites the same run.txt, so a test that needed two scripts would have to
        // run the first before writing the second.
        tooltest::writeFile(path("run.txt"), text);
        return path("run.txt");
    }

    std::string walk;
};

TEST_F(PlayCommandTest, ReachingTheExitByTheScriptsEndExitsWith0) {
    const ToolRun run =
        tool({"play", walk, "--script", script("0 press Right\nend 10\n"), "--close-signs"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_GE(log.size(), 2u) << run.out;
    EXPECT_EQ(log.front().at("event"), "start");
    EXPECT_EQ(log.front().at("level"), "Walk.level");
    // The four elements are Start, Floor, S_Hello and Exit, one for each element line of
    // WalkLevel.
    EXPECT_EQ(log.front().at("elements"), "4");
    EXPECT_EQ(log.back().at("event"), "end");
    EXPECT_EQ(log.back().at("reason"), "exit");

    const auto exits = linesOf(log, "exit");
    ASSERT_EQ(exits.size(), 1u) << run.out;
    EXPECT_EQ(exits[0].at("element"), "Exit");
    EXPECT_EQ(exits[0].at("next"), "Next.level");
    // The sign opens on the way and closes in the next frame.
    const auto opened = linesOf(log, "sign_opened"), closed = linesOf(log, "sign_closed");
    ASSERT_EQ(opened.size(), 1u) << run.out;
    ASSERT_EQ(closed.size(), 1u) << run.out;
    EXPECT_EQ(opened[0].at("element"), "S_Hello");
    EXPECT_EQ(std::stol(closed[0].at("frame")), std::stol(opened[0].at("frame")) + 1);
    // Frames and game time agree; the sign, closed at once, cost the timer nothing.
    const LogLine& end = log.back();
    // At the default 60 frames per second, t is frames / 60; for example, 300 frames give 5 s.
    EXPECT_NEAR(std::stod(end.at("t")), std::stol(end.at("frames")) / 60.0, 1e-3);
    // time is the level timer. With signs closed at once it matches t to within 1 ms, and the exit
    // line carries the same final value as the end line.
    EXPECT_NEAR(std::stod(end.at("time")), std::stod(end.at("t")), 1e-3);
    EXPECT_EQ(exits[0].at("time"), end.at("time"));
}

TEST_F(PlayCommandTest, AnOpenSignPausesTheGameUntilTheScriptClosesIt) {
    const ToolRun run =
        tool({"play", walk, "--script", script("0 press Right\n4 close\nend 10\n")});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    const auto closed = linesOf(log, "sign_closed");
    ASSERT_EQ(closed.size(), 1u) << run.out;
    EXPECT_EQ(closed[0].at("frame"), "240");
    const auto opened = linesOf(log, "sign_opened");
    ASSERT_EQ(opened.size(), 1u);
    // The level timer lost the time the sign was open.
    const double shown = (240 - std::stol(opened[0].at("frame"))) / 60.0;
    // The 0.05 s tolerance allows for the frames around the opening and closing.
    EXPECT_NEAR(std::stod(log.back().at("time")), std::stod(log.back().at("t")) - shown, 0.05);
}

TEST_F(PlayCommandTest, TheExitNotReachedByTheScriptsEndExitsWith2) {
    // end 0.5 stops after 30 frames at 60 per second, long before the player covers the 60 units
    // to the exit.
    const ToolRun run = tool({"play", walk, "--script", script("0 press Right\nend 0.5\n")});
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().at("reason"), "script");
    EXPECT_EQ(log.back().at("frames"), "30");
    EXPECT_TRUE(linesOf(log, "exit").empty());
}

TEST_F(PlayCommandTest, DyingExitsWith2) {
    const std::string fall = buildLevel("Fall", FallLevel);
    // The script has no end line, so the run stops at the player's death.
    const ToolRun run = tool({"play", fall, "--script", script("0 press Right\n")});
    EXPECT_EQ(run.status, 2) << run.err;
    const auto log = parseLog(run.out);
    const auto died = linesOf(log, "died");
    ASSERT_EQ(died.size(), 1u) << run.out;
    EXPECT_EQ(died[0].at("element"), "Player");
    EXPECT_EQ(log.back().at("reason"), "died");
    // The end line's frame equals its frame count, so the run stops on the frame of the death.
    EXPECT_EQ(log.back().at("frame"), log.back().at("frames"));
}

TEST_F(PlayCommandTest, WithoutAScriptThePlayerStandsStillUntilTheTimeIsUp) {
    const ToolRun run = tool(
        {"play", walk, "--seconds", "2", "--fps", "30", "--trace", "Player,Exit", "--every", "15"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto log = parseLog(run.out);
    EXPECT_EQ(log.back().at("reason"), "time");
    EXPECT_EQ(log.back().at("frames"), "60");
    const auto positions = linesOf(log, "position");
    // Frames 0, 15, 30, 45 and 60, two elements each.
    ASSERT_EQ(positions.size(), 10u) << run.out;
    // Positions come in frame order, two per frame, so index 2 is the first line of frame 15, at
    // 15 / 30 = 0.5 s.
    EXPECT_EQ(positions[2].at("frame"), "15");
    EXPECT_EQ(positions[2].at("t"), "0.5");
    for (const LogLine& position : positions) {
        const double x = std::stod(position.at("x"));
        // With no input the player stays near its start x of 0, and the exit stays at the x of 60
        // its line gives.
        if (position.at("element") == "Player")
            EXPECT_NEAR(x, 0, 0.5);
        else
            EXPECT_EQ(x, 60);
    }
}

TEST_F(PlayCommandTest, TwoRunsOfOneScriptLogTheSameBytes) {
    const std::vector<std::string> arguments = {
        "play",
        walk,
        "--script",
        script("0 press Right\n0.5 tap Jump\n1.5 release Right\n"
               "1.6 press Left\n2.5 release Left\n2.6 press Right\nend 12\n"),
        "--close-signs",
        "--trace",
        "Player",
        "--every",
        "1"};
    const ToolRun first = tool(arguments);
    const ToolRun second = tool(arguments);
    EXPECT_EQ(first.status, 0) << first.err;
    // More than 200 position lines, one per frame, show the run was long enough for the byte
    // comparison to mean something.
    EXPECT_GT(linesOf(parseLog(first.out), "position").size(), 200u);
    // Equal output from two runs shows the log depends only on the level, the script and the
    // options.
    EXPECT_EQ(first.out, second.out);
}

TEST_F(PlayCommandTest, ARunWritesNeitherTheLevelNorThePlayersDataFolder) {
    // The player's own copy of the level, with a best time, and a saved game.
    const std::string players = dataHome + "/Moorfield Games/Brindlewick/1.0";
    fs::create_directories(players + "/Levels");
    fs::create_directories(players + "/Saves");
    fs::copy_file(walk, players + "/Levels/Walk.level");
    tooltest::writeFile(players + "/Saves/Tess.sav", "the player's own");
    // The snapshot of the whole data folder before the run is compared after it, so any file
    // written, changed or removed there shows up.
    const auto before = tooltest::snapshot(dataHome);
    const std::string level = tooltest::readFile(walk);
    const std::string scratch = path("tmp");
    fs::create_directories(scratch);

    // The run finishes the level, which writes a best time (into its copy).
    environment.push_back("TMPDIR=" + scratch);
    const ToolRun run =
        tool({"play", walk, "--script", script("0 press Right\nend 10\n"), "--close-signs"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tooltest::snapshot(dataHome), before);
    EXPECT_EQ(tooltest::readFile(walk), level);
    EXPECT_TRUE(fs::is_empty(scratch)) << "the throw-away data folder was left behind";
}

TEST_F(PlayCommandTest, WhatCannotBeReadExitsWith1AndSaysWhere) {
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    // The file exists but holds only an unfinished document, so it fails at loading, not at
    // opening.
    tooltest::writeFile(path("Broken.level"), "<?xml version=\"1.0\"?>\n<boost_serialization>");
    const std::string bad = path("bad.txt");
    tooltest::writeFile(bad, "# warm up\n0 press Right\n1 press Fly\nend 3\n");
    // Each case pairs arguments with the text the error must contain: the missing or broken file,
    // the script's place, the unknown traced name, the refused option, or the missing level.
    const Case cases[] = {
        {{"play", path("Missing.level")}, path("Missing.level")},
        {{"play", path("Broken.level")}, path("Broken.level")},
        {{"play", walk, "--script", bad}, bad + ":3: unknown action \"Fly\""},
        {{"play", walk, "--script", path("none.txt")}, path("none.txt")},
        {{"play", walk, "--trace", "Nobody"}, "\"Nobody\""},
        {{"play", walk, "--fps", "0"}, "--fps"},
        {{"play", walk, "--speed", "2"}, "--speed"},
        {{"play"}, "no level"},
    };
    for (const Case& c : cases) {
        const ToolRun run = tool(c.arguments);
        EXPECT_EQ(run.status, 1) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // A failed run writes nothing to standard output, so no partial log is produced.
        EXPECT_EQ(run.out, "") << c.said;
    }
}

}  // namespace

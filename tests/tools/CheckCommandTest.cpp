// `brindlewick-level check` on levels: readable, and playable (a start, an
// exit, the exits' next levels beside the file; --strict).
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "BuildPaths.h"
#include "ToolTestSupport.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"

namespace {

// saveLevel writes a Level through the game's own save into the test folder and returns that
// file's full path, which the tool repeats in its messages.
class CheckCommandTest : public tooltest::ToolTest {
protected:
    // A level with the parts asked for, saved in the test folder.
    std::string saveLevel(const std::string& file, bool start, const std::string& next,
                          bool exit = true) {
        Level level;
        level.setFilename(file);
        ElementPtr floor(new LevelElement());
        floor->getRepresentation()->setName("Floor");
        // Every level gets an element named Floor, so none is ever empty.
        level.addElement(floor);
        if (start) {
            ElementPtr mark(new LevelElement());
            // A bare element named StartHere is the start: the check wants a name beginning with
            // "Start".
            mark->getRepresentation()->setName("StartHere");
            level.addElement(mark);
        }
        if (exit) {
            // The exit's next level is a file name looked up beside this file, so Gone.level,
            // never saved, draws a warning.
            ElementPtr door = boost::make_shared<Exit>(next);
            door->getRepresentation()->setName("Door");
            level.addElement(door);
        }
        level.save(path(file));
        return path(file);
    }
};

TEST_F(CheckCommandTest, APlayableLevelIsOK) {
    // Saved first, and pointing back at A.level, so both exits resolve.
    saveLevel("Next.level", true, "A.level");
    const std::string level = saveLevel("A.level", true, "Next.level");
    const tooltest::ToolRun run = tool({"check", level});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, level + ": OK\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CheckCommandTest, AMissingNextLevelIsAWarningThatStrictMakesAnError) {
    const std::string level = saveLevel("A.level", true, "Gone.level");
    tooltest::ToolRun run = tool({"check", level});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, level + ": OK (1 warning)\n");
    EXPECT_NE(run.err.find(level + ": warning: the exit \"Door\" leads to \"Gone.level\""),
              std::string::npos)
        << run.err;

    // --strict turns the warning into failure: status 1 and no OK line.
    run = tool({"check", "--strict", level});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--strict"), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, NoStartOrNoExitIsAnError) {
    // NoStart's exit leads to itself, so its only error is the missing start; one run over both
    // files reports both and prints no OK line.
    const std::string noStart = saveLevel("NoStart.level", false, "NoStart.level");
    const std::string noExit = saveLevel("NoExit.level", true, "", false);
    const tooltest::ToolRun run = tool({"check", noStart, noExit});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(noStart + ": error: no element's name begins with \"Start\""),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(noExit + ": error: it has no exit"), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, AnUnreadableLevelNamesTheFile) {
    // An XML declaration and an unclosed root element, so the load itself fails.
    tooltest::writeFile(path("Broken.level"), "<?xml version=\"1.0\"?>\n<boost_serialization>");
    const tooltest::ToolRun run = tool({"check", path("Broken.level")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(path("Broken.level")), std::string::npos) << run.err;
}

TEST_F(CheckCommandTest, TheBundledLevelsAreAllPlayable) {
    for (const char* name :
         {"TutorialLevel", "TowerLevel", "CavernsLevel", "LightworksLevel", "PrismLevel",
          "FoundryLevel", "ClockworkLevel", "SkywardLevel", "MirrorMazeLevel", "GauntletLevel"}) {
        // The files the build wrote under build/levels, checked strictly, so a warning fails them
        // too.
        const std::string level = std::string(BW_BINARY_DIR) + "/levels/" + name + ".level";
        const tooltest::ToolRun run = tool({"check", "--strict", level});
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

}  // namespace

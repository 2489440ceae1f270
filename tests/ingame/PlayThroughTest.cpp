// Plays every bundled level from its start to its exit with scripted key
// presses, at a fixed frame time and with no display. Each level has its
// script in tests/ingame/playthroughs/<Level>.txt; a level designer who
// changes a level updates its script (BW_PLAYTHROUGH_TRACE=<n> prints the
// player's position, speed and state every n-th frame while tuning).
//
// Script lines: "<seconds> press|release|tap <Left|Right|Jump|Attack|Use>",
// and one "end <seconds>": the exit must have been reached by then. A tap
// presses in one frame and releases in the next. "#" starts a comment.
#include <OIS.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "InGameTestSupport.h"
#include "gameplay/InGame.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"
#include "platform/UserDataFolder.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"

namespace fs = std::filesystem;

namespace {

// Script seconds are turned into frame numbers at this step, 60 frames a second.
constexpr float FrameTime = 1.0f / 60;

// One scheduled key change: press true presses the key, false releases it, at the start of that
// frame.
struct ScriptEvent {
    int frame;
    bool press;
    OIS::KeyCode key;
};

struct PlayScript {
    std::vector<ScriptEvent> events;  // in frame order
    // Left at 0 when no end line is read, which parseScript rejects.
    int endFrame = 0;
};

// The game's default keys for the actions a script may use.
OIS::KeyCode keyFor(const std::string& action) {
    static const std::map<std::string, OIS::KeyCode> keys = {{"Left", OIS::KC_LEFT},
                                                             {"Right", OIS::KC_RIGHT},
                                                             {"Jump", OIS::KC_SPACE},
                                                             {"Attack", OIS::KC_C},
                                                             {"Use", OIS::KC_X}};
    const auto found = keys.find(action);
    // The message is caught in parseScript and given its line number.
    if (found == keys.end()) throw std::runtime_error("unknown action \"" + action + "\"");
    return found->second;
}

int frameAt(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives frame 30, and 1.01 s gives 60.6, so frame 61.
    return static_cast<int>(std::lround(seconds / FrameTime));
}

// Reads the script one line at a time into events and endFrame; any mistake throws a runtime_error
// that begins with "line N: ".
PlayScript parseScript(std::istream& in) {
    PlayScript script;
    std::string line;
    int number = 0;
    int lastFrame = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from '#' on is dropped; a blank or comment-only line yields no first word and
        // is skipped, but it still counts in the line numbers.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        try {
            // An end line may stand anywhere, and a later one replaces an earlier one.
            if (first == "end") {
                float seconds = 0;
                if (!(words >> seconds)) throw std::runtime_error("end needs a time");
                script.endFrame = frameAt(seconds);
                continue;
            }
            // A non-numeric time such as "soon" makes stof throw invalid_argument, which the catch
            // below turns into a runtime_error with the line.
            const float seconds = std::stof(first);
            std::string verb, action;
            if (!(words >> verb >> action))
                throw std::runtime_error("expected <time> <verb> <action>");
            if (seconds < 0) throw std::runtime_error("negative time");
            const OIS::KeyCode key = keyFor(action);
            const int frame = frameAt(seconds);
            // Order is checked on rounded frames, so 1.001 s after 1 s passes as the same frame; a
            // tap's extra release is not counted in lastFrame.
            if (frame < lastFrame) throw std::runtime_error("times must not go back");
            lastFrame = frame;
            if (verb == "press" || verb == "tap") script.events.push_back({frame, true, key});
            if (verb == "release") script.events.push_back({frame, false, key});
            // A tap gives two events: a press at frame f and a release at f + 1.
            if (verb == "tap") script.events.push_back({frame + 1, false, key});
            // An unknown verb has matched none of the pushes above, so it adds nothing before
            // throwing; an unknown action is reported first, since keyFor runs earlier.
            if (verb != "press" && verb != "release" && verb != "tap")
                throw std::runtime_error("unknown verb \"" + verb + "\"");
        } catch (const std::exception& e) {
            throw std::runtime_error(where + e.what());
        }
    }
    // Checked only once the whole input is read; "end 0" fails here too.
    if (script.endFrame <= 0) throw std::runtime_error("the script has no \"end <seconds>\"");
    // A tap's release may come after a later line's press.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::string builtLevelsFolder() {
    // Built level files come from the build tree, while scripts are read from the source tree.
    return std::string(BW_BINARY_DIR) + "/levels/";
}
std::string scriptsFolder() {
    return std::string(BW_SOURCE_DIR) + "/tests/ingame/playthroughs/";
}

// The levels the build bundles, one per level description in tools/levels.
std::vector<std::string> bundledLevels() {
    std::vector<std::string> names;
    const fs::path descriptions = fs::path(BW_SOURCE_DIR) / "tools" / "levels";
    // With no descriptions folder the list is empty, so no play-through runs and the tutorial
    // check below fails.
    if (!fs::is_directory(descriptions)) return names;
    // Each <Name>.level.txt there describes <Name>.level.
    const std::string suffix = ".level.txt";
    for (const auto& entry : fs::directory_iterator(descriptions)) {
        const std::string file = entry.path().filename().string();
        // The size test skips a file named only ".level.txt"; "TutorialLevel.level.txt" yields
        // "TutorialLevel".
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // Sorted because directory order is unspecified, so the tests keep one order and one set of
    // names.
    std::sort(names.begin(), names.end());
    return names;
}

// The player reads every sign that opens and closes it at once, as with its
// close button; the game stays paused while one is open.
int closeOpenSigns(InGame& inGame) {
    int closed = 0;
    // Without a level there are no elements to look at.
    if (!inGame.getLevel()) return 0;
    for (const auto& entry : inGame.getLevel()->getElements()) {
        // Only elements whose controller is a PopupController count as signs.
        auto* sign = dynamic_cast<PopupController*>(entry.second->getController().get());
        if (sign && sign->isOpen()) {
            // Checked before closing, while the sign is still open.
            EXPECT_TRUE(inGame.isPaused()) << "the game runs on under the sign " << entry.first;
            sign->close();
            ++closed;
        }
    }
    return closed;
}

class PlayThroughTest : public bwtest::InGameTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(PlayThroughTest, ReachesTheExitWithoutDying) {
    const std::string name = GetParam();
    const std::string levelFile = name + ".level";
    const fs::path built = builtLevelsFolder() + levelFile;
    ASSERT_TRUE(fs::exists(built)) << built << " was not built (the \"levels\" target)";
    // The built level is copied into the user levels folder, where startGame loads it by file
    // name; overwrite replaces a copy from an earlier run.
    fs::copy_file(built, getLevelsFolder() + levelFile, fs::copy_options::overwrite_existing);

    std::ifstream file(scriptsFolder() + name + ".txt");
    ASSERT_TRUE(file) << "no play-through script for " << levelFile << " in " << scriptsFolder();
    PlayScript script;
    // A script mistake fails this level's test with the parser's line message instead of ending
    // the test run.
    ASSERT_NO_THROW(script = parseScript(file));

    InGame& inGame = startGame(levelFile);
    ASSERT_NE(inGame.getPlayer(), nullptr);
    // BW_PLAYTHROUGH_TRACE=<n> traces every n-th frame (any other value: 15).
    const char* traceSetting = std::getenv("BW_PLAYTHROUGH_TRACE");
    const bool trace = traceSetting != nullptr;
    // BW_PLAYTHROUGH_TRACE=30 prints twice a second; values below 1, and text atoi reads as 0, are
    // raised to 1, which traces every frame.
    const int traceEvery = trace ? std::max(1, std::atoi(traceSetting)) : 15;

    // Index into the sorted events; those of each frame are sent before that frame is played, and
    // events after endFrame are never sent.
    size_t next = 0;
    int frameNumber = 0;
    int signsRead = 0;
    // The last frame is included: "end 3" allows frames 0 to 180.
    for (; frameNumber <= script.endFrame; ++frameNumber) {
        for (; next < script.events.size() && script.events[next].frame == frameNumber; ++next) {
            if (script.events[next].press)
                press(script.events[next].key);
            else
                release(script.events[next].key);
        }
        // Keys go in before the frame, so a press scheduled at frame 30 already acts in frame 30.
        frame(FrameTime);
        // A sign opened during this frame is closed before the next frame's keys are sent.
        const int closed = closeOpenSigns(inGame);
        signsRead += closed;
        if (trace && closed > 0)
            std::printf("%s %6.2f s: a sign was read and closed\n", name.c_str(),
                        frameNumber * FrameTime);
        if (trace && frameNumber % traceEvery == 0) {
            const Ogre::Vector3 p = playerPosition();
            const auto* controller =
                dynamic_cast<const PlayerController*>(inGame.getPlayer()->getController().get());
            const Ogre::Vector3 v = inGame.getPlayer()->getRepresentation()->getVelocity();
            std::printf("%s %6.2f s: x %7.2f y %7.2f  vx %6.2f vy %6.2f  %s%s\n", name.c_str(),
                        frameNumber * FrameTime, p.x, p.y, v.x, v.y,
                        controller ? controller->getProperties().at("State").c_str() : "",
                        controller && controller->isOnGround() ? " on the ground" : "");
        }
        const Ogre::Vector3 p = playerPosition();
        // pushed looks only at the top of the state stack; the first frame that shows the
        // game-over screen stops the test.
        ASSERT_EQ(pushed<GameOver>(), nullptr)
            << levelFile << ": the player died at " << frameNumber * FrameTime << " s, at x " << p.x
            << " y " << p.y;
        // Breaking leaves frameNumber at the frame the exit screen appeared, which the closing
        // trace prints; without a break it ends at endFrame + 1.
        if (pushed<EndLevel>()) break;
    }
    const Ogre::Vector3 p = playerPosition();
    EXPECT_NE(pushed<EndLevel>(), nullptr)
        << levelFile << ": the exit was not reached in " << script.endFrame * FrameTime
        << " s; the player stopped at x " << p.x << " y " << p.y;
    // Full health is required, so any damage fails the level even if the exit was reached.
    EXPECT_EQ(inGame.getPlayer()->getHealth(), 100) << levelFile << ": the player was hurt";
    if (trace)
        std::printf("%s: exit reached after %.2f s, %d signs read\n", name.c_str(),
                    frameNumber * FrameTime, signsRead);
}

// Each test is named after its level, so level names must be valid test-name characters (letters,
// digits and underscores).
INSTANTIATE_TEST_SUITE_P(BundledLevels, PlayThroughTest, ::testing::ValuesIn(bundledLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The tutorial is the first level of every new game: it must be among them.
TEST(PlayThroughScripts, TheTutorialIsBundledAndEveryBundledLevelHasAScript) {
    // Checks the bundled list itself, without starting a game.
    const auto levels = bundledLevels();
    EXPECT_NE(std::find(levels.begin(), levels.end(), "TutorialLevel"), levels.end());
    for (const auto& name : levels)
        EXPECT_TRUE(fs::exists(scriptsFolder() + name + ".txt")) << name << " has no script";
}

// 0.5 press Right is frame 30; 1 tap Jump is a press at 60 and a release at 61; 2 release Right is
// 120; end 3 is frame 180: four events.
TEST(PlayThroughScripts, AScriptIsReadInFramesAndTapsReleaseOnTheNextFrame) {
    std::istringstream in(
        "# comment\n0.5 press Right\n1 tap Jump  # jump\n2 release Right\nend 3\n");
    const PlayScript script = parseScript(in);
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].frame, 30);
    EXPECT_EQ(script.events[0].key, OIS::KC_RIGHT);
    EXPECT_TRUE(script.events[1].press);
    EXPECT_EQ(script.events[1].frame, 60);
    EXPECT_FALSE(script.events[2].press);
    EXPECT_EQ(script.events[2].frame, 61);
    EXPECT_EQ(script.events[2].key, OIS::KC_SPACE);
    EXPECT_EQ(script.events[3].frame, 120);
    EXPECT_EQ(script.endFrame, 180);
}

// The tap's release at 61 ends up after the press of Left at 60, though it was pushed before it.
TEST(PlayThroughScripts, APressOnTheFrameOfATapComesBeforeTheTapsRelease) {
    std::istringstream in("1 tap Jump\n1 press Left\nend 2\n");
    const PlayScript script = parseScript(in);
    ASSERT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.events[1].key, OIS::KC_LEFT);
    EXPECT_EQ(script.events[1].frame, 60);
    EXPECT_FALSE(script.events[2].press);
    EXPECT_EQ(script.events[2].frame, 61);
}

TEST(PlayThroughScripts, AMistakeInAScriptNamesItsLine) {
    // An unknown action, an unknown verb, a time going back, a missing end line and a time that is
    // not a number.
    const char* const bad[] = {"1 press Fly\nend 2\n", "1 hold Right\nend 2\n",
                               "2 press Right\n1 release Right\nend 3\n", "1 press Right\n",
                               "soon press Right\nend 2\n"};
    for (const char* text : bad) {
        std::istringstream in(text);
        EXPECT_THROW(parseScript(in), std::runtime_error) << text;
    }
    std::istringstream in("0 press Right\n1 press Fly\nend 2\n");
    try {
        parseScript(in);
        FAIL() << "an unknown action was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
}

}  // namespace

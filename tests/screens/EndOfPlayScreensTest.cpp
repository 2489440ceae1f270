// The end-of-level and game-over screens, opened by a stand-in for the
// in-game state that connects to their signals as the real one does.
#include <CEGUI/CEGUI.h>

#include "ScreenTest.h"
#include "model/Level.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"
#include "screens/MainMenu.h"

namespace bwtest {
namespace {

// Records what the screens above it asked for.
class SignalRecorder : public OgreListener {
public:
    // One string per signal in the order they arrived; the next level's name is appended after
    // "next:" so a test can compare the whole sequence in one check.
    std::vector<std::string> calls;
    void onQuit() { calls.push_back("quit"); }
    void onRetry() { calls.push_back("retry"); }
    void onNextLevel(const std::string& next) { calls.push_back("next:" + next); }
};

class EndOfPlayScreensTest : public ScreenTest {
protected:
    // The starting state puts the main menu below and returns the recorder as the state on top. It
    // keeps the context so that later screens go onto the same stack. Once a screen has gone, the
    // recorder should be back on top.
    void SetUp() override {
        ScreenTest::SetUp();
        start([this](StateContext& context) {
            context.stateStack->push_back(new MainMenu(context));
            recorder = new SignalRecorder();
            playContext = &context;
            return recorder;
        });
        // One frame runs so that the recorder's state is running before any screen is pushed over
        // it.
        ASSERT_TRUE(frame());
    }

    // Connects the two signals the way the in-game state does, with "Second.level" as the next
    // level, which comes back as "next:Second.level". The screen is only pushed, so callers run a
    // frame before looking for its windows.
    EndLevel* openEndLevel(const Level& level, int items = 3, float seconds = 65.4f) {
        auto* screen = new EndLevel(*playContext, "Second.level", items, Time(seconds), level);
        screen->quitRequested.connect([this] { recorder->onQuit(); });
        screen->nextLevelRequested.connect(
            [this](const std::string& next) { recorder->onNextLevel(next); });
        playContext->stateStack->push_back(screen);
        return screen;
    }

    // Unlike the end-level screen, this one has retry and quit but no next level. The default of
    // 12 seconds matters only where the time is not checked.
    GameOver* openGameOver(float seconds = 12.0f) {
        auto* screen = new GameOver(*playContext, Time(seconds));
        screen->quitRequested.connect([this] { recorder->onQuit(); });
        screen->retryRequested.connect([this] { recorder->onRetry(); });
        playContext->stateStack->push_back(screen);
        return screen;
    }

    SignalRecorder* recorder = nullptr;
    StateContext* playContext = nullptr;
};

// Seven times are added out of order and the screen lists the five lowest, rising. Ada 10, Bo 20,
// Cy 30, Dan 40 and Eve 50 are shown, while Fay at 60 and Gus at 70 are left off.
TEST_F(EndOfPlayScreensTest, EndLevelShowsItemsTimeAndTheBestFiveTimes) {
    Level level;
    const char* names[] = {"Gus", "Ada", "Cy", "Bo", "Eve", "Fay", "Dan"};
    const float times[] = {70, 10, 30, 20, 50, 60, 40};
    for (int i = 0; i < 7; ++i) level.addHighScore(names[i], Time(times[i]));
    openEndLevel(level, 3, 65.4f);
    ASSERT_TRUE(frame());
    EXPECT_EQ("EndLevel/Sheet", root()->getName());
    // 65.4 seconds has 65 whole seconds, which is one minute and five, so it shows as 1:05.
    EXPECT_EQ("Items: 3\nTime: 1:05", find("EndLevel/ItemsTime")->getText());
    EXPECT_EQ(
        "Ada      0:10\n"
        "Bo      0:20\n"
        "Cy      0:30\n"
        "Dan      0:40\n"
        "Eve      0:50\n",
        find("EndLevel/HighScore")->getText());
    EXPECT_TRUE(find("EndLevel/HighScore")->isAlwaysOnTop());
    EXPECT_EQ("false", find("EndLevel/ItemsTime")->getProperty("FrameEnabled"));
    EXPECT_EQ("EndLevel/NextLevelButton",
              find("EndLevel/NextLevelButton")->getProperty("NormalImage"));
    EXPECT_EQ("EndLevel/EndLevelTitle", find("EndLevel/EndLevelTitle")->getProperty("Image"));
    // The screen shows the list; the level keeps all of it.
    EXPECT_EQ(7u, level.getHighScores().size());
}

// With 5.9 seconds the fraction is dropped rather than rounded, giving 0:05. An empty score list
// gives empty text, not a header.
TEST_F(EndOfPlayScreensTest, EndLevelWithNoItemsAndNoBestTimes) {
    Level level;
    openEndLevel(level, 0, 5.9f);
    ASSERT_TRUE(frame());
    EXPECT_EQ("Items: 0\nTime: 0:05", find("EndLevel/ItemsTime")->getText());
    EXPECT_EQ("", find("EndLevel/HighScore")->getText());
    // No par time: nothing to compare with, and no empty "Par:".
    EXPECT_EQ("", find("EndLevel/ParTime")->getText());
}

// The player's 27.8 seconds shows as 0:27, and the par of 40 minus those 27 whole seconds is 13,
// so the line reads "beaten by 0:13".
TEST_F(EndOfPlayScreensTest, EndLevelShowsTheParTimeBesideThePlayersTimeInWords) {
    Level level;
    level.setParTime(40);
    openEndLevel(level, 1, 27.8f);
    ASSERT_TRUE(frame());
    EXPECT_EQ("Items: 1\nTime: 0:27", find("EndLevel/ItemsTime")->getText());
    EXPECT_EQ("Par: 0:40, beaten by 0:13", find("EndLevel/ParTime")->getText());
    EXPECT_EQ("false", find("EndLevel/ParTime")->getProperty("FrameEnabled"));

    // The words follow the whole seconds shown, whatever the fractions.
    EXPECT_EQ("Par: 0:40, right on par", EndLevel::parText(Time(40.9f), 40.2f));
    // 105 minus 40 is 65 seconds over, written as 1:05.
    EXPECT_EQ("Par: 0:40, 1:05 over", EndLevel::parText(Time(105.0f), 40));
    // 59.99 seconds is 59 whole seconds, one short of the par of 60.
    EXPECT_EQ("Par: 1:00, beaten by 0:01", EndLevel::parText(Time(59.99f), 60));
    // A time that is no sensible number still gives a readable line.
    EXPECT_EQ("Par: 0:40, beaten by 0:40", EndLevel::parText(Time(-3), 40));
    // A negative par gives empty text, the same as having no par at all.
    EXPECT_EQ("", EndLevel::parText(Time(10), -5));
}

// The click falls between the start and the end of a frame, as a player's would. The signal fires
// at once and the screen stops running straight away. It leaves the stack only at frameEnded,
// which then holds the menu and the recorder.
TEST_F(EndOfPlayScreensTest, NextLevelEndsTheScreenAndAsksForTheNextLevelOnce) {
    Level level;
    EndLevel* screen = openEndLevel(level);
    ASSERT_TRUE(frame());
    frameStarted();
    clickOn("EndLevel/NextLevelButton");
    EXPECT_EQ(std::vector<std::string>{"next:Second.level"}, recorder->calls);
    EXPECT_FALSE(screen->isRunning());
    // A second press in the same frame, or on the other button, is too late.
    clickOn("EndLevel/NextLevelButton");
    clickOn("EndLevel/QuitButton");
    EXPECT_EQ(1u, recorder->calls.size());
    frameEnded();
    ASSERT_EQ(2u, stack().size());
    EXPECT_EQ(recorder, stack().back());
}

// Here the click comes outside a frame. The quit signal still fires at once, and the next frame
// removes the screen.
TEST_F(EndOfPlayScreensTest, EndLevelQuitAsksToQuit) {
    Level level;
    openEndLevel(level);
    ASSERT_TRUE(frame());
    clickOn("EndLevel/QuitButton");
    EXPECT_EQ(std::vector<std::string>{"quit"}, recorder->calls);
    frame();
    EXPECT_EQ(recorder, stack().back());
}

// 59.99 seconds shows as 0:59. The two spaces after "Time:" belong to the expected text.
TEST_F(EndOfPlayScreensTest, GameOverShowsTheTime) {
    openGameOver(59.99f);
    ASSERT_TRUE(frame());
    EXPECT_EQ("GameOver/Sheet", root()->getName());
    EXPECT_EQ("You have Died \nPlease try again", find("GameOver/PleaseTryAgain")->getText());
    EXPECT_EQ("Time:  0:59", find("GameOver/Time")->getText());
    EXPECT_EQ("GameOver/RetryButton", find("GameOver/Retry")->getProperty("PushedImage"));
    EXPECT_EQ("GameOver/QuitButton", find("GameOver/QuitButton")->getProperty("HoverImage"));
    EXPECT_EQ("GameOver/GameOverTitle", find("GameOver/GameOverTitle")->getProperty("Image"));
}

// Retry ends the first screen, so its Quit click is not heard. Only the second screen's Quit adds
// "quit" after "retry".
TEST_F(EndOfPlayScreensTest, RetryAndQuitEachFireTheirOwnSignalOnce) {
    GameOver* first = openGameOver();
    ASSERT_TRUE(frame());
    clickOn("GameOver/Retry");
    clickOn("GameOver/QuitButton");
    EXPECT_FALSE(first->isRunning());
    frame();
    EXPECT_EQ(recorder, stack().back());
    // Dying again in the same run shows the screen again.
    openGameOver();
    ASSERT_TRUE(frame());
    EXPECT_EQ("GameOver/Sheet", root()->getName());
    clickOn("GameOver/QuitButton");
    EXPECT_EQ((std::vector<std::string>{"retry", "quit"}), recorder->calls);
}

// Escape neither ends the screen nor sends a signal. The single "quit" checked at the end comes
// from the direct requestQuit on the end-level screen.
TEST_F(EndOfPlayScreensTest, QuitKeyDoesNotLeaveEitherScreen) {
    Level level;
    openEndLevel(level);
    ASSERT_TRUE(frame());
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    // frameEnded returning true, together with the screen still on top, shows that the key did not
    // close anything.
    EXPECT_TRUE(frameEnded());
    EXPECT_NE(nullptr, top<EndLevel>());
    top<EndLevel>()->requestQuit();
    frame();

    openGameOver();
    ASSERT_TRUE(frame());
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    EXPECT_TRUE(frameEnded());
    EXPECT_NE(nullptr, top<GameOver>());
    EXPECT_EQ(std::vector<std::string>{"quit"}, recorder->calls);
}

// Both screens use the same image names. After both have gone the images are undefined, and
// opening the screen again defines them anew.
TEST_F(EndOfPlayScreensTest, TwoGameOverScreensAtOnceShareTheirPicturesSafely) {
    GameOver* first = openGameOver();
    openGameOver();
    ASSERT_TRUE(frame());
    first->requestQuit();
    // The first is deleted when it is current at a frame's end; here it is
    // below the second, so end the second too.
    top<GameOver>()->requestQuit();
    // Two frames are run, one for each screen ended, before the recorder is expected back on top.
    frame();
    frame();
    EXPECT_EQ(recorder, stack().back());
    EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined("GameOver/RetryButton"));
    openGameOver();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(CEGUI::ImageManager::getSingleton().isDefined("GameOver/RetryButton"));
}

}  // namespace
}  // namespace bwtest

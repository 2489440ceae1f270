// The standard menu input: the key bound to Quit leaves a menu screen (from
// the main menu it ends the game), except on screens that turn it off.
#include <gtest/gtest.h>

#include "app/MenuScreen.h"
#include "tests/app/FakeInput.h"

namespace {

// Makes MenuScreen's protected members callable from the tests.
class TestScreen : public MenuScreen {
public:
    explicit TestScreen(StateContext& context) : MenuScreen(context) {}
    using MenuScreen::openState;
    using MenuScreen::replaceBy;
    using MenuScreen::setQuitKeyEndsScreen;
};

// The context's stateStack points at this fixture's vector, so screens opened or replaced by a
// screen land there.
class MenuScreenTest : public ::testing::Test {
protected:
    MenuScreenTest() { context.stateStack = &stack; }
    ~MenuScreenTest() override {
        // The fixture owns every state pushed onto the stack and deletes them when the test ends.
        for (OgreListener* s : stack) delete s;
    }

    // Sends a press of the key with text 0 and returns the screen's handled flag.
    bool press(MenuScreen& screen, OIS::KeyCode key) {
        OIS::KeyEvent event(&keyboard, key, 0);
        return screen.keyPressed(event);
    }

    bwtest::FakeKeyboard keyboard;
    std::vector<OgreListener*> stack;
    StateContext context;
    // Ogre::FrameEvent's two fields in order: 0 s since the last event and about 1/60 s since the
    // last frame.
    Ogre::FrameEvent event{0.0f, 0.016f};
};

}  // namespace

TEST_F(MenuScreenTest, QuitKeyEndsTheScreenAtItsNextFrameEvent) {
    TestScreen screen(context);
    EXPECT_TRUE(screen.frameStarted(event));
    EXPECT_TRUE(press(screen, OIS::KC_A));
    EXPECT_TRUE(screen.isRunning());
    // Escape is the default Quit key.
    EXPECT_TRUE(press(screen, OIS::KC_ESCAPE));  // handled, so true
    EXPECT_FALSE(screen.isRunning());
    // Once the screen has stopped, both frame callbacks return false.
    EXPECT_FALSE(screen.frameEnded(event));
    EXPECT_FALSE(screen.frameStarted(event));
}

TEST_F(MenuScreenTest, ScreensCanTurnTheQuitKeyOff) {
    TestScreen screen(context);
    screen.setQuitKeyEndsScreen(false);
    press(screen, OIS::KC_ESCAPE);
    EXPECT_TRUE(screen.isRunning());
    EXPECT_TRUE(screen.frameStarted(event));
}

TEST_F(MenuScreenTest, TheScreensOwnOptionsCopyDecidesWhichKeyQuits) {
    // Options that bind Quit to Q only (as from a player's options.cfg).
    context.gameOptions = GameOptions();
    // The custom context starts as a copy; only its options then get Quit on Q added.
    StateContext custom = context;
    custom.gameOptions = GameOptions();
    custom.gameOptions.addBinding(GameOptions::Quit, OIS::KC_Q);
    // The screen takes its own copy of the options at construction.
    TestScreen screen(custom);
    // Changing the context afterwards does not reach the screen's copy.
    custom.gameOptions = GameOptions();
    // F10 is OpenLevelEditor by default, not Quit.
    press(screen, OIS::KC_F10);
    EXPECT_TRUE(screen.isRunning());
    press(screen, OIS::KC_Q);
    EXPECT_FALSE(screen.isRunning());
}

// Only a key press can end the screen: mouse moves, clicks, and the release of Escape all return
// true and leave it running.
TEST_F(MenuScreenTest, MouseAndReleasedKeysNeverEndTheScreen) {
    TestScreen screen(context);
    bwtest::FakeMouse mouse;
    OIS::MouseEvent move(&mouse, mouse.getMouseState());
    EXPECT_TRUE(screen.mouseMoved(move));
    EXPECT_TRUE(screen.mousePressed(move, OIS::MB_Left));
    EXPECT_TRUE(screen.mouseReleased(move, OIS::MB_Button5));
    OIS::KeyEvent escape(&keyboard, OIS::KC_ESCAPE, 0);
    EXPECT_TRUE(screen.keyReleased(escape));
    EXPECT_TRUE(screen.isRunning());
}

TEST_F(MenuScreenTest, OpeningKeepsTheScreenAndReplacingEndsIt) {
    TestScreen screen(context);
    auto* opened = new TestScreen(context);
    // openState pushes the new state onto the shared stack and keeps this screen running.
    screen.openState(opened);
    EXPECT_TRUE(screen.isRunning());
    // The screen itself was never pushed, so the stack holds only the opened state.
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back(), opened);

    auto* replacement = new TestScreen(context);
    // replaceBy pushes the replacement and stops this screen.
    screen.replaceBy(replacement);
    EXPECT_FALSE(screen.isRunning());
    EXPECT_EQ(stack.back(), replacement);
}

// The delegator decides which state hears what and when a state dies: a
// wrong choice here means lost key presses, a screen that never closes or a
// use of a deleted screen.
#include <OgreLogManager.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/StateDelegatorListener.h"
#include "support/HeapPieces.h"
#include "support/Sanitizer.h"
#include "tests/app/FakeInput.h"

using bwtest::FakeJoyStick;
using bwtest::FakeKeyboard;
using bwtest::FakeMouse;

namespace {

// What happened, in order, across all states of a test.
struct Journal {
    std::vector<std::string> events;
    std::map<std::string, bool> alive;
    bool has(const std::string& e) const {
        for (const auto& x : events)
            if (x == e) return true;
        return false;
    }
};

class TestState : public OgreListener {
public:
    TestState(const std::string& name, Journal& journal, StateContext& context)
        : name(name), journal(journal), context(context) {
        journal.alive[name] = true;
    }
    ~TestState() override {
        journal.alive[name] = false;
        journal.events.push_back(name + " deleted");
    }

    bool frameStarted(const Ogre::FrameEvent&) override {
        journal.events.push_back(name + " started");
        if (onStarted) onStarted(*this);
        return !finishInStarted;
    }
    bool frameEnded(const Ogre::FrameEvent&) override {
        journal.events.push_back(name + " ended");
        return !finishInEnded;
    }
    bool keyPressed(const OIS::KeyEvent& arg) override {
        journal.events.push_back(name + " key " + std::to_string(arg.key));
        return keyResult;
    }
    bool keyReleased(const OIS::KeyEvent& arg) override {
        journal.events.push_back(name + " keyup " + std::to_string(arg.key));
        return keyResult;
    }
    bool mouseMoved(const OIS::MouseEvent& arg) override {
        journal.events.push_back(name + " move " + std::to_string(arg.state.X.rel));
        return true;
    }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) override {
        journal.events.push_back(name + " press " + std::to_string(id));
        return true;
    }
    bool buttonPressed(const OIS::JoyStickEvent&, int button) override {
        journal.events.push_back(name + " button " + std::to_string(button));
        return false;
    }
    bool axisMoved(const OIS::JoyStickEvent&, int axis) override {
        journal.events.push_back(name + " axis " + std::to_string(axis));
        return false;
    }
    bool sliderMoved(const OIS::JoyStickEvent&, int) override {
        journal.events.push_back(name + " slider");
        return false;
    }
    bool povMoved(const OIS::JoyStickEvent&, int) override {
        journal.events.push_back(name + " pov");
        return false;
    }

    // Opens another state on top, as screens do.
    TestState* push(const std::string& other) {
        auto* state = new TestState(other, journal, context);
        context.stateStack->push_back(state);
        return state;
    }

    std::string name;
    Journal& journal;
    StateContext context;
    bool finishInStarted = false;
    bool finishInEnded = false;
    bool keyResult = true;
    std::function<void(TestState&)> onStarted;
};

// Another kind of screen, to tell apart in the log.
class CreditsState : public TestState {
public:
    using TestState::TestState;
};

// The lines the delegator writes to the engine's log.
class ScreenLog : public Ogre::LogListener {
public:
    ScreenLog() {
        if (!Ogre::LogManager::getSingletonPtr()) {
            own = std::make_unique<Ogre::LogManager>();
            own->createLog("delegator-test.log", true, false, true);
        }
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    }
    ~ScreenLog() override {
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
    }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                       const Ogre::String&, bool&) override {
        if (message.rfind("Brindlewick: on screen ", 0) == 0) lines.push_back(message.substr(23));
        all.push_back(message);
    }
    std::vector<std::string> lines;  // the screens named
    std::vector<std::string> all;

private:
    std::unique_ptr<Ogre::LogManager> own;
};

class StateDelegatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.addBinding(GameOptions::Jump, 7);
        delegator = std::make_unique<StateDelegatorListener>(
            &keyboard, &mouse, &joystick, nullptr, nullptr, nullptr, nullptr, options,
            [this](StateContext& context) {
                first = new TestState("menu", journal, context);
                return first;
            });
    }
    void TearDown() override {
        // States left on the stack are the test's to delete.
        std::vector<OgreListener*> left = delegator->getStateStack();
        delegator.reset();
        for (OgreListener* state : left) delete state;
    }

    // One frame as the engine runs it.
    std::pair<bool, bool> frame() {
        bool started = delegator->frameStarted(event);
        bool ended = delegator->frameEnded(event);
        return {started, ended};
    }

    FakeKeyboard keyboard;
    FakeMouse mouse;
    FakeJoyStick joystick;
    GameOptions options;
    Journal journal;
    TestState* first = nullptr;
    std::unique_ptr<StateDelegatorListener> delegator;
    Ogre::FrameEvent event{0.0f, 0.016f};
};

}  // namespace

TEST_F(StateDelegatorTest, ConstructionPushesFirstStateAndRegistersForInput) {
    ASSERT_EQ(delegator->getStateStack().size(), 1u);
    EXPECT_EQ(delegator->getStateStack().back(), first);
    EXPECT_EQ(keyboard.getEventCallback(), delegator.get());
    EXPECT_EQ(mouse.getEventCallback(), delegator.get());
    EXPECT_EQ(joystick.getEventCallback(), delegator.get());
    // The first state's context is the delegator's, with its own options copy.
    EXPECT_EQ(first->context.stateStack, &delegator->getStateStack());
    EXPECT_TRUE(first->context.gameOptions.isJoystickButtonBound(GameOptions::Jump, 7));
}

TEST_F(StateDelegatorTest, EventsGoToTheTopStateCapturedInFrameStarted) {
    keyboard.press(OIS::KC_A);
    mouse.move(5, 0);
    mouse.press(OIS::MB_Right);
    auto result = frame();
    EXPECT_TRUE(result.first);
    EXPECT_TRUE(result.second);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"menu started", "menu key 30", "menu move 5",
                                        "menu press 1", "menu ended"}));
    EXPECT_EQ(keyboard.captures, 1);
    EXPECT_EQ(mouse.captures, 1);
    EXPECT_EQ(joystick.captures, 1);
}

TEST_F(StateDelegatorTest, StateThatPushesAndEndsInOneFrameIsDeletedAndNewStateGetsThatInput) {
    first->finishInStarted = true;
    TestState* next = nullptr;
    first->onStarted = [&](TestState& self) { next = self.push("newgame"); };
    keyboard.press(OIS::KC_SPACE);

    auto result = frame();
    EXPECT_TRUE(result.first);
    EXPECT_TRUE(result.second);
    EXPECT_FALSE(journal.alive["menu"]);
    ASSERT_EQ(delegator->getStateStack().size(), 1u);
    EXPECT_EQ(delegator->getStateStack().back(), next);
    EXPECT_EQ(delegator->getCurrentState(), next);
    // The space pressed in that frame reaches the new state, not the old one.
    EXPECT_TRUE(journal.has("newgame key 57"));
    EXPECT_FALSE(journal.has("menu key 57"));
    EXPECT_TRUE(journal.has("newgame ended"));
}

TEST_F(StateDelegatorTest, FinishedStateBelowTheTopWaitsUntilItIsCurrentAgain) {
    TestState* top = nullptr;
    first->onStarted = [&](TestState& self) {
        if (!top) top = self.push("credits");
    };
    frame();  // menu opens the credits and stays below them
    ASSERT_EQ(delegator->getStateStack().size(), 2u);

    // The menu is finished but neither the top nor current: it must live on.
    first->finishInStarted = true;
    first->finishInEnded = true;
    frame();
    frame();
    EXPECT_TRUE(journal.alive["menu"]);
    EXPECT_EQ(delegator->getStateStack().size(), 2u);

    // The credits end; the menu becomes current in the same frame and gets
    // the key captured then; at frameEnded it reports it is finished too.
    top->finishInStarted = true;
    keyboard.press(OIS::KC_ESCAPE);
    auto result = frame();
    EXPECT_FALSE(journal.alive["credits"]);
    EXPECT_TRUE(journal.has("menu key 1"));
    EXPECT_FALSE(journal.alive["menu"]);
    EXPECT_TRUE(delegator->getStateStack().empty());
    EXPECT_TRUE(result.first);  // still a state when capturing
    EXPECT_FALSE(result.second);
}

TEST_F(StateDelegatorTest, CurrentStateBelowTheTopIsDeletedAtFrameEnded) {
    // The menu hands over: it pushes the game and ends itself at frameEnded
    // of the same frame, although it is no longer the top.
    TestState* game = nullptr;
    first->onStarted = [&](TestState& self) {
        game = self.push("game");
        self.finishInEnded = true;
    };
    auto result = frame();
    EXPECT_TRUE(result.second);
    EXPECT_FALSE(journal.alive["menu"]);
    ASSERT_EQ(delegator->getStateStack().size(), 1u);
    EXPECT_EQ(delegator->getStateStack().back(), game);
    // No input reaches the deleted state before the next frame picks one.
    EXPECT_EQ(delegator->getCurrentState(), nullptr);
    keyboard.press(OIS::KC_X);
    frame();
    EXPECT_TRUE(journal.has("game key 45"));
}

TEST_F(StateDelegatorTest, HandOverFromTheMiddleKeepsTheOrderOfTheOthers) {
    // menu opens game; game hands over to editor (pushes it, then ends at
    // frameEnded): the stack must become menu, editor.
    TestState* game = nullptr;
    TestState* editor = nullptr;
    first->onStarted = [&](TestState& self) {
        if (!game) game = self.push("game");
    };
    frame();
    ASSERT_NE(game, nullptr);
    game->onStarted = [&](TestState& self) {
        editor = self.push("editor");
        self.finishInEnded = true;
        self.onStarted = nullptr;
    };
    frame();
    EXPECT_FALSE(journal.alive["game"]);
    EXPECT_TRUE(journal.alive["menu"]);
    EXPECT_EQ(delegator->getStateStack(), (std::vector<OgreListener*>{first, editor}));
    // Going back from the editor makes the menu current again.
    editor->finishInStarted = true;
    keyboard.press(OIS::KC_P);
    frame();
    EXPECT_TRUE(journal.has("menu key 25"));
    EXPECT_EQ(delegator->getStateStack(), (std::vector<OgreListener*>{first}));
}

TEST_F(StateDelegatorTest, EmptyStackEndsTheLoopAndStopsCapturing) {
    first->finishInStarted = true;
    keyboard.press(OIS::KC_ESCAPE);
    auto result = frame();
    EXPECT_FALSE(result.first);
    EXPECT_FALSE(result.second);
    EXPECT_FALSE(journal.alive["menu"]);
    const int captures = keyboard.captures;

    EXPECT_FALSE(delegator->frameStarted(event));
    EXPECT_FALSE(delegator->frameEnded(event));
    EXPECT_EQ(keyboard.captures, captures);
    EXPECT_EQ(mouse.captures, captures);

    // Late input callbacks are swallowed and answered with true.
    OIS::KeyEvent key(&keyboard, OIS::KC_A, 0);
    OIS::MouseEvent mouseEvent(&mouse, mouse.getMouseState());
    OIS::JoyStickEvent joy(&joystick, joystick.getJoyStickState());
    EXPECT_TRUE(delegator->keyPressed(key));
    EXPECT_TRUE(delegator->keyReleased(key));
    EXPECT_TRUE(delegator->mouseMoved(mouseEvent));
    EXPECT_TRUE(delegator->mousePressed(mouseEvent, OIS::MB_Left));
    EXPECT_TRUE(delegator->mouseReleased(mouseEvent, OIS::MB_Left));
    EXPECT_TRUE(delegator->buttonPressed(joy, 0));
    EXPECT_TRUE(delegator->buttonReleased(joy, 0));
    EXPECT_TRUE(delegator->axisMoved(joy, 0));
}

TEST_F(StateDelegatorTest, ForwardedResultsComeBackUnchangedButSliderAndPovAreNotForwarded) {
    frame();
    journal.events.clear();
    first->keyResult = false;
    OIS::KeyEvent key(&keyboard, OIS::KC_B, 0);
    OIS::JoyStickEvent joy(&joystick, joystick.getJoyStickState());
    EXPECT_FALSE(delegator->keyPressed(key));
    EXPECT_FALSE(delegator->keyReleased(key));
    EXPECT_FALSE(delegator->buttonPressed(joy, 3));
    EXPECT_FALSE(delegator->axisMoved(joy, 1));
    EXPECT_TRUE(delegator->sliderMoved(joy, 0));
    EXPECT_TRUE(delegator->povMoved(joy, 0));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"menu key 48", "menu keyup 48",
                                                        "menu button 3", "menu axis 1"}));
    EXPECT_FALSE(journal.has("menu slider"));
    EXPECT_FALSE(journal.has("menu pov"));
}

TEST_F(StateDelegatorTest, EachStateThatComesOnTopIsNamedInTheLogOnce) {
    ScreenLog log;
    CreditsState* credits = nullptr;
    first->onStarted = [&](TestState& self) {
        if (credits) return;
        credits = new CreditsState("credits", journal, self.context);
        self.context.stateStack->push_back(credits);
    };
    frame();  // the menu is on top and opens the credits
    frame();  // the credits are on top
    frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"TestState", "CreditsState"}));

    // The credits end: the menu is named again when it is back on top, and
    // a new screen of the same kind is named although the last one was too.
    credits->finishInStarted = true;
    frame();
    frame();
    CreditsState* again = nullptr;
    first->onStarted = [&](TestState& self) {
        if (again) return;
        again = new CreditsState("credits again", journal, self.context);
        self.context.stateStack->push_back(again);
    };
    frame();
    frame();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"TestState", "CreditsState", "TestState", "CreditsState"}));
}

// A screen that held much memory in small pieces, as a level does.
class HeavyState : public TestState {
public:
    HeavyState(const std::string& name, Journal& journal, StateContext& context)
        : TestState(name, journal, context), pieces(bwtest::heapPieces(40000, 1000)) {}
    std::vector<std::unique_ptr<char[]>> pieces;
};

TEST_F(StateDelegatorTest, AClosedScreensMemoryIsGivenBackToTheSystem) {
    if (bwtest::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps its pages";
    ScreenLog log;
    HeavyState* level = nullptr;
    first->onStarted = [&](TestState& self) {
        if (level) return;
        level = new HeavyState("level", journal, self.context);
        self.context.stateStack->push_back(level);
    };
    frame();
    // Something allocated after the level, still in use, keeps the freed
    // pieces from lying at the top of the heap, where they would go anyway.
    std::unique_ptr<char[]> later(new char[1000]);
    std::memset(later.get(), 2, 1000);
    frame();
    level->finishInStarted = true;
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_FALSE(journal.alive["level"]);

    long given = 0;
    for (const std::string& line : log.all) {
        std::sscanf(line.c_str(), "Brindlewick: gave %ld KiB of freed memory back", &given);
    }
    EXPECT_GT(given, 30 * 1024) << "the level's 39 MiB stayed with the game";
    EXPECT_EQ(later[999], 2);
}

TEST(StateDelegatorWithoutJoystick, RunsWithNoJoystickAndLeavesStatesToTheOwnerAtTheEnd) {
    FakeKeyboard keyboard;
    FakeMouse mouse;
    Journal journal;
    TestState* menu = nullptr;
    auto delegator = std::make_unique<StateDelegatorListener>(
        &keyboard, &mouse, nullptr, nullptr, nullptr, nullptr, nullptr, GameOptions(),
        [&](StateContext& context) { return menu = new TestState("menu", journal, context); });
    Ogre::FrameEvent event{0.0f, 0.02f};
    EXPECT_TRUE(delegator->frameStarted(event));
    EXPECT_TRUE(delegator->frameEnded(event));
    delegator.reset();
    // Destroying the delegator leaves its states alone and unhooks the devices.
    EXPECT_TRUE(journal.alive["menu"]);
    EXPECT_EQ(keyboard.getEventCallback(), nullptr);
    EXPECT_EQ(mouse.getEventCallback(), nullptr);
    delete menu;
}

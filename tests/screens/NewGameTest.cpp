/*
 * Checks the new-game screen opened above a main menu. The fixture's first-state factory pushes a
 * MainMenu onto the stack itself and returns a NewGame. That NewGame's start function records each
 * name it is given and either returns a FakeInGame or throws when failure is set. Tests set or
 * type a name, click Continue or Cancel or press Escape, then check the recorded names, the stack,
 * the root sheet and any refusal. FakeInGame counts its live instances, and TearDown checks that
 * none outlive the deleted states.
 */
#include <CEGUI/CEGUI.h>

#include <stdexcept>

#include "ScreenTest.h"
#include "screens/MainMenu.h"
#include "screens/NewGame.h"

namespace bwtest {
namespace {

// The main menu with the new-game screen open above it, whose Continue
// starts a fake game (or fails, when told to).
class NewGameTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // alive is static and shared by every test, so it is zeroed here and TearDown's check
        // counts only this test's games.
        FakeInGame::alive = 0;
        start([this](StateContext& context) {
            // Pushed before NewGame is returned, so the menu lies below it and the stack holds the
            // menu and then the new-game screen after the first frame.
            context.stateStack->push_back(new MainMenu(context));
            return new NewGame(context, [this](StateContext&, const std::string& name) {
                startedNames.push_back(name);
                // The name is recorded before the throw, so a failed start still shows in
                // startedNames while no FakeInGame is made.
                if (!failure.empty()) throw std::runtime_error(failure);
                return new FakeInGame(name);
            });
        });
        ASSERT_TRUE(frame());
        ASSERT_EQ(2u, stack().size());
        ASSERT_EQ("NewGame/Sheet", root()->getName());
    }

    void TearDown() override {
        // ScreenTest::TearDown first deletes every state still on the stack, and only then can a
        // leftover game show in alive.
        ScreenTest::TearDown();
        EXPECT_EQ(0, FakeInGame::alive);
    }

    void enterName(const std::string& name) {
        // Sets the text directly, converted by GuiScreen::guiText, so names that no key press
        // could type can still be entered.
        find("NewGame/TextBox")->setText(GuiScreen::guiText(name));
    }

    std::vector<std::string> startedNames;
    std::string failure;
};

TEST_F(NewGameTest, ShowsTheNameBoxWithPlayerAndTheTexts) {
    EXPECT_EQ("Player", find("NewGame/TextBox")->getText());
    EXPECT_EQ("TaharezLook/Editbox", find("NewGame/TextBox")->getType());
    EXPECT_EQ("Please enter a player name:", find("NewGame/StaticText")->getText());
    EXPECT_EQ(
        "If the name you have entered has already been used\n"
        "         the previous time will be overwritten.",
        find("NewGame/WarningText")->getText());
    EXPECT_EQ("MainMenu/Title", find("NewGame/Title")->getProperty("Image"));
    EXPECT_EQ("NewGame/ContinueButton", find("NewGame/ContinueButton")->getProperty("HoverImage"));
    EXPECT_EQ("NewGame/CancelButton", find("NewGame/CancelButton")->getProperty("PushedImage"));
    EXPECT_FALSE(find("NewGame/RefusalText")->isVisible());
}

TEST_F(NewGameTest, ContinueReplacesTheScreenByTheGameForTheTypedName) {
    clickOn("NewGame/TextBox");
    // Replace "Player" by a typed name: the caret is somewhere in the word.
    pressKey(OIS::KC_END);
    for (int i = 0; i < 6; ++i) pressKey(OIS::KC_BACK);
    typeText("Alice");
    // The new-game screen leaves the stack at frameEnded, so the frame is opened before Continue
    // to let the stack be checked in between.
    frameStarted();
    clickOn("NewGame/ContinueButton");
    ASSERT_EQ(std::vector<std::string>{"Alice"}, startedNames);
    // The menu, the new-game screen and the started game.
    ASSERT_EQ(3u, stack().size());
    ASSERT_NE(nullptr, top<FakeInGame>());
    EXPECT_EQ("Alice", top<FakeInGame>()->playerName);
    // The game's cursor is its own business: the screen dropped the menu's.
    EXPECT_EQ(nullptr, gui->context().getMouseCursor().getDefaultImage());
    // The new-game screen is gone at the end of the frame; the menu stays below.
    frameEnded();
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, dynamic_cast<MainMenu*>(stack().front()));
    EXPECT_NE(nullptr, top<FakeInGame>());
    EXPECT_EQ(1, FakeInGame::alive);
}

TEST_F(NewGameTest, RefusesNamesThatCannotNameASaveFileAndStays) {
    const std::string refused[] = {"",          ".",           "..",
                                   "a/b",       "../Saves",    "back\\slash",
                                   "tab\there", "line\nbreak", std::string(300, 'x')};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        enterName(name);
        clickOn("NewGame/ContinueButton");
        EXPECT_TRUE(startedNames.empty());
        NewGame* screen = top<NewGame>();
        ASSERT_NE(nullptr, screen);
        EXPECT_FALSE(screen->getShownRefusal().empty());
        EXPECT_TRUE(find("NewGame/RefusalText")->isEffectiveVisible());
        // A refused name keeps the screen: after a frame both states and the new-game sheet are
        // still in place.
        ASSERT_TRUE(frame());
        EXPECT_EQ(2u, stack().size());
        EXPECT_EQ("NewGame/Sheet", root()->getName());
    }
    // A good name afterwards starts the game.
    enterName("Bob");
    clickOn("NewGame/ContinueButton");
    EXPECT_EQ(std::vector<std::string>{"Bob"}, startedNames);
}

TEST_F(NewGameTest, AcceptsNamesWithBlanksAccentsAndDots) {
    // The literal is split because a hex escape takes every hex digit that follows it, and the "a"
    // would otherwise join the escape.
    enterName(
        "Anna Mar\xC3\xAD"
        "a .v2");
    clickOn("NewGame/ContinueButton");
    ASSERT_EQ(1u, startedNames.size());
    EXPECT_EQ(
        "Anna Mar\xC3\xAD"
        "a .v2",
        startedNames[0]);
}

TEST_F(NewGameTest, CancelReturnsToTheMainMenu) {
    clickOn("NewGame/CancelButton");
    EXPECT_TRUE(startedNames.empty());
    ASSERT_TRUE(frame());
    ASSERT_EQ(1u, stack().size());
    ASSERT_TRUE(frame());
    EXPECT_EQ("MainMenu/Sheet", root()->getName());
}

TEST_F(NewGameTest, QuitKeyReturnsToTheMainMenu) {
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    EXPECT_TRUE(frameEnded());
    ASSERT_EQ(1u, stack().size());
    EXPECT_NE(nullptr, top<MainMenu>());
}

TEST_F(NewGameTest, AGameThatCannotStartBringsThePlayerBackToTheMenuWithTheReason) {
    failure = "The level \"TutorialLevel.level\" could not be read.";
    enterName("Carol");
    clickOn("NewGame/ContinueButton");
    ASSERT_EQ(1u, startedNames.size());
    EXPECT_EQ(0, FakeInGame::alive);
    // This frame removes the new-game screen, and its result is not checked; the next frame lets
    // the menu take the reason and show it.
    frame();
    ASSERT_EQ(1u, stack().size());
    ASSERT_TRUE(frame());
    MainMenu* menu = top<MainMenu>();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ("MainMenu/Sheet", root()->getName());
    EXPECT_TRUE(menu->isMessageShown());
    EXPECT_EQ(failure, find("MainMenu/MessageText")->getText());
}

}  // namespace
}  // namespace bwtest

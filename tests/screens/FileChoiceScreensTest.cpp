// The continue-game, load-game, load-level and level-editor load screens over
// the headless GUI: what they list, what Continue, a double-click, Cancel and
// Escape do, and how they cope with files that cannot be used.
#include <CEGUI/CEGUI.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "ScreenTest.h"
#include "model/Game.h"
#include "platform/UserDataFolder.h"
#include "screens/ContinueGame.h"
#include "screens/LevelEditorLoadScreen.h"
#include "screens/LoadGame.h"
#include "screens/LoadLevel.h"
#include "screens/MainMenu.h"
#include "support/TestFiles.h"

namespace bwtest {
namespace {

namespace fs = std::filesystem;

// A stand-in for the in-game state that keeps the record it was given.
class RecordedGame : public OgreListener {
public:
    // The alive count goes up and down with construction and destruction. The fixture's TearDown
    // expects it to be back at zero.
    explicit RecordedGame(const Game& game) : game(game) { ++alive; }
    ~RecordedGame() override { --alive; }
    Game game;
    static int alive;
};
int RecordedGame::alive = 0;

class FileChoiceScreensTest : public ScreenTest {
protected:
    // The counter is reset, and both folders are emptied and made again. Each test then sees only
    // the files it writes itself.
    void SetUp() override {
        ScreenTest::SetUp();
        RecordedGame::alive = 0;
        fs::remove_all(getSavesFolder());
        fs::remove_all(getLevelsFolder());
        fs::create_directories(getSavesFolder());
        fs::create_directories(getLevelsFolder());
    }

    void TearDown() override {
        ScreenTest::TearDown();
        // The count is checked only after ScreenTest::TearDown has run.
        EXPECT_EQ(0, RecordedGame::alive);
    }

    // What the screens' Continue starts: a recorded game, or a failure.
    InGameStarter starter() {
        // If failure is set, the factory throws it as a runtime_error, and the failure tests
        // expect that text on the menu. Otherwise it keeps a copy of the game in started and
        // returns a new RecordedGame.
        return [this](StateContext&, const Game& game) -> OgreListener* {
            if (!failure.empty()) throw std::runtime_error(failure);
            started.push_back(game);
            return new RecordedGame(game);
        };
    }

    // The main menu with the screen the factory makes on top of it.
    void open(const std::function<OgreListener*(StateContext&)>& screen) {
        // The factory's screen goes above a main menu. After the first frame the stack must hold
        // exactly those two states.
        start([screen](StateContext& context) {
            context.stateStack->push_back(new MainMenu(context));
            return screen(context);
        });
        ASSERT_TRUE(frame());
        ASSERT_EQ(2u, stack().size());
    }
    void openContinueGame() {
        open([this](StateContext& c) { return new ContinueGame(c, starter()); });
    }
    void openLoadGame() {
        open([this](StateContext& c) { return new LoadGame(c, starter()); });
    }
    void openLoadLevel(const Game& game) {
        // The game is captured by value, so the factory keeps its own copy after the caller's game
        // is gone.
        open([this, game](StateContext& c) { return new LoadLevel(game, c, starter()); });
    }

    // Returns null if the top state is not a FileChoiceScreen, for example once a RecordedGame has
    // replaced it.
    FileChoiceScreen* screen() { return dynamic_cast<FileChoiceScreen*>(stack().back()); }

    CEGUI::Listbox* list(const std::string& screenName) {
        // Every such screen names its list "<screen>/ListGameBox"; the cast gives null if that
        // window is missing or is not a Listbox.
        return dynamic_cast<CEGUI::Listbox*>(find(screenName + "/ListGameBox"));
    }

    std::vector<std::string> itemTexts(const std::string& screenName) {
        std::vector<std::string> texts;
        CEGUI::Listbox* box = list(screenName);
        // A missing list gives an empty vector rather than a failure. Tests that compare with an
        // expected list still fail in that case.
        if (!box) return texts;
        for (std::size_t i = 0; i < box->getItemCount(); ++i) {
            texts.push_back(box->getListboxItemFromIndex(i)->getText().c_str());
        }
        return texts;
    }

    // Clicks (twice for a double-click) on the list's item with that text.
    void clickItem(const std::string& screenName, const std::string& text, int clicks = 1) {
        CEGUI::Listbox* box = list(screenName);
        ASSERT_NE(nullptr, box);
        const CEGUI::Rectf area = box->getUnclippedOuterRect().get();
        for (float y = area.top(); y < area.bottom(); y += 2) {
            const CEGUI::Vector2f point(area.left() + area.getWidth() / 3, y);
            const CEGUI::ListboxItem* item = box->getItemAtPoint(point);
            if (!item || item->getText() != text.c_str()) continue;
            for (int i = 0; i < clicks; ++i) clickAt(point);
            return;
        }
        FAIL() << "no item '" << text << "' on the list";
    }

    // A click as the player makes it: the input arrives between the start
    // and the end of a frame, so a screen that hands over is gone after it.
    void clickInFrame(const std::string& windowName) {
        frameStarted();
        clickOn(windowName);
        frameEnded();
    }

    // OIS mouse events carry relative motion, so the move is the target minus the cursor's current
    // position, rounded to whole pixels.
    void clickAt(const CEGUI::Vector2f& target) {
        const CEGUI::Vector2f from = gui->context().getMouseCursor().getPosition();
        OIS::MouseState state;
        state.X.rel = static_cast<int>(std::lround(target.d_x - from.d_x));
        state.Y.rel = static_cast<int>(std::lround(target.d_y - from.d_y));
        delegator->mouseMoved(OIS::MouseEvent(nullptr, state));
        // Press and release carry no motion, so both land on the target.
        state.X.rel = state.Y.rel = 0;
        delegator->mousePressed(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
        delegator->mouseReleased(OIS::MouseEvent(nullptr, state), OIS::MB_Left);
    }

    static void saveGame(const std::string& player, const std::string& level) {
        // The level comes first and the player second in the Game constructor.
        Game(level, player).save();
    }
    static void addLevelFile(const std::string& name) {
        writeFile(getLevelsFolder() + name, "a level");
    }

    // The stack must already be down to the menu alone. One more frame lets the menu put up its
    // own sheet before it is checked.
    void expectBackOnTheMenu() {
        ASSERT_EQ(1u, stack().size());
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<MainMenu>());
        EXPECT_EQ("MainMenu/Sheet", root()->getName());
    }

    // A copy of each game the starter was asked to begin, in order.
    std::vector<Game> started;
    // When this is not empty, each factory throws it instead of starting anything.
    std::string failure;
};

// Only names ending in ".sav", matched case by case, are listed. So "E.SAV", "f.Sav" and
// "d.sav.bak" are dropped, and so is the folder "x.sav". The ending is cut off and the names are
// sorted without regard to case, so "Alice" comes before "alice2" and "Zed" comes last.
TEST_F(FileChoiceScreensTest, SavesListOnlyFilesEndingInExactlySavSortedIgnoringCase) {
    for (const char* name : {"bob.sav", "Alice.sav", "carol.sav", "alice2.sav", "Zed.sav",
                             "d.sav.bak", "E.SAV", "f.Sav", "notes.txt", "g.level"}) {
        writeFile(getSavesFolder() + name, "x");
    }
    fs::create_directories(getSavesFolder() + "x.sav");

    openContinueGame();
    const std::vector<std::string> saves = {"Alice", "alice2", "bob", "carol", "Zed"};
    EXPECT_EQ(saves, screen()->getListedNames());
    EXPECT_EQ(saves, itemTexts("ContinueGame"));
    EXPECT_EQ("Please select a save game to continue from:",
              find("ContinueGame/PromptText")->getText());
    CEGUI::Listbox* box = list("ContinueGame");
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->isAlwaysOnTop());
    EXPECT_FALSE(box->isMultiselectEnabled());
    EXPECT_FALSE(box->isHorzScrollbarAlwaysShown());
    EXPECT_EQ(nullptr, box->getFirstSelectedItem());
}

TEST_F(FileChoiceScreensTest, LevelsListOnlyFilesEndingInExactlyLevel) {
    for (const char* name : {"level2.level", "Level10.level", "a.LEVEL", "b.level.old", "c.sav"}) {
        writeFile(getLevelsFolder() + name, "x");
    }
    fs::create_directories(getLevelsFolder() + "folder.level");
    openLoadLevel(Game("TutorialLevel.level", "Dana"));
    // Ignoring case, "level10" comes before "level2" because '1' sorts before '2'. Only the exact
    // ".level" ending counts, and only for files.
    EXPECT_EQ((std::vector<std::string>{"Level10", "level2"}), itemTexts("LoadLevel"));
    EXPECT_EQ("Please select a level to play:", find("LoadLevel/PromptText")->getText());
}

// Saves folder removed: the list is empty, and Continue starts nothing and keeps the screen up.
TEST_F(FileChoiceScreensTest, AMissingFolderGivesAnEmptyListWhereContinueDoesNothing) {
    fs::remove_all(getSavesFolder());
    openContinueGame();
    EXPECT_TRUE(itemTexts("ContinueGame").empty());
    clickOn("ContinueGame/ContinueButton");
    ASSERT_TRUE(frame());
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(2u, stack().size());
    EXPECT_EQ("ContinueGame/Sheet", root()->getName());
    // Escape, the key bound to Quit, goes back; so does Cancel (below).
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    frameEnded();
    expectBackOnTheMenu();
    // The listing must not create the folder it reads.
    EXPECT_FALSE(fs::exists(getSavesFolder())) << "the screen made the folder it lists";
}

// With nothing chosen, Continue leaves started empty and the screen on top. Cancel then returns to
// the menu.
TEST_F(FileChoiceScreensTest, ContinueWithoutASelectionDoesNothingAndCancelGoesBack) {
    saveGame("Alice", "TowerLevel.level");
    addLevelFile("TowerLevel.level");
    openLoadGame();
    ASSERT_EQ(std::vector<std::string>{"Alice"}, itemTexts("LoadGame"));
    clickOn("LoadGame/ContinueButton");
    ASSERT_TRUE(frame());
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, top<LoadGame>());
    clickOn("LoadGame/CancelButton");
    ASSERT_TRUE(frame());
    expectBackOnTheMenu();
}

// The clicked save starts at the level stored in it. The game starts during the click, before any
// frame ends.
TEST_F(FileChoiceScreensTest, ContinueGoesOnWithTheClickedSaveAtItsLevel) {
    saveGame("Alice", "TowerLevel.level");
    saveGame("Bob", "CavernsLevel.level");
    addLevelFile("TowerLevel.level");
    openContinueGame();
    clickItem("ContinueGame", "Alice");
    EXPECT_EQ("Alice", screen()->getSelectedName());
    clickOn("ContinueGame/ContinueButton");
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ("Alice", started[0].getPlayerName());
    EXPECT_EQ("TowerLevel.level", started[0].getCurrentLevelFilename());
    // The game's cursor is its own business: the screen dropped the menu's.
    EXPECT_EQ(nullptr, gui->context().getMouseCursor().getDefaultImage());
    // Only at the end of the frame does the game replace the screen, leaving the menu and the game
    // on the stack.
    frameEnded();
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, dynamic_cast<MainMenu*>(stack().front()));
    EXPECT_NE(nullptr, top<RecordedGame>());
}

TEST_F(FileChoiceScreensTest, ADoubleClickOnAnItemContinuesAndOnEmptySpaceDoesNothing) {
    saveGame("Alice", "TowerLevel.level");
    addLevelFile("TowerLevel.level");
    openContinueGame();
    // Below the only item the list is empty.
    CEGUI::Listbox* box = list("ContinueGame");
    const CEGUI::Rectf area = box->getUnclippedOuterRect().get();
    // With one item, a point 20 pixels above the list's bottom has no item; the assert below
    // confirms that before it is used.
    const CEGUI::Vector2f empty(area.left() + area.getWidth() / 3, area.bottom() - 20);
    ASSERT_EQ(nullptr, box->getItemAtPoint(empty));
    clickAt(empty);
    clickAt(empty);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(2u, stack().size());

    frameStarted();
    // Two clicks on the same item make a double-click, which starts the game like Continue. Inside
    // the frame, the screen is replaced at frameEnded.
    clickItem("ContinueGame", "Alice", 2);
    frameEnded();
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ("Alice", started[0].getPlayerName());
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, top<RecordedGame>());
}

TEST_F(FileChoiceScreensTest, TheSelectedItemIsMarkedByABrightBarWithDarkText) {
    saveGame("Alice", "TowerLevel.level");
    saveGame("Bob", "TowerLevel.level");
    openContinueGame();
    clickItem("ContinueGame", "Bob");
    CEGUI::Listbox* box = list("ContinueGame");
    // The cast treats the list's items as text items, which is what their colours are read from.
    auto* alice = static_cast<CEGUI::ListboxTextItem*>(box->getListboxItemFromIndex(0));
    auto* bob = static_cast<CEGUI::ListboxTextItem*>(box->getListboxItemFromIndex(1));
    ASSERT_TRUE(bob->isSelected());
    ASSERT_FALSE(alice->isSelected());
    ASSERT_NE(nullptr, bob->getSelectionBrushImage());
    // A bar the eye finds: nearly opaque, and far lighter than the text on it.
    const CEGUI::Colour bar = bob->getSelectionColours().d_top_left;
    const CEGUI::Colour selectedText = bob->getTextColours().d_top_left;
    const CEGUI::Colour otherText = alice->getTextColours().d_top_left;
    // The bar's alpha must be at least 0.8. Its luminance must be more than 0.5 above the chosen
    // text's, and the other items' text must also be more than 0.5 above it.
    EXPECT_GE(bar.getAlpha(), 0.8f);
    EXPECT_GT(bar.getLumination() - selectedText.getLumination(), 0.5f);
    EXPECT_GT(otherText.getLumination() - selectedText.getLumination(), 0.5f);
    // Choosing another moves the mark.
    clickItem("ContinueGame", "Alice");
    // The chosen item's text colour moves to Alice and Bob goes back to the plain colour, compared
    // as ARGB values.
    EXPECT_EQ(selectedText.getARGB(), alice->getTextColours().d_top_left.getARGB());
    EXPECT_EQ(otherText.getARGB(), bob->getTextColours().d_top_left.getARGB());
}

// The player comes from the game handed to the screen, and the level from the clicked item with
// ".level" put back.
TEST_F(FileChoiceScreensTest, LoadLevelPlaysTheChosenLevelInTheGivenSavedGame) {
    addLevelFile("level2.level");
    addLevelFile("level20.level");
    Game game("TutorialLevel.level", "Dana");
    openLoadLevel(game);
    clickItem("LoadLevel", "level2");
    clickInFrame("LoadLevel/ContinueButton");
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ("level2.level", started[0].getCurrentLevelFilename());
    EXPECT_EQ("Dana", started[0].getPlayerName());
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, top<RecordedGame>());
}

// Continue on a save does not start it. A level screen for that player takes this screen's place,
// and its Cancel returns to the menu, not to Load Game.
TEST_F(FileChoiceScreensTest, LoadGameIsReplacedByLoadLevelWhoseCancelReturnsToTheMenu) {
    saveGame("Erin", "TowerLevel.level");
    addLevelFile("CavernsLevel.level");
    openLoadGame();
    clickItem("LoadGame", "Erin");
    clickInFrame("LoadGame/ContinueButton");
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(2u, stack().size());
    ASSERT_TRUE(frame());
    LoadLevel* levels = top<LoadLevel>();
    ASSERT_NE(nullptr, levels);
    EXPECT_EQ("Erin", levels->getGame().getPlayerName());
    EXPECT_EQ("LoadLevel/Sheet", root()->getName());
    EXPECT_EQ(std::vector<std::string>{"CavernsLevel"}, itemTexts("LoadLevel"));
    clickOn("LoadLevel/CancelButton");
    ASSERT_TRUE(frame());
    expectBackOnTheMenu();
}

TEST_F(FileChoiceScreensTest, ASaveThatCannotBeReadKeepsTheScreenWithOneLineAndTheFile) {
    saveGame("Newer", "TowerLevel.level");
    addLevelFile("TowerLevel.level");
    // A save of a later version of the game: its record's class version is higher.
    const std::string newerPath = getSavesFolder() + "Newer.sav";
    std::string newer = readFile(newerPath);
    // The version is looked for only after "<Game", so the header's own version attribute is left
    // alone. Eleven characters is the length of version="0".
    const std::size_t version = newer.find("version=\"0\"", newer.find("<Game"));
    ASSERT_NE(std::string::npos, version) << newer;
    newer.replace(version, 11, "version=\"7\"");
    writeFile(newerPath, newer);
    // The damaged file is XML cut off inside the Game element.
    const std::string damaged = "<?xml version=\"1.0\"?>\n<boost_serialization>\n<Game>garbage";
    writeFile(getSavesFolder() + "Damaged.sav", damaged);

    // The same checks run on both screens. The base TearDown at the end of each pass clears the
    // stack, so the second pass opens on a new one.
    for (bool loadGame : {false, true}) {
        SCOPED_TRACE(loadGame ? "LoadGame" : "ContinueGame");
        const std::string name = loadGame ? "LoadGame" : "ContinueGame";
        if (loadGame) {
            openLoadGame();
        } else {
            openContinueGame();
        }
        for (const char* save : {"Damaged", "Newer"}) {
            clickItem(name, save);
            clickOn(name + "/ContinueButton");
            ASSERT_TRUE(frame());
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(2u, stack().size());
            EXPECT_EQ(name + "/Sheet", root()->getName());
            // The save is named without ".sav", inside double quotes.
            const std::string line = "The saved game \"" + std::string(save) + "\" cannot be read.";
            EXPECT_EQ(line, screen()->getShownProblem());
            CEGUI::Window* problem = find(name + "/ProblemText");
            ASSERT_NE(nullptr, problem);
            EXPECT_TRUE(problem->isEffectiveVisible());
            EXPECT_EQ(line, problem->getText());
        }
        // A save that cannot be read is left on disk unchanged.
        EXPECT_EQ(damaged, readFile(getSavesFolder() + "Damaged.sav"));
        EXPECT_EQ(newer, readFile(newerPath));
        // Choosing another item clears the line.
        clickItem(name, "Damaged");
        EXPECT_EQ("", screen()->getShownProblem());
        EXPECT_FALSE(find(name + "/ProblemText")->isVisible());
        ScreenTest::TearDown();
    }
}

// A save whose level file is missing goes back to the menu. The message names the level and the
// player in double quotes, and the save file stays.
TEST_F(FileChoiceScreensTest, ASaveWhoseLevelIsGoneReturnsToTheMenuWithAMessage) {
    saveGame("Fay", "Gone.level");
    openContinueGame();
    clickItem("ContinueGame", "Fay");
    clickOn("ContinueGame/ContinueButton");
    EXPECT_TRUE(started.empty());
    ASSERT_TRUE(frame());
    expectBackOnTheMenu();
    EXPECT_TRUE(top<MainMenu>()->isMessageShown());
    const std::string message = find("MainMenu/MessageText")->getText().c_str();
    EXPECT_NE(std::string::npos, message.find("\"Gone.level\"")) << message;
    EXPECT_NE(std::string::npos, message.find("\"Fay\"")) << message;
    EXPECT_TRUE(fs::exists(getSavesFolder() + "Fay.sav"));
}

// When the starter throws, the menu's message is exactly the exception's text.
TEST_F(FileChoiceScreensTest, AGameThatCannotStartReturnsToTheMenuWithTheReason) {
    addLevelFile("Broken.level");
    openLoadLevel(Game("TutorialLevel.level", "Gus"));
    failure = "Could not read 'Broken.level': it holds no level";
    clickItem("LoadLevel", "Broken");
    clickOn("LoadLevel/ContinueButton");
    ASSERT_TRUE(frame());
    expectBackOnTheMenu();
    EXPECT_EQ(failure, find("MainMenu/MessageText")->getText());
}

// The save is removed after it was chosen, so Continue finds it missing. It says so and reads the
// list again, leaving only Ida.
TEST_F(FileChoiceScreensTest, ASaveThatVanishedIsSaidToBeGoneAndTheListIsReadAgain) {
    saveGame("Hal", "TowerLevel.level");
    saveGame("Ida", "TowerLevel.level");
    openContinueGame();
    clickItem("ContinueGame", "Hal");
    fs::remove(getSavesFolder() + "Hal.sav");
    clickOn("ContinueGame/ContinueButton");
    ASSERT_TRUE(frame());
    EXPECT_TRUE(started.empty());
    EXPECT_EQ("The saved game \"Hal\" is no longer there.", screen()->getShownProblem());
    EXPECT_EQ(std::vector<std::string>{"Ida"}, itemTexts("ContinueGame"));
}

// Every screen of the menu draws its texts and titles straight onto the
// picture behind them.
void expectNoTextBoxes(CEGUI::Window* sheet) {
    // Only the sheet's direct children are checked. Static images must have no background, and
    // static texts neither background nor frame. At least one static text must be there, so a
    // sheet with no texts fails.
    ASSERT_NE(nullptr, sheet);
    int texts = 0;
    for (std::size_t i = 0; i < sheet->getChildCount(); ++i) {
        CEGUI::Window* child = sheet->getChildAtIdx(i);
        if (child->getType() == "TaharezLook/StaticImage") {
            EXPECT_EQ("false", child->getProperty("BackgroundEnabled")) << child->getName();
        }
        if (child->getType() != "TaharezLook/StaticText") continue;
        ++texts;
        EXPECT_EQ("false", child->getProperty("BackgroundEnabled")) << child->getName();
        EXPECT_EQ("false", child->getProperty("FrameEnabled")) << child->getName();
    }
    EXPECT_GT(texts, 0) << sheet->getName();
}

TEST_F(FileChoiceScreensTest, EachScreenCanBeOpenedLeftAndOpenedAgain) {
    saveGame("Jo", "TowerLevel.level");
    addLevelFile("TowerLevel.level");
    start([](StateContext& context) { return new MainMenu(context); });
    ASSERT_TRUE(frame());
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    // Three rounds show that each screen can be reopened after being left. In each round its
    // images are defined while it is open and undefined after it closes.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Continue, then Cancel.
        clickOn("MainMenu/ContinueButton");
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<ContinueGame>());
        EXPECT_EQ(std::vector<std::string>{"Jo"}, itemTexts("ContinueGame"));
        expectNoTextBoxes(root());
        EXPECT_TRUE(images.isDefined("ContinueGame/MainBackground"));
        clickOn("ContinueGame/CancelButton");
        ASSERT_TRUE(frame());
        expectBackOnTheMenu();
        EXPECT_FALSE(images.isDefined("ContinueGame/MainBackground"));
        EXPECT_FALSE(images.isDefined("ContinueGame/Title"));

        // Load Game, on to Load Level, then Escape.
        clickOn("MainMenu/LoadGameButton");
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<LoadGame>());
        clickItem("LoadGame", "Jo");
        // Load Game hands over to Load Level within the frame. The next frame shows the new sheet,
        // and by then Load Game's images are undefined.
        clickInFrame("LoadGame/ContinueButton");
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<LoadLevel>());
        EXPECT_FALSE(images.isDefined("LoadGame/ContinueButton"));
        EXPECT_EQ(std::vector<std::string>{"TowerLevel"}, itemTexts("LoadLevel"));
        expectNoTextBoxes(root());
        frameStarted();
        pressKey(OIS::KC_ESCAPE, 27);
        frameEnded();
        expectBackOnTheMenu();
        EXPECT_FALSE(images.isDefined("LoadLevel/CancelButton"));

        // Level Editor lists the levels to edit; Cancel goes back.
        clickOn("MainMenu/LevelEditorButton");
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<LevelEditorLoadScreen>());
        EXPECT_EQ("LevelEditorLoadScreen/Sheet", root()->getName());
        EXPECT_EQ(std::vector<std::string>{"TowerLevel"}, itemTexts("LevelEditorLoadScreen"));
        expectNoTextBoxes(root());
        clickOn("LevelEditorLoadScreen/CancelButton");
        ASSERT_TRUE(frame());
        expectBackOnTheMenu();
        EXPECT_FALSE(images.isDefined("LevelEditorLoadScreen/MainBackground"));
    }
    // The new-game screen's texts have no boxes either.
    clickOn("MainMenu/NewGameButton");
    ASSERT_TRUE(frame());
    EXPECT_EQ("NewGame/Sheet", root()->getName());
    expectNoTextBoxes(root());
}

// A stand-in for the level editor that keeps the path it was given.
class RecordedEditor : public OgreListener {
public:
    // Counts live editors like RecordedGame, and the subclass's TearDown expects none to be left.
    explicit RecordedEditor(const std::string& path) : path(path) { ++alive; }
    ~RecordedEditor() override { --alive; }
    std::string path;
    static int alive;
};
int RecordedEditor::alive = 0;

class LevelEditorLoadScreenTest : public FileChoiceScreensTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the folders are fresh and both counters are zero.
        FileChoiceScreensTest::SetUp();
        RecordedEditor::alive = 0;
    }
    void TearDown() override {
        FileChoiceScreensTest::TearDown();
        EXPECT_EQ(0, RecordedEditor::alive);
    }

    void openEditorScreen() {
        open([this](StateContext& c) {
            // The editor factory gets the full path of the chosen level. It throws failure when
            // that is set, and otherwise records the path and returns a RecordedEditor.
            return new LevelEditorLoadScreen(
                c, [this](StateContext&, const std::string& path) -> OgreListener* {
                    if (!failure.empty()) throw std::runtime_error(failure);
                    opened.push_back(path);
                    return new RecordedEditor(path);
                });
        });
    }

    // The editor replaced the screen: the menu below it, nothing between.
    void expectEditorOnTheMenu(const std::string& path) {
        // opened must hold just this path, which also shows the factory was called only once. A
        // frame then has to leave the menu with the editor on top.
        ASSERT_EQ(std::vector<std::string>{path}, opened);
        ASSERT_TRUE(frame());
        ASSERT_EQ(2u, stack().size());
        EXPECT_NE(nullptr, dynamic_cast<MainMenu*>(stack().front()));
        RecordedEditor* editor = top<RecordedEditor>();
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(path, editor->path);
    }

    std::vector<std::string> opened;
};

TEST_F(LevelEditorLoadScreenTest, ListsTheLevelsUnderATwoLinePromptWithTheListBelowIt) {
    for (const char* name : {"Tower.level", "caverns.level", "a.LEVEL", "b.level.old", "c.sav"}) {
        writeFile(getLevelsFolder() + name, "x");
    }
    fs::create_directories(getLevelsFolder() + "folder.level");
    openEditorScreen();
    // Sorted without regard to case, "caverns" comes before "Tower". The same ".level" rule as
    // Load Level drops the other names and the folder.
    EXPECT_EQ((std::vector<std::string>{"caverns", "Tower"}), itemTexts("LevelEditorLoadScreen"));
    CEGUI::Window* prompt = find("LevelEditorLoadScreen/PromptText");
    ASSERT_NE(nullptr, prompt);
    EXPECT_EQ(
        "Please select a level to edit, if no level is selected \n          then a new one will "
        "be created.",
        prompt->getText());
    // Two lines of prompt, and the list starts below them.
    EXPECT_FLOAT_EQ(0.08f, prompt->getSize().d_height.d_scale);
    CEGUI::Listbox* box = list("LevelEditorLoadScreen");
    ASSERT_NE(nullptr, box);
    EXPECT_FLOAT_EQ(0.56f, box->getPosition().d_y.d_scale);
    EXPECT_GE(box->getPosition().d_y.d_scale,
              prompt->getPosition().d_y.d_scale + prompt->getSize().d_height.d_scale);
    EXPECT_FALSE(box->isMultiselectEnabled());
    EXPECT_TRUE(box->isAlwaysOnTop());
    expectNoTextBoxes(root());
}

TEST_F(LevelEditorLoadScreenTest, ContinueWithNothingChosenOpensTheEditorOnANewLevel) {
    addLevelFile("Tower.level");
    openEditorScreen();
    clickInFrame("LevelEditorLoadScreen/ContinueButton");
    // With nothing chosen the factory gets an empty path, which opens the editor on a new level.
    expectEditorOnTheMenu("");
    // The menu's own screen is gone, and with it its pictures.
    EXPECT_FALSE(CEGUI::ImageManager::getSingleton().isDefined("LevelEditorLoadScreen/Title"));
}

TEST_F(LevelEditorLoadScreenTest, TheChosenLevelIsOpenedByContinueOrByADoubleClick) {
    addLevelFile("Tower.level");
    addLevelFile("Caverns.level");
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "Continue");
        opened.clear();
        openEditorScreen();
        if (doubleClick) {
            frameStarted();
            clickItem("LevelEditorLoadScreen", "Tower", 2);
            frameEnded();
        } else {
            clickItem("LevelEditorLoadScreen", "Tower");
            clickInFrame("LevelEditorLoadScreen/ContinueButton");
        }
        // The path given is the levels folder plus the file name with its ".level" ending.
        expectEditorOnTheMenu(getLevelsFolder() + "Tower.level");
        // Clearing the stack between passes lets the second pass open its own screen over a new
        // menu.
        ScreenTest::TearDown();
    }
}

TEST_F(LevelEditorLoadScreenTest, ADoubleClickOnEmptySpaceDoesNothingAndCancelOrEscapeGoBack) {
    addLevelFile("Tower.level");
    openEditorScreen();
    // A level chosen first: a click on empty space lets go of it.
    clickItem("LevelEditorLoadScreen", "Tower");
    CEGUI::Listbox* box = list("LevelEditorLoadScreen");
    const CEGUI::Rectf area = box->getUnclippedOuterRect().get();
    const CEGUI::Vector2f empty(area.left() + area.getWidth() / 3, area.bottom() - 20);
    ASSERT_EQ(nullptr, box->getItemAtPoint(empty));
    frameStarted();
    clickAt(empty);
    clickAt(empty);
    frameEnded();
    ASSERT_TRUE(frame());
    EXPECT_TRUE(opened.empty()) << "a double-click below the list opened a new level";
    ASSERT_EQ(2u, stack().size());
    EXPECT_NE(nullptr, top<LevelEditorLoadScreen>());

    clickOn("LevelEditorLoadScreen/CancelButton");
    ASSERT_TRUE(frame());
    expectBackOnTheMenu();

    // The stack is cleared so that Escape is tried on a newly opened screen.
    ScreenTest::TearDown();
    openEditorScreen();
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    frameEnded();
    expectBackOnTheMenu();
    EXPECT_TRUE(opened.empty());
}

TEST_F(LevelEditorLoadScreenTest, ALevelThatCannotBeOpenedKeepsTheScreenWithOneLine) {
    addLevelFile("Broken.level");
    addLevelFile("Gone.level");
    const std::string broken = readFile(getLevelsFolder() + "Broken.level");
    openEditorScreen();
    // The factory throws this for the next Continue. The screen stays up with its own line, and
    // the file is not touched.
    failure = "Could not read 'Broken.level': it holds no level";
    clickItem("LevelEditorLoadScreen", "Broken");
    clickInFrame("LevelEditorLoadScreen/ContinueButton");
    ASSERT_TRUE(frame());
    ASSERT_EQ(2u, stack().size());
    ASSERT_NE(nullptr, top<LevelEditorLoadScreen>());
    EXPECT_EQ("LevelEditorLoadScreen/Sheet", root()->getName());
    EXPECT_TRUE(root()->isVisible());
    EXPECT_EQ("The level \"Broken\" cannot be opened.", screen()->getShownProblem());
    EXPECT_TRUE(find("LevelEditorLoadScreen/ProblemText")->isEffectiveVisible());
    EXPECT_EQ(broken, readFile(getLevelsFolder() + "Broken.level"));

    // A file removed since the list was read: said so, and the list read again.
    failure.clear();
    clickItem("LevelEditorLoadScreen", "Gone");
    fs::remove(getLevelsFolder() + "Gone.level");
    // Gone was chosen and then removed before Continue. The screen says it is gone, reads the list
    // again and leaves only Broken.
    clickInFrame("LevelEditorLoadScreen/ContinueButton");
    ASSERT_TRUE(frame());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ("The level \"Gone\" is no longer there.", screen()->getShownProblem());
    EXPECT_EQ(std::vector<std::string>{"Broken"}, itemTexts("LevelEditorLoadScreen"));

    // Nor does a new level always start: the line says so, and the screen stays.
    failure = "no scene";
    clickInFrame("LevelEditorLoadScreen/ContinueButton");
    ASSERT_TRUE(frame());
    EXPECT_NE(nullptr, top<LevelEditorLoadScreen>());
    EXPECT_EQ("The level editor could not start.", screen()->getShownProblem());
}

}  // namespace
}  // namespace bwtest

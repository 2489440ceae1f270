// The level editor as a designer uses it: opening, creating, picking,
// dragging, panning, dialogs, saving, prototypes and leaving.
#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EditorTestSupport.h"
#include "editor/ChoiceWindow.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyDialog.h"
#include "elements/LaserBeam.h"
#include "gameplay/InGame.h"
#include "model/ArchiveFile.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/SharedPointerLoading.h"
#include "platform/UserDataFolder.h"
#include "screens/LevelEditorLoadScreen.h"
#include "support/NullGui.h"

namespace bwtest {
namespace {

// True only when the Null GUI has a window of that name and it is not disabled, so a name the GUI
// does not know reads as not enabled rather than failing.
bool enabled(const std::string& window) {
    CEGUI::Window* w = NullGui::instance().find(window);
    return w && !w->isDisabled();
}

// Catches what the game writes to its log.
class LogCatcher : public Ogre::LogListener {
public:
    // Hooks into the default log for the object's lifetime, so it must be made before the code
    // whose messages it should catch; the destructor unhooks it so the log never calls a destroyed
    // listener.
    LogCatcher() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogCatcher() override {
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
    }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                       const Ogre::String&, bool&) override {
        // Each message is appended with its own newline, so a test can search the text for a whole
        // message; the level, debug flag and log name are ignored.
        text += message + "\n";
    }
    std::string text;
};

// A new level starts as untitled.level with the element buttons off. They switch on in two steps:
// a chosen prototype enables Create, and the element Create selects enables Delete and both
// property buttons.
TEST_F(EditorTest, ANewLevelIsSavedAsUntitledWithTheButtonsEnabledAsTheyApply) {
    LevelEditor& editor = openEditor();
    EXPECT_EQ("untitled.level", editor.getLevel().getFilename());
    EXPECT_FALSE(enabled("LevelEditor/Create"));
    EXPECT_FALSE(enabled("LevelEditor/Delete"));
    EXPECT_FALSE(enabled("LevelEditor/Properties"));
    EXPECT_FALSE(enabled("LevelEditor/ControllerProperties"));
    EXPECT_TRUE(enabled("LevelEditor/LevelProperties"));
    EXPECT_TRUE(enabled("LevelEditor/SaveLevel"));

    editor.selectPrototype("Cube");
    EXPECT_TRUE(enabled("LevelEditor/Create"));
    clickWindow("LevelEditor/Create");
    ASSERT_TRUE(editor.getSelectedElement());
    EXPECT_TRUE(enabled("LevelEditor/Delete"));
    EXPECT_TRUE(enabled("LevelEditor/Properties"));
    EXPECT_TRUE(enabled("LevelEditor/ControllerProperties"));

    // Saving writes into the levels folder. The first element of a prototype keeps the prototype's
    // own name "Cube", and a successful save clears the unsaved-changes flag.
    clickWindow("LevelEditor/SaveLevel");
    EXPECT_TRUE(std::filesystem::is_regular_file(getLevelsFolder() + "untitled.level"));
    std::unique_ptr<Level> saved = Level::load(getLevelsFolder() + "untitled.level");
    EXPECT_TRUE(saved->hasElement("Cube"));
    EXPECT_FALSE(editor.hasUnsavedChanges());
}

// The saved "Cube" already holds the prototype's name, so the new ones start at 1: Cube1, then
// Cube2, three elements in all.
TEST_F(EditorTest, NewElementsOfAPrototypeAreNumberedWithOneCounterAndNeverReplaceOthers) {
    Level level;
    level.setFilename("Blocks.level");
    level.addElement(makeBlock("Cube", Ogre::Vector3(0, 0, 0)));
    saveLevel(level);
    LevelEditor& editor = openEditor("Blocks.level");
    editor.selectPrototype("Cube");
    ASSERT_TRUE(editor.createElement());
    ASSERT_TRUE(editor.createElement());
    EXPECT_TRUE(editor.getLevel().hasElement("Cube1"));
    EXPECT_TRUE(editor.getLevel().hasElement("Cube2"));
    EXPECT_EQ(3u, editor.getLevel().getElements().size());

    // "Cube3" is taken by hand: the next one skips it instead of replacing it.
    editor.getLevel().getElement("Cube2").setProperty("Name", "Cube3");
    // The counter stands at 3 after Cube2, but "Cube3" now exists, so the editor moves on to
    // Cube4; the count of 4 shows that nothing was overwritten.
    ASSERT_TRUE(editor.createElement());
    EXPECT_EQ(4u, editor.getLevel().getElements().size());
    EXPECT_TRUE(editor.getLevel().hasElement("Cube4"));
}

// The wall sits at z -20 behind the first beam at z 10, while the lone beam at x 60 has nothing
// behind it.
TEST_F(EditorTest, AClickOnALaserBeamSelectsTheElementBehindItOrNothing) {
    Level level;
    level.setFilename("Beam.level");
    level.addElement(makeBlock("Wall", Ogre::Vector3(0, 0, -20), "cube.mesh", 0.5f));
    saveLevel(level);
    LevelEditor& editor = openEditor("Beam.level");
    // A beam in front of the wall, and one in front of nothing.
    auto addBeam = [&](const std::string& name, const Ogre::Vector3& at) {
        // The beam is built here rather than loaded: a thin cube look is given a name, placed,
        // tied to the editor's scene and world, and marked built before it joins the level.
        ElementPtr beam(new LaserBeam(LaserBeam::Red, at, Ogre::Vector3::UNIT_X));
        IRepresentation& look = *beam->getRepresentation();
        look.setName(name);
        look.setModelName("cube.mesh");
        look.setScale(Ogre::Vector3(0.2f, 0.05f, 0.05f));
        look.setPosition(at);
        beam->setEnvironment(sceneManager, editor.getWorld(), nullptr);
        beam->setBuilt(true);
        editor.getLevel().addElement(beam);
    };
    addBeam("Beam", Ogre::Vector3(0, 0, 10));
    addBeam("LoneBeam", Ogre::Vector3(60, 0, 10));

    // The click lands on the beam's own pixel, yet the wall behind it is what gets picked.
    const Ogre::Vector2 onBeam = screenOf(editor.getLevel().getElement("Beam"));
    clickAt(onBeam.x, onBeam.y);
    ASSERT_TRUE(editor.getSelectedElement());
    EXPECT_EQ("Wall", editor.getSelectedElement()->getName());

    // With nothing behind the lone beam, the click clears the earlier selection of the wall
    // instead of keeping it.
    const Ogre::Vector2 onLoneBeam = screenOf(editor.getLevel().getElement("LoneBeam"));
    clickAt(onLoneBeam.x, onLoneBeam.y);
    EXPECT_FALSE(editor.getSelectedElement());
}

// Each run is 60 frames of 1/60 s. Holding Left for one second moves x by -40, and the second run
// without the key leaves it there. Up held half a second adds 20 to y, so both axes pan at 40
// units a second.
TEST_F(EditorTest, HoldingAnEditorKeyPansAtFortyUnitsASecondAndReleasingStops) {
    LevelEditor& editor = openEditor();
    const Ogre::Vector3 start = editor.getCameraNode()->getPosition();
    press(OIS::KC_LEFT);
    run(1.0f);
    EXPECT_NEAR(start.x - 40, editor.getCameraNode()->getPosition().x, 0.01f);
    release(OIS::KC_LEFT);
    run(1.0f);
    EXPECT_NEAR(start.x - 40, editor.getCameraNode()->getPosition().x, 0.01f);
    press(OIS::KC_UP);
    run(0.5f);
    release(OIS::KC_UP);
    EXPECT_NEAR(start.y + 20, editor.getCameraNode()->getPosition().y, 0.01f);
}

// The camera starts at z CameraDistance. A wheel step of 120 brings it 12 units closer, and a
// middle-button press and release puts z back exactly at CameraDistance.
TEST_F(EditorTest, TheWheelZoomsAndTheMiddleButtonPutsTheCameraBack) {
    LevelEditor& editor = openEditor();
    moveTo(600, 400);
    // There is no helper for the wheel, so the event is built by hand with only the relative Z
    // set, and is given straight to the delegator.
    OIS::MouseState state;
    state.width = 1024;
    state.height = 768;
    state.Z.rel = 120;
    delegator->mouseMoved(OIS::MouseEvent(nullptr, state));
    EXPECT_NEAR(LevelEditor::CameraDistance - 12, editor.getCameraNode()->getPosition().z, 1e-3);
    mouseDown(OIS::MB_Middle);
    mouseUp(OIS::MB_Middle);
    EXPECT_FLOAT_EQ(LevelEditor::CameraDistance, editor.getCameraNode()->getPosition().z);
}

// "Start" has no model at all, and "Hidden" has a mesh but is invisible. In the editor the first
// is shown with a knot and the second with a barrel.
TEST_F(EditorTest, ElementsWithoutAModelShowAKnotAndAreSavedWithoutIt) {
    Level level;
    level.setFilename("Marks.level");
    ElementPtr start(new LevelElement());
    start->getRepresentation()->setName("Start");
    level.addElement(start);
    ElementPtr hidden = makeBlock("Hidden", Ogre::Vector3(30, 0, 0), "cube.mesh");
    hidden->getRepresentation()->setVisible(false);
    level.addElement(hidden);
    saveLevel(level);

    LevelEditor& editor = openEditor("Marks.level");
    EXPECT_EQ("knot.mesh",
              editor.getLevel().getElement("Start").getRepresentation()->getModelName());
    EXPECT_EQ("barrel.mesh",
              editor.getLevel().getElement("Hidden").getRepresentation()->getModelName());
    // After the editor saves, both elements are stored with an empty model name, Hidden's saved
    // cube.mesh included, and Hidden keeps its invisible flag.
    ASSERT_TRUE(editor.saveLevel());
    std::unique_ptr<Level> saved = Level::load(levelPath("Marks.level"));
    EXPECT_EQ("", saved->getElement("Start").getRepresentation()->getModelName());
    EXPECT_EQ("", saved->getElement("Hidden").getRepresentation()->getModelName());
    EXPECT_FALSE(saved->getElement("Hidden").getRepresentation()->isVisible());
    // The editor still shows its markers.
    EXPECT_EQ("knot.mesh",
              editor.getLevel().getElement("Start").getRepresentation()->getModelName());
}

// The stack holds the bottom state, a level in play and the editor above it. One Escape takes away
// both the editor and the level, leaving only the bottom state.
TEST_F(EditorTest, LeavingTheEditorOpenedFromALevelReturnsBelowTheLevel) {
    Level level;
    level.setFilename("Play.level");
    level.addElement(makeBlock("Floor", Ogre::Vector3(0, -10, 0), "cube.mesh", 3));
    ElementPtr start(new LevelElement());
    start->getRepresentation()->setName("Start");
    start->getRepresentation()->setPosition(Ogre::Vector3(0, 10, 0));
    level.addElement(start);
    saveLevel(level);
    // The game state is pushed straight onto the shared stack, and the frame that follows starts
    // it before F10 is sent.
    context.stateStack->push_back(new InGame(context, Game("Play.level", "Tess")));
    frame();
    ASSERT_TRUE(top<InGame>());
    tap(OIS::KC_F10);
    frame();
    LevelEditor* opened = editor();
    ASSERT_TRUE(opened) << "F10 did not open the editor";
    EXPECT_TRUE(opened->getLevel().hasElement("Floor"));
    ASSERT_EQ(3u, stack().size());

    tap(OIS::KC_ESCAPE);
    frame();
    ASSERT_EQ(1u, stack().size()) << "the level below the editor is still there";
    EXPECT_TRUE(top<BottomState>());
}

// The loop runs twice on the same saved file: once with "Blocks" chosen and once with nothing
// chosen. Each pass must leave only the bottom state, so the second pass starts from the same
// stack as the first.
TEST_F(EditorTest, TheLevelListOfTheMainMenuOpensTheChosenOrANewLevelAndLeavingReturnsBelow) {
    Level level;
    level.setFilename("Blocks.level");
    level.addElement(makeBlock("Pillar", Ogre::Vector3(4, 2, 0)));
    saveLevel(level);
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "a chosen level" : "nothing chosen");
        auto* screen = new LevelEditorLoadScreen(context);
        context.stateStack->push_back(screen);
        frame();
        // The list shows level names without the .level ending.
        ASSERT_EQ(std::vector<std::string>{"Blocks"}, screen->getListedNames());
        if (chosen) {
            ASSERT_TRUE(screen->select("Blocks"));
        }
        // Continue as the player presses it: between the start and the end
        // of a frame, after which the screen is gone.
        Ogre::FrameEvent evt;
        evt.timeSinceLastEvent = evt.timeSinceLastFrame = 1.0f / 60;
        delegator->frameStarted(evt);
        screen->continueWithSelection();
        delegator->frameEnded(evt);
        frame();
        // The editor took the screen's place above the menu.
        ASSERT_EQ(2u, stack().size());
        LevelEditor* opened = editor();
        ASSERT_TRUE(opened);
        EXPECT_EQ(chosen ? "Blocks.level" : "untitled.level", opened->getLevel().getFilename());
        EXPECT_EQ(chosen, opened->getLevel().hasElement("Pillar"));
        // The editor's sheet has replaced the load screen's GUI as the root window.
        EXPECT_EQ("LevelEditor/Sheet", NullGui::instance().context().getRootWindow()->getName());
        tap(OIS::KC_ESCAPE);
        frame();
        ASSERT_EQ(1u, stack().size());
        EXPECT_TRUE(top<BottomState>());
    }
}

// A designer's element file written before the editor opens is read at that open, beside the
// built-in prototypes. Leaving then writes a file for every built-in prototype, and a later open
// reads the Crate file back with its material.
TEST_F(EditorTest, BuiltInPrototypesAreWrittenAtCloseAndFilesAreReadAtTheNextOpen) {
    // A prototype of the designer's own, beside the built-in ones.
    ElementPtr crate = makeBlock("Crate", Ogre::Vector3::ZERO, "cube.mesh", 0.7f);
    crate->setProperty("MaterialName", "Crate");
    std::filesystem::create_directories(getElementsFolder());
    saveToFile(getElementsFolder() + "Crate.element", "Element", crate);
    {
        LevelEditor& editor = openEditor();
        EXPECT_TRUE(editor.getPrototypes().count("Crate"));
        EXPECT_TRUE(editor.getPrototypes().count("Cube"));
        tap(OIS::KC_ESCAPE);
        frame();
        // this-> is needed because the local reference named editor hides the fixture's editor()
        // method; null means the editor has left the stack.
        ASSERT_FALSE(this->editor());
    }
    for (const char* name :
         {"Start", "Cube", "GroundHorizontal", "GroundVertical", "Exit", "EmitterBase",
          "RangedEnemy", "MeleeEnemy", "Popup", "PauseTimePickup", "IncreasedJumpPickup",
          "IncreasedSpeedPickup", "StaticBackgroundLayer", "ScrollingBackgroundLayer", "Crate"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(getElementsFolder() + name + ".element"))
            << name;
    }
    LevelEditor& again = openEditor();
    ASSERT_TRUE(again.getPrototypes().count("Crate"));
    EXPECT_EQ("Crate", again.getPrototypes().at("Crate")->getRepresentation()->getMaterialName());
}

// The file opens like XML but holds no element. It is left out of the prototypes with a log line
// naming its full path, while the built-in prototypes still load.
TEST_F(EditorTest, APrototypeFileThatCannotBeReadIsLoggedAndSkipped) {
    std::filesystem::create_directories(getElementsFolder());
    std::ofstream(getElementsFolder() + "Broken.element")
        << "<?xml version=\"1.0\"?> not an element";
    // Made before the editor opens, because prototype files are read during the open.
    LogCatcher log;
    LevelEditor& editor = openEditor();
    EXPECT_FALSE(editor.getPrototypes().count("Broken"));
    EXPECT_TRUE(editor.getPrototypes().count("Cube"));
    EXPECT_NE(std::string::npos,
              log.text.find("Brindlewick: Couldn't load " + getElementsFolder() + "Broken.element"))
        << log.text;
}

// A value the property will not take is refused without an exception, with a message naming the
// reason. The element keeps its old value, and opening the same element's dialog a second time
// gives null.
TEST_F(EditorTest, ARefusedPropertyIsExplainedInTheDialogAndTheOldValueKept) {
    LevelEditor& editor = openEditor();
    editor.selectPrototype("Cube");
    ElementPtr cube = editor.createElement();
    ASSERT_TRUE(cube);
    const float x = cube->getRepresentation()->getPosition().x;
    PropertyDialog* dialog = editor.openElementDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(editor.openElementDialog()) << "a second dialog for the same element";

    dialog->selectProperty("Position_X");
    dialog->setValueText("12abc");
    EXPECT_NO_THROW(dialog->save());
    EXPECT_NE(std::string::npos, dialog->getMessage().find("not accepted")) << dialog->getMessage();
    EXPECT_NE(std::string::npos, dialog->getMessage().find("number")) << dialog->getMessage();
    ElementPtr now = editor.getSelectedElement();
    ASSERT_TRUE(now);
    EXPECT_FLOAT_EQ(x, now->getRepresentation()->getPosition().x);

    // A model that does not exist, a name another element has, a level file
    // name with a folder in it: all refused in words, nothing changed.
    dialog = editor.getDialogs().front().get();
    dialog->selectProperty("ModelName");
    dialog->setValueText("nothing_like_it.mesh");
    dialog->save();
    EXPECT_NE(std::string::npos, dialog->getMessage().find("model")) << dialog->getMessage();
    EXPECT_EQ("cube.mesh",
              editor.getLevel().getElement("Cube").getRepresentation()->getModelName());

    // The level's own dialog checks its values too: a file name with a folder part is refused with
    // a message about ".level" and the name stays untitled.level, while a plain number for
    // DeathHeight is taken with an empty message.
    PropertyDialog* levelDialog = editor.openLevelDialog();
    ASSERT_TRUE(levelDialog);
    levelDialog->selectProperty("Filename");
    levelDialog->setValueText("../elsewhere.level");
    levelDialog->save();
    EXPECT_NE(std::string::npos, levelDialog->getMessage().find(".level"));
    EXPECT_EQ("untitled.level", editor.getLevel().getFilename());
    levelDialog->selectProperty("DeathHeight");
    levelDialog->setValueText("-80");
    levelDialog->save();
    EXPECT_EQ("", levelDialog->getMessage());
    EXPECT_FLOAT_EQ(-80, editor.getLevel().getDeathHeight());

    // Save drops one leading zero: "07" is 7.
    dialog->selectProperty("Position_Y");
    dialog->setValueText("07");
    dialog->save();
    EXPECT_FLOAT_EQ(7, editor.getLevel().getElement("Cube").getRepresentation()->getPosition().y);
}

// Leaving asks first only when there are changes. Stay keeps the editor and closes the question,
// "Save and leave" writes the file before closing, and "Leave without saving" closes without
// writing, so Cube1 never reaches the file.
TEST_F(EditorTest, LeavingWithUnsavedChangesAsksFirst) {
    LevelEditor& editor = openEditor();
    tap(OIS::KC_ESCAPE);
    frame();
    ASSERT_FALSE(this->editor()) << "an unchanged level needs no question";

    LevelEditor& second = openEditor();
    second.selectPrototype("Cube");
    second.createElement();
    tap(OIS::KC_ESCAPE);
    frame();
    ASSERT_EQ(&second, this->editor());
    ASSERT_TRUE(second.getChoiceWindow());
    EXPECT_TRUE(second.getChoiceWindow()->choose("Stay"));
    frame();
    ASSERT_EQ(&second, this->editor());
    EXPECT_FALSE(second.getChoiceWindow());

    tap(OIS::KC_ESCAPE);
    // The question appears on the Escape itself, with no frame needed in between.
    ASSERT_TRUE(second.getChoiceWindow());
    EXPECT_TRUE(second.getChoiceWindow()->choose("Save and leave"));
    frame();
    EXPECT_FALSE(this->editor());
    EXPECT_TRUE(Level::load(levelPath("untitled.level"))->hasElement("Cube"));

    // Reopening the saved file means the new element is named Cube1, because "Cube" is already
    // taken.
    LevelEditor& third = openEditor("untitled.level");
    third.selectPrototype("Cube");
    third.createElement();
    tap(OIS::KC_ESCAPE);
    ASSERT_TRUE(third.getChoiceWindow());
    third.getChoiceWindow()->choose("Leave without saving");
    frame();
    EXPECT_FALSE(this->editor());
    EXPECT_FALSE(Level::load(levelPath("untitled.level"))->hasElement("Cube1"));
    (void)editor;
}

// A save into a folder that does not exist returns false and explains itself in the choice window,
// and the editor keeps running.
TEST_F(EditorTest, ALevelThatCannotBeWrittenSaysWhyInTheEditor) {
    LevelEditor& editor = openEditor();
    editor.getLevel().setFilename("NoSuchFolder/x.level");
    EXPECT_FALSE(editor.saveLevel());
    ASSERT_TRUE(editor.getChoiceWindow());
    EXPECT_NE(std::string::npos,
              editor.getChoiceWindow()->getMessage().find("could not be written"));
    EXPECT_TRUE(editor.isRunning());
}

// A level with only a cube has no exit and no Start. The level checks report both in the choice
// window, yet the save still succeeds and the file is written.
TEST_F(EditorTest, SavingShowsTheWarningsOfTheLevelChecks) {
    LevelEditor& editor = openEditor();
    editor.selectPrototype("Cube");
    editor.createElement();
    ASSERT_TRUE(editor.saveLevel());
    ASSERT_TRUE(editor.getChoiceWindow());
    const std::string text = editor.getChoiceWindow()->getMessage();
    EXPECT_NE(std::string::npos, text.find("exit")) << text;
    EXPECT_NE(std::string::npos, text.find("Start")) << text;
    EXPECT_TRUE(std::filesystem::is_regular_file(levelPath("untitled.level")));
}

}  // namespace
}  // namespace bwtest

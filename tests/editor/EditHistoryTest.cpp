// Undo and redo of every kind of change, back to the very same file, and the
// play-test round trip.
#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "EditorTestSupport.h"
#include "editor/ChoiceWindow.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyDialog.h"
#include "gameplay/InGame.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "platform/UserDataFolder.h"
#include "support/NullGui.h"

namespace bwtest {
namespace {

class EditHistoryTest : public EditorTest {
protected:
    // A level with a floor, a start and a sign (an element with a
    // controller of its own), saved as Puzzle.level.
    void makePuzzle() {
        // The level is built in memory and written through the fixture's saveLevel, so it lands in
        // the levels folder as Puzzle.level, where openEditor finds it; only the floor and the
        // start element are added here.
        Level level;
        level.setFilename("Puzzle.level");
        // The scale of 2 is applied to all three axes by makeBlock.
        level.addElement(makeBlock("Floor", Ogre::Vector3(0, -20, 0), "cube.mesh", 2));
        // The start element gets only a name and a position, with no model set.
        ElementPtr start(new LevelElement());
        start->getRepresentation()->setName("Start");
        start->getRepresentation()->setPosition(Ogre::Vector3(-20, 0, 0));
        level.addElement(start);
        saveLevel(level);
    }

    // Returns the text read back from disk after an editor save, so two calls compare exactly what
    // a save writes; a findings window still open after Return fails the check below.
    std::string savedText(LevelEditor& editor) {
        EXPECT_TRUE(editor.saveLevel());
        // The checks' findings (no exit) are shown; Return closes them.
        if (editor.getChoiceWindow()) tap(OIS::KC_RETURN);
        EXPECT_FALSE(editor.getChoiceWindow());
        return readFile(levelPath(editor.getLevel().getFilename()));
    }

    // Edits a property as a user would: select the row, type the value, then save. An empty
    // message means the value was accepted, and a failure names the property and the value.
    void setProperty(PropertyDialog& dialog, const std::string& name, const std::string& value) {
        dialog.selectProperty(name);
        dialog.setValueText(value);
        dialog.save();
        EXPECT_EQ("", dialog.getMessage()) << name << " = " << value;
    }
};

TEST_F(EditHistoryTest, UndoingEverythingGivesTheSameFileAndRedoingGivesTheEditedOne) {
    makePuzzle();
    LevelEditor& editor = openEditor("Puzzle.level");
    // The first save, made before any edit, is the baseline that undoing everything must reproduce
    // byte for byte.
    const std::string original = savedText(editor);

    // Create, drag, set properties of the element, its controller and the
    // level, rename, duplicate, delete.
    editor.selectPrototype("Popup");
    moveTo(700, 300);
    ElementPtr sign = editor.createElement();
    ASSERT_TRUE(sign);
    // screenOf gives the pixel where the sign is drawn, so the drag grabs the sign itself.
    const Ogre::Vector2 at = screenOf(*sign);
    const Ogre::Vector3 placed = sign->getRepresentation()->getPosition();
    dragFromTo(at.x, at.y, at.x + 80, at.y + 40);
    EXPECT_NE(placed, sign->getRepresentation()->getPosition());
    ASSERT_EQ(sign, editor.getSelectedElement());
    PropertyDialog* element = editor.openElementDialog();
    ASSERT_TRUE(element);
    setProperty(*element, "RotationAroundZ", "30");
    setProperty(*element, "Name", "Sign");
    PropertyDialog* controller = editor.openControllerDialog();
    ASSERT_TRUE(controller);
    setProperty(*controller, "Message", "Mind the gap");
    PropertyDialog* level = editor.openLevelDialog();
    setProperty(*level, "DeathHeight", "-75");
    setProperty(*level, "MusicFilename", "music_tower.ogg");
    ASSERT_TRUE(editor.duplicateSelected());
    // The floor is selected through the level's element map and then deleted, so a deletion is in
    // the history too.
    editor.selectElement(editor.getLevel().getElements().at("Floor"));
    editor.deleteSelected();
    EXPECT_FALSE(editor.getLevel().hasElement("Floor"));
    const std::size_t steps = editor.getHistory().doneCount();
    // Nine steps: create, drag, five property edits (rotation, name, message, death height,
    // music), duplicate and delete.
    EXPECT_EQ(9u, steps);
    const std::string edited = savedText(editor);
    ASSERT_NE(original, edited);
    // The edited file is copied aside because every later save overwrites Puzzle.level.
    std::filesystem::copy_file(levelPath("Puzzle.level"), levelPath("Puzzle.level") + ".edited");

    // undo returns false once the history has nothing left to undo.
    while (editor.undo()) {
    }
    EXPECT_EQ(original, savedText(editor));
    // Dialogs of elements that are gone are closed; the level's stays.
    for (const auto& dialog : editor.getDialogs())
        EXPECT_EQ(PropertyDialog::LevelProperties, dialog->getKind());
    EXPECT_FALSE(editor.getSelectedElement());

    // Each of the nine steps must redo, and a tenth redo must be refused.
    for (std::size_t i = 0; i < steps; ++i) ASSERT_TRUE(editor.redo()) << i;
    EXPECT_FALSE(editor.redo());
    // Redone, the level is the edited one again (a turned element may
    // differ in the last digit: the scene keeps turns normalised).
    std::unique_ptr<Level> editedLevel = Level::load(levelPath("Puzzle.level") + ".edited");
    // The returned text is not used; the call writes the redone level to disk so that it can be
    // loaded and compared below.
    savedText(editor);
    std::unique_ptr<Level> redone = Level::load(levelPath("Puzzle.level"));
    EXPECT_EQ(editedLevel->getProperties(), redone->getProperties());
    ASSERT_EQ(editedLevel->getElements().size(), redone->getElements().size());
    for (const auto& entry : editedLevel->getElements()) {
        ASSERT_TRUE(redone->hasElement(entry.first)) << entry.first;
        const LevelElement& a = *entry.second;
        const LevelElement& b = redone->getElement(entry.first);
        for (const auto& property : a.getProperties()) {
            const std::string other = b.getProperties().at(property.first);
            // The prefix "Orientation_" is 12 characters long; these values are compared within
            // 1e-6 and all other properties exactly.
            if (property.first.compare(0, 12, "Orientation_") == 0) {
                EXPECT_NEAR(std::stof(property.second), std::stof(other), 1e-6)
                    << entry.first << " " << property.first;
            } else {
                EXPECT_EQ(property.second, other) << entry.first << " " << property.first;
            }
        }
        // Controller properties are compared as whole maps, so the sign's message must come back
        // through redo as well.
        EXPECT_EQ(a.getController()->getProperties(), b.getController()->getProperties());
    }
    EXPECT_EQ("Mind the gap",
              editor.getLevel().getElement("Sign").getController()->getProperties().at("Message"));
}

TEST_F(EditHistoryTest, KeysUndoAndRedoAndOneDragIsOneStep) {
    makePuzzle();
    LevelEditor& editor = openEditor("Puzzle.level");
    ElementPtr floor = editor.getLevel().getElements().at("Floor");
    const Ogre::Vector3 before = floor->getRepresentation()->getPosition();
    const Ogre::Vector2 at = screenOf(*floor);
    dragFromTo(at.x, at.y, at.x + 100, at.y);
    // The whole drag, including its intermediate moves, counts as one history step.
    EXPECT_EQ(1u, editor.getHistory().doneCount());
    const Ogre::Vector3 after =
        editor.getLevel().getElement("Floor").getRepresentation()->getPosition();
    // A 100-pixel drag to the right must move the floor at least 10 units in x.
    EXPECT_GT(after.x, before.x + 10);
    // Snapped to the grid.
    EXPECT_FLOAT_EQ(0, std::fmod(after.x, LevelEditor::DefaultGridSize));

    ctrlTap(OIS::KC_Z);
    EXPECT_EQ(before, editor.getLevel().getElement("Floor").getRepresentation()->getPosition());
    // The selection follows the element back.
    ASSERT_TRUE(editor.getSelectedElement());
    // The selection is compared with the level's current Floor entry, not with the pointer taken
    // before the drag.
    EXPECT_EQ(editor.getLevel().getElements().at("Floor"), editor.getSelectedElement());
    ctrlTap(OIS::KC_Y);
    EXPECT_EQ(after, editor.getLevel().getElement("Floor").getRepresentation()->getPosition());
    ctrlTap(OIS::KC_Z);
    // After an undo, Ctrl+Shift+Z must redo just as Ctrl+Y does.
    ctrlTap(OIS::KC_Z, true);
    EXPECT_EQ(after, editor.getLevel().getElement("Floor").getRepresentation()->getPosition());
}

TEST_F(EditHistoryTest, UndoIsRefusedDuringADrag) {
    makePuzzle();
    LevelEditor& editor = openEditor("Puzzle.level");
    editor.selectPrototype("Cube");
    moveTo(800, 200);
    ElementPtr cube = editor.createElement();
    const Ogre::Vector2 at = screenOf(*cube);
    moveTo(at.x, at.y);
    mouseDown(OIS::MB_Left);
    moveTo(at.x + 50, at.y + 50);
    // The button is down and the mouse has moved but is not released, so the drag is still in
    // progress.
    ASSERT_TRUE(editor.isDragging());
    EXPECT_FALSE(editor.undo());
    ctrlTap(OIS::KC_Z);
    EXPECT_TRUE(editor.getLevel().hasElement("Cube")) << "undo during a drag took the cube away";
    mouseUp(OIS::MB_Left);
    // Two steps: creating the cube and the finished drag; the refused undo added or removed
    // nothing.
    EXPECT_EQ(2u, editor.getHistory().doneCount());
    EXPECT_TRUE(editor.undo());
    EXPECT_TRUE(editor.undo());
    EXPECT_FALSE(editor.getLevel().hasElement("Cube"));
}

TEST_F(EditHistoryTest, AtLeastTwoHundredStepsCanBeUndone) {
    LevelEditor& editor = openEditor();
    editor.selectPrototype("Cube");
    // 250 creations, so the history must hold at least 200 of them.
    for (int i = 0; i < 250; ++i) ASSERT_TRUE(editor.createElement());
    int undone = 0;
    while (editor.undo()) ++undone;
    EXPECT_GE(undone, 200);
    // Whatever could not be undone stays; for example, 200 undone leaves 50 cubes.
    EXPECT_EQ(250u - undone, editor.getLevel().getElements().size());
}

TEST_F(EditHistoryTest, PlayTestAndBackKeepsTheEditsTheHistoryAndTheCamera) {
    makePuzzle();
    LevelEditor& editor = openEditor("Puzzle.level");
    editor.selectPrototype("Cube");
    moveTo(700, 500);
    ASSERT_TRUE(editor.createElement());
    // Holding the right arrow for half a second of frames gives the camera a position to compare
    // after the round trip.
    press(OIS::KC_RIGHT);
    run(0.5f);
    release(OIS::KC_RIGHT);
    const Ogre::Vector3 camera = editor.getCameraNode()->getPosition();
    const std::size_t steps = editor.getHistory().doneCount();

    tap(OIS::KC_F5);
    // F5 puts a third state above the bottom state and the editor; the InGame state is checked
    // only after the next frame.
    EXPECT_EQ(3u, stack().size());
    EXPECT_TRUE(editor.isPlayTesting());
    frame();
    InGame* play = top<InGame>();
    ASSERT_TRUE(play) << "F5 did not start a play-test: "
                      << (editor.getChoiceWindow() ? editor.getChoiceWindow()->getMessage() : "");
    EXPECT_TRUE(play->isPlayTest());
    EXPECT_TRUE(play->getLevel()->hasElement("Cube"));
    run(0.5f);
    tap(OIS::KC_ESCAPE);
    frame();
    frame();
    // Escape and two frames must bring the editor back as the top state.
    ASSERT_EQ(&editor, this->editor());
    EXPECT_TRUE(editor.getLevel().hasElement("Cube"));
    EXPECT_TRUE(editor.getLevel().getElement("Cube").isBuilt());
    EXPECT_EQ(steps, editor.getHistory().doneCount());
    EXPECT_EQ(camera, editor.getCameraNode()->getPosition());
    // The shared camera must be attached to the editor's node again.
    EXPECT_EQ(editor.getCameraNode(), context.camera->getParentSceneNode());
    EXPECT_TRUE(editor.hasUnsavedChanges());
    // The cube created before the play-test can still be undone, so the history survived the round
    // trip.
    EXPECT_TRUE(editor.undo());
    EXPECT_FALSE(editor.getLevel().hasElement("Cube"));

    // Falling to death also comes back.
    tap(OIS::KC_F5);
    frame();
    ASSERT_TRUE(top<InGame>());
    // The death callback is called directly with the game's own player, without simulating a fall.
    top<InGame>()->onPlayerDied(*top<InGame>()->getPlayer());
    frame();
    frame();
    EXPECT_EQ(&editor, this->editor());
}

TEST_F(EditHistoryTest, AutosaveKeepsUnsavedWorkAndTheNextOpenOffersIt) {
    makePuzzle();
    {
        LevelEditor& editor = openEditor("Puzzle.level");
        editor.selectPrototype("Cube");
        editor.createElement();
        // 60 seconds in half-second frames is 120 frames without a recovery file; the next 61
        // seconds (122 frames) must produce one.
        run(60.0f, 0.5f);
        EXPECT_FALSE(std::filesystem::exists(editor.getRecoveryPath()));
        run(61.0f, 0.5f);
        ASSERT_TRUE(std::filesystem::exists(editor.getRecoveryPath()));
        // The game ends (or the power goes) before the work is saved.
        context.stateStack->pop_back();
        delete &editor;
    }
    LevelEditor& again = openEditor("Puzzle.level");
    // Reopening the same level must offer the recovered work before anything is restored.
    ASSERT_TRUE(again.getChoiceWindow()) << "no offer to restore";
    EXPECT_FALSE(again.getLevel().hasElement("Cube"));
    again.getChoiceWindow()->choose("Restore");
    EXPECT_TRUE(again.getLevel().hasElement("Cube"));
    EXPECT_TRUE(again.hasUnsavedChanges());
    ASSERT_TRUE(again.saveLevel());
    // A real save removes the recovery file.
    EXPECT_FALSE(std::filesystem::exists(again.getRecoveryPath()));
}

}  // namespace
}  // namespace bwtest

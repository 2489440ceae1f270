// The editor's life: set-up of scene and GUI, frames, input, and leaving.
// Editing, undo and the dialogs are in LevelEditorEditing.cpp; saving,
// recovery files and the play-test in LevelEditorFiles.cpp.
#include "editor/LevelEditor.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/GuiInput.h"
#include "editor/ChoiceWindow.h"
#include "editor/EditorGui.h"
#include "editor/PropertyDialog.h"
#include "elements/LaserBeam.h"
#include "elements/LaserEmitter.h"
#include "gameplay/GamePhysics.h"
#include "gameplay/InGame.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "physics/World.h"
#include "platform/UserDataFolder.h"

namespace {

// Each is set only when the GUI has it defined; restoreGui checks before using either.
const char* const EditorFont = "Corinthian-12";
const char* const EditorCursor = "TaharezLook/MouseArrow";
// Where the camera may go with the wheel: never through the level plane.
const float NearestCamera = 10;

}  // namespace

// Any throw during set-up runs teardown and rethrows. The destructor does not run for an object
// whose constructor threw, so teardown here is what releases the scene and GUI objects made so
// far.
LevelEditor::LevelEditor(const StateContext& context, const std::string& levelPath)
    : mContext(context), mLevelPath(levelPath) {
    try {
        if (!levelPath.empty()) {
            // Read first: a file that cannot be read leaves nothing behind.
            std::unique_ptr<Level> loaded = Level::load(levelPath);
            // mLevel is assigned only after the load has succeeded.
            mLevel = *loaded;
        }
        setupScene(levelPath.empty());
        // The built-in prototypes are there from the first start; files of
        // the elements folder add to them and replace those of their name.
        mPrototypes = prototypes::builtIn();
        // A folder entry replaces the built-in prototype of the same name.
        for (const auto& entry : prototypes::loadFolder(getElementsFolder()))
            mPrototypes[entry.first] = entry.second;
        setupGui();
    } catch (...) {
        teardown();
        throw;
    }
    // The recovery file of this level: its name, in the recovery folder.
    const std::string key = levelPath.empty() ? std::string("untitled.level")
                                              : levelPath.substr(levelPath.find_last_of("/\\") + 1);
    // The key is whatever follows the last slash or backslash. With neither, find_last_of gives
    // npos, and npos + 1 wraps to 0, so the whole path is used. For example, "levels/cave.level"
    // gives "cave.level".
    mRecoveryPath = getRecoveryFolder() + key;
    // Runs after the try block, once the scene and GUI exist.
    offerRecovery();
}

LevelEditor::~LevelEditor() {
    // Teardown comes before the prototypes are written and before editorClosed is called with this
    // editor.
    teardown();
    writePrototypesOnClose();
    editorClosed(*this);
}

std::string LevelEditor::getRecoveryFolder() {
    return getUserDataFolder() + "Recovery/";
}

// ---------------------------------------------------------------------------
// Set-up and teardown

CEGUI::GUIContext* LevelEditor::guiContext() const {
    // Null when there is no GUI system; the GUI steps below check for that.
    return mContext.guiSystem ? &mContext.guiSystem->getDefaultGUIContext() : nullptr;
}

void LevelEditor::setupScene(bool newLevel) {
    Ogre::SceneManager* scene = mContext.sceneManager;
    // Owned by the editor: teardown deletes it.
    mWorld = new Physics::World(scene);
    GamePhysics::configure(*mWorld);

    mCameraNode = scene->getRootSceneNode()->createChildSceneNode("EditorCameraNode");
    mCameraNode->setPosition(0, 0, CameraDistance);
    if (Ogre::Camera* camera = mContext.camera) {
        // A movable object can hang on only one node, so the camera is taken from its current
        // parent before it is attached here.
        if (camera->isAttached()) camera->detachFromParent();
        mCameraNode->attachObject(camera);
        // The node carries the position; the camera looks along -Z.
        camera->setNearClipDistance(5);
        camera->setFarClipDistance(300);
    }

    scene->setAmbientLight(Ogre::ColourValue(0.7125f, 0.7125f, 0.6375f, 1.0f));
    // The in-game state below (F10) keeps its own "Sun".
    const std::string lightName = newLevel ? "Sun" : "EditorSun";
    mLight = scene->createLight(lightName);
    mLight->setType(Ogre::Light::LT_DIRECTIONAL);
    mLight->setDiffuseColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    mLight->setSpecularColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    mLightNode = scene->getRootSceneNode()->createChildSceneNode(lightName + "Node");
    mLightNode->attachObject(mLight);
    // A world-space direction: down, to the left and into the screen.
    mLightNode->setDirection(Ogre::Vector3(-0.4f, -0.4f, -1.0f), Ogre::Node::TS_WORLD);

    // The level gets its scene, world and sound manager before its elements are adopted below.
    mLevel.setEnvironment(scene, mWorld, mContext.soundManager);
    // A copy of the map: adopting may not change it, but it is walked
    // while elements are built.
    const ElementMap elements = mLevel.getElements();
    for (const auto& entry : elements) adopt(entry.second);
    for (const auto& entry : mLevel.getElements()) {
        // Each element whose name begins with "Start" moves the camera onto it at CameraDistance.
        // With several, the last one met in the map's order wins.
        if (entry.first.compare(0, 5, "Start") == 0) {
            const Ogre::Vector3 p = entry.second->getRepresentation()->getPosition();
            mCameraNode->setPosition(p.x, p.y, CameraDistance);
        }
    }
}

void LevelEditor::setupGui() {
    CEGUI::GUIContext* gui = guiContext();
    // Without a GUI, the sheet and buttons stay null. updateButtons and restoreGui return early on
    // a null sheet.
    if (!gui) return;
    using editorgui::Rel;
    mSheet =
        editorgui::create("DefaultGUISheet", "LevelEditor/Sheet", nullptr, Rel{1, 1}, Rel{0, 0});
    mLeftPane = editorgui::create("DefaultGUISheet", "LevelEditor/LeftPane", mSheet, Rel{0.2f, 1},
                                  Rel{0, 0});
    mPrototypeList = static_cast<CEGUI::Listbox*>(
        editorgui::create("TaharezLook/Listbox", "LevelEditor/PrototypeNames", mLeftPane,
                          Rel{0.8f, 0.475f}, Rel{0.1f, 0.05f}));
    editorgui::setupList(*mPrototypeList);
    for (const auto& entry : mPrototypes) editorgui::addItem(*mPrototypeList, entry.first);
    mPrototypeList->subscribeEvent(
        CEGUI::Listbox::EventSelectionChanged,
        CEGUI::Event::Subscriber(&LevelEditor::onPrototypeSelected, this));

    // One row per button. handler is the member function the click calls, and window says where to
    // store the button once it is made.
    struct Button {
        const char* name;
        const char* caption;
        float y;
        bool (LevelEditor::*handler)(const CEGUI::EventArgs&);
        CEGUI::Window** window;
    };
    // The level and save buttons are never enabled or disabled later, so they are stored in
    // locals.
    CEGUI::Window* levelButton = nullptr;
    CEGUI::Window* saveButton = nullptr;
    const Button buttons[] = {
        {"LevelEditor/Create", "Create", 0.55f, &LevelEditor::onCreate, &mCreateButton},
        {"LevelEditor/Delete", "Delete", 0.625f, &LevelEditor::onDelete, &mDeleteButton},
        {"LevelEditor/Properties", "Properties", 0.7f, &LevelEditor::onProperties,
         &mPropertiesButton},
        {"LevelEditor/ControllerProperties", "Controller Properties", 0.775f,
         &LevelEditor::onControllerProperties, &mControllerButton},
        {"LevelEditor/LevelProperties", "Level Properties", 0.85f, &LevelEditor::onLevelProperties,
         &levelButton},
        {"LevelEditor/SaveLevel", "Save Level", 0.925f, &LevelEditor::onSaveLevel, &saveButton},
    };
    // Six buttons, each 0.8 wide, at y = 0.55 to 0.925 in steps of 0.075.
    for (const Button& b : buttons) {
        CEGUI::Window* button = editorgui::create("TaharezLook/Button", b.name, mLeftPane,
                                                  Rel{0.8f, 0.05f}, Rel{0.1f, b.y});
        button->setText(b.caption);
        button->subscribeEvent(CEGUI::PushButton::EventClicked,
                               CEGUI::Event::Subscriber(b.handler, this));
        *b.window = button;
    }
    // One line across the top: the level, unsaved changes, the selection,
    // the grid and the undo state, in words.
    mStatus = editorgui::create("TaharezLook/StaticText", "LevelEditor/Status", mSheet,
                                Rel{0.78f, 0.04f}, Rel{0.21f, 0.005f});
    mStatus->setProperty("FrameEnabled", "false");
    mStatus->setProperty("BackgroundEnabled", "true");
    // With mouse pass-through, the window under the cursor is the sheet rather than the status
    // line, so clicks there still reach the level.
    mStatus->setMousePassThroughEnabled(true);
    updateButtons();
    restoreGui();
}

// Also called on every frame by frameStarted. Each step checks first, so the root window, font and
// cursor are put back only when something else has changed them.
void LevelEditor::restoreGui() {
    CEGUI::GUIContext* gui = guiContext();
    if (!gui || !mSheet) return;
    if (!mSheet->isVisible()) mSheet->show();
    if (gui->getRootWindow() != mSheet) gui->setRootWindow(mSheet);
    if (CEGUI::FontManager::getSingleton().isDefined(EditorFont)) gui->setDefaultFont(EditorFont);
    CEGUI::MouseCursor& cursor = gui->getMouseCursor();
    if (!cursor.getDefaultImage() && CEGUI::ImageManager::getSingleton().isDefined(EditorCursor))
        cursor.setDefaultImage(EditorCursor);
    cursor.show();
    // A zero move makes the GUI work out again which window is under the cursor.
    gui->injectMouseMove(0, 0);
    updateStatus();
}

// Each pointer is nulled after its object is released, so a later call skips it.
void LevelEditor::teardown() {
    mChoice.reset();
    mDialogs.clear();
    mSelectedElement.reset();
    mDragStart.reset();
    // Unbuilds the level's elements while the world and scene still exist; the world is deleted
    // last.
    mLevel.setBuilt(false);
    Ogre::SceneManager* scene = mContext.sceneManager;
    if (mSheet) {
        if (CEGUI::GUIContext* gui = guiContext()) {
            if (gui->getRootWindow() == mSheet) gui->setRootWindow(nullptr);
        }
        CEGUI::WindowManager::getSingleton().destroyWindow(mSheet);
        mSheet = nullptr;
    }
    if (scene && mCameraNode) {
        // The camera is detached only while it still hangs on this node.
        if (mContext.camera && mContext.camera->getParentSceneNode() == mCameraNode)
            mCameraNode->detachObject(mContext.camera);
        scene->destroySceneNode(mCameraNode);
        mCameraNode = nullptr;
    }
    if (scene && mLight) {
        scene->destroyLight(mLight);
        mLight = nullptr;
    }
    if (scene && mLightNode) {
        scene->destroySceneNode(mLightNode);
        mLightNode = nullptr;
    }
    delete mWorld;
    mWorld = nullptr;
}

void LevelEditor::writePrototypesOnClose() {
    // Built-ins are written over any entry of the same name before the folder is written, so the
    // files with their names always hold the built-in versions.
    for (const auto& entry : prototypes::builtIn()) mPrototypes[entry.first] = entry.second;
    prototypes::writeFolder(mPrototypes, getElementsFolder());
}

// ---------------------------------------------------------------------------
// Buttons and the status line

void LevelEditor::updateButtons() {
    if (!mSheet) return;
    // Create needs a selected prototype; Delete and both Properties buttons need a selected
    // element.
    mCreateButton->setEnabled(mSelectedPrototype != nullptr);
    const bool selected = mSelectedElement != nullptr;
    mDeleteButton->setEnabled(selected);
    mPropertiesButton->setEnabled(selected);
    mControllerButton->setEnabled(selected);
    updateStatus();
}

// Builds text such as "cave.level (saved)   Selected: none   Grid: 0.5 units (G)   Undo: 3  Redo:
// 1". %g prints 0.5 without trailing zeros, and Redo counts the steps that have been undone.
std::string LevelEditor::getStatusText() const {
    std::string text = mLevel.getFilename();
    text += hasUnsavedChanges() ? " (unsaved changes)" : " (saved)";
    text +=
        "   Selected: " + (mSelectedElement ? mSelectedElement->getName() : std::string("none"));
    if (mSelectedPrototype) text += "   Prototype: " + mSelectedPrototype->getName();
    char grid[64];
    if (mGridOn) {
        std::snprintf(grid, sizeof grid, "   Grid: %g units (G)", mGridSize);
    } else {
        std::snprintf(grid, sizeof grid, "   Grid: off (G)");
    }
    text += grid;
    text += "   Undo: " + std::to_string(mHistory.doneCount()) +
            "  Redo: " + std::to_string(mHistory.size() - mHistory.doneCount());
    return text;
}

void LevelEditor::updateStatus() {
    if (mStatus) mStatus->setText(editorgui::text(getStatusText()));
}

bool LevelEditor::hasUnsavedChanges() const {
    // Compares state ids, not a flag. Undoing back to the saved state reads as saved again, and
    // one step further reads as unsaved.
    return mHistory.currentState() != mSavedState;
}

Ogre::Vector2 LevelEditor::getPanVelocity() const {
    // Each axis is PanSpeed times +1, -1 or 0, so holding both keys of one axis cancels out.
    return Ogre::Vector2(PanSpeed * ((mPanRight ? 1.0f : 0.0f) - (mPanLeft ? 1.0f : 0.0f)),
                         PanSpeed * ((mPanUp ? 1.0f : 0.0f) - (mPanDown ? 1.0f : 0.0f)));
}

// ---------------------------------------------------------------------------
// Frames

bool LevelEditor::frameStarted(const Ogre::FrameEvent& evt) {
    // When a frame reaches the editor while a play test is marked, the play test is ended first.
    if (mPlayTesting) endPlayTest();
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectTimePulse(evt.timeSinceLastFrame);
    restoreGui();
    const Ogre::Vector2 pan = getPanVelocity();
    if (mCameraNode && pan != Ogre::Vector2::ZERO) {
        // The pan is scaled by frame time, so PanSpeed is in units per second.
        mCameraNode->translate(Ogre::Vector3(pan.x, pan.y, 0) * evt.timeSinceLastFrame);
    }
    castEmitterBeams();
    // Autosave: every two minutes of editing while there is unsaved work.
    if (hasUnsavedChanges() && mHistory.currentState() != mRecoveredState) {
        // The clock runs only while there are unsaved changes in a state other than
        // mRecoveredState, and it restarts at 0 otherwise. After AutosaveSeconds it writes the
        // recovery file and starts over.
        mAutosaveClock += evt.timeSinceLastFrame;
        if (mAutosaveClock >= AutosaveSeconds) {
            mAutosaveClock = 0;
            writeRecovery();
        }
    } else {
        mAutosaveClock = 0;
    }
    // False once leave() has run.
    return mRunning;
}

void LevelEditor::castEmitterBeams() {
    // Beams follow every edit. Only mirrors are told of a new hit, so a
    // receiver struck straight from an emitter does not fire while building;
    // reflected beams tell what they strike as in play.
    std::vector<boost::shared_ptr<LaserBeam>> beams;
    // All beams are gathered before any is cast, so no cast runs while the element map is being
    // walked.
    for (const auto& entry : mLevel.getElements()) {
        const auto* emitter = dynamic_cast<const LaserEmitter*>(entry.second.get());
        if (emitter && emitter->isActivated() && emitter->hasBeam() && emitter->isBuilt()) {
            // weak_from_this().lock() turns the reference back into a shared pointer. It is null
            // when no shared pointer holds the beam, and null beams are skipped below.
            beams.push_back(
                boost::static_pointer_cast<LaserBeam>(emitter->getBeam().weak_from_this().lock()));
        }
    }
    for (const auto& beam : beams) {
        if (beam && beam->isBuilt()) beam->castBeam(false);
    }
}

bool LevelEditor::frameEnded(const Ogre::FrameEvent&) {
    return mRunning;
}

// ---------------------------------------------------------------------------
// Input

bool LevelEditor::cursorOverGui() const {
    CEGUI::GUIContext* gui = guiContext();
    if (!gui) return false;
    CEGUI::Window* under = gui->getWindowContainingMouse();
    // The sheet covers the whole screen, so only windows on top of it count as GUI.
    return under && under != mSheet;
}

bool LevelEditor::mouseMoved(const OIS::MouseEvent& arg) {
    GuiInput::injectMouseMove(guiContext(), arg);
    // The wheel zooms unless a question is open or the cursor is over a window.
    if (mCameraNode && arg.state.Z.rel != 0 && !mChoice && !cursorOverGui()) {
        Ogre::Vector3 p = mCameraNode->getPosition();
        // Each wheel unit moves the camera 0.1: at z = 100, a rel of 120 gives z = 88. The camera
        // stops at z = 10.
        p.z = std::max(NearestCamera, p.z - 0.1f * static_cast<float>(arg.state.Z.rel));
        mCameraNode->setPosition(p);
        // Zoomed out, the level plane must stay in view.
        if (mContext.camera) mContext.camera->setFarClipDistance(std::max(300.0f, p.z + 150));
    }
    if (mDragging && mSelectedElement) {
        LevelElement& element = *mSelectedElement;
        // The element keeps its depth; only x and y follow the cursor, passed through snap.
        const float z = element.getRepresentation()->getPosition().z;
        Ogre::Vector3 target = snap(cursorPointOnPlane(z) + mDragOffset);
        target.z = z;
        element.getRepresentation()->setPosition(target);
        element.firePositionChanged();
    }
    return true;
}

bool LevelEditor::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, true);
    // Clicks on a window, or while a question is open, neither select nor drag.
    if (mChoice || cursorOverGui()) return true;
    // Deactivating the sheet takes focus from any edit box, so the editor's keys work again after
    // a click in the level.
    if (mSheet) mSheet->deactivate();
    // Any mouse button selects what pick() returns, which may be nothing.
    selectElement(pick());
    if (id == OIS::MB_Left && mSelectedElement) {
        const Ogre::Vector3 position = mSelectedElement->getRepresentation()->getPosition();
        // The offset between the cursor and the element stops the element from jumping onto the
        // cursor when the drag starts.
        mDragOffset = position - cursorPointOnPlane(position.z);
        mDragOffset.z = 0;
        mDragging = true;
        // The element as it was before the drag, kept for endDrag.
        mDragStart = snapshot(*mSelectedElement);
    }
    return true;
}

bool LevelEditor::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, false);
    // A drag ends wherever the button comes up, over a window or not.
    if (id == OIS::MB_Left && mDragging) endDrag();
    if (mChoice || cursorOverGui()) return true;
    if (id == OIS::MB_Right) {
        if (mSelectedElement) {
            // The first right click opens the element's dialog and the next opens its
            // controller's; with both open, nothing more opens. With no selection, the level's
            // dialog opens instead.
            if (!findDialog(PropertyDialog::ElementProperties, mSelectedElement->getName())) {
                openElementDialog();
            } else if (!findDialog(PropertyDialog::ControllerProperties,
                                   mSelectedElement->getName())) {
                openControllerDialog();
            }
        } else {
            openLevelDialog();
        }
    } else if (id == OIS::MB_Middle && mCameraNode) {
        // Resets the zoom to CameraDistance and the far clip to its starting value.
        Ogre::Vector3 p = mCameraNode->getPosition();
        p.z = CameraDistance;
        mCameraNode->setPosition(p);
        if (mContext.camera) mContext.camera->setFarClipDistance(300);
    }
    return true;
}

bool LevelEditor::keyPressed(const OIS::KeyEvent& arg) {
    CEGUI::GUIContext* gui = guiContext();
    GuiInput::injectKeyDown(gui, arg);
    const GameOptions& keys = mContext.gameOptions;
    switch (arg.key) {
        case OIS::KC_LCONTROL:
        case OIS::KC_RCONTROL:
            // Modifiers are tracked before any other check, so a question or an edit box cannot
            // leave them stuck.
            mControlDown = true;
            return true;
        case OIS::KC_LSHIFT:
        case OIS::KC_RSHIFT:
            mShiftDown = true;
            return true;
        default:
            break;
    }
    if (mChoice) {
        // Return takes the first answer; the Quit key the one that changes
        // nothing ("OK" or "Stay"), when there is one.
        mSwallowRelease = arg.key;
        if (arg.key == OIS::KC_RETURN || arg.key == OIS::KC_NUMPADENTER) {
            if (!mChoice->getChoices().empty()) mChoice->choose(mChoice->getChoices()[0].caption);
        } else if (keys.isKeyBound(GameOptions::Quit, arg.key)) {
            // Tries "OK" first, then "Stay"; when a question has neither, the key does nothing.
            if (!mChoice->choose("OK")) mChoice->choose("Stay");
        }
        return true;
    }
    // Quit is checked before the edit-box check, so it works even while typing.
    if (keys.isKeyBound(GameOptions::Quit, arg.key)) {
        requestQuit();
        return true;
    }
    // Keys typed into a dialog's box are the box's, and a question waits
    // for its answer.
    CEGUI::Window* active = mSheet ? mSheet->getActiveChild() : nullptr;
    const bool typing = active && dynamic_cast<CEGUI::Editbox*>(active) != nullptr;
    if (typing || mChoice) return true;

    // Every key pressed with Ctrl down is handled here, as a shortcut or not at all. Both
    // Ctrl+Shift+Z and Ctrl+Y redo.
    if (mControlDown) {
        if (arg.key == OIS::KC_Z && mShiftDown) {
            redo();
        } else if (arg.key == OIS::KC_Z) {
            undo();
        } else if (arg.key == OIS::KC_Y) {
            redo();
        } else if (arg.key == OIS::KC_D) {
            duplicateSelected();
        } else if (arg.key == OIS::KC_S) {
            saveLevel();
        }
        return true;
    }
    if (arg.key == OIS::KC_F5) {
        startPlayTest();
        return true;
    }
    if (arg.key == OIS::KC_G) {
        mGridOn = !mGridOn;
        updateStatus();
        return true;
    }
    if (arg.key == OIS::KC_LBRACKET || arg.key == OIS::KC_RBRACKET) {
        // Finer or coarser grid, between a quarter unit and 32 units.
        mGridSize = arg.key == OIS::KC_LBRACKET ? std::max(0.25f, mGridSize / 2)
                                                : std::min(32.0f, mGridSize * 2);
        // Halving from 1 gives 0.5 and then 0.25, where it stays; doubling stops at 32.
        updateStatus();
        return true;
    }
    // The pan flags stay set until keyReleased clears them; getPanVelocity reads them on every
    // frame.
    if (keys.isKeyBound(GameOptions::EditorLeft, arg.key)) mPanLeft = true;
    if (keys.isKeyBound(GameOptions::EditorRight, arg.key)) mPanRight = true;
    if (keys.isKeyBound(GameOptions::EditorUp, arg.key)) mPanUp = true;
    if (keys.isKeyBound(GameOptions::EditorDown, arg.key)) mPanDown = true;
    return true;
}

bool LevelEditor::keyReleased(const OIS::KeyEvent& arg) {
    GuiInput::injectKeyUp(guiContext(), arg);
    const GameOptions& keys = mContext.gameOptions;
    switch (arg.key) {
        case OIS::KC_LCONTROL:
        case OIS::KC_RCONTROL:
            mControlDown = false;
            return true;
        case OIS::KC_LSHIFT:
        case OIS::KC_RSHIFT:
            mShiftDown = false;
            return true;
        default:
            break;
    }
    // Released keys always stop their pan, even while typing.
    if (keys.isKeyBound(GameOptions::EditorLeft, arg.key)) mPanLeft = false;
    if (keys.isKeyBound(GameOptions::EditorRight, arg.key)) mPanRight = false;
    if (keys.isKeyBound(GameOptions::EditorUp, arg.key)) mPanUp = false;
    if (keys.isKeyBound(GameOptions::EditorDown, arg.key)) mPanDown = false;
    CEGUI::Window* active = mSheet ? mSheet->getActiveChild() : nullptr;
    const bool typing = active && dynamic_cast<CEGUI::Editbox*>(active) != nullptr;
    // Create and Delete act on key release, and not while typing, while a question is open or
    // while Ctrl is held.
    if (typing || mChoice || mControlDown) return true;
    // The Return that answered a question is not also a Create.
    if (mSwallowRelease == arg.key) {
        mSwallowRelease = OIS::KC_UNASSIGNED;
        return true;
    }
    if (keys.isKeyBound(GameOptions::EditorConfirm, arg.key)) {
        createElement();
    } else if (keys.isKeyBound(GameOptions::EditorDelete, arg.key)) {
        deleteSelected();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Leaving

void LevelEditor::requestQuit() {
    // A drag in progress is finished first so that it counts among the changes.
    if (mDragging) endDrag();
    if (!hasUnsavedChanges()) {
        leave();
        return;
    }
    // Offers three answers. "Save and leave" leaves only when saveLevel reports success, so a
    // failed save keeps the editor open.
    ask("Unsaved changes",
        "The level \"" + mLevel.getFilename() +
            "\" has changes that are not saved. Save them before leaving the editor?",
        {{"Save and leave",
          [this] {
              if (saveLevel()) leave();
          }},
         {"Leave without saving",
          [this] {
              // The designer threw the work away: no restore offer later.
              std::error_code ignored;
              // The error_code overload does not throw, so a missing recovery file causes no
              // failure.
              std::filesystem::remove(mRecoveryPath, ignored);
              leave();
          }},
         {"Stay", [] {}}});
}

void LevelEditor::leave() {
    // From now on frameStarted and frameEnded return false.
    mRunning = false;
    // Opened from a level: leaving returns to the screen below that level.
    std::vector<OgreListener*>* stack = mContext.stateStack;
    if (!stack) return;
    auto self = std::find(stack->begin(), stack->end(), this);
    // Nothing more is done when the editor is not on the stack or no state lies below it.
    if (self == stack->end() || self == stack->begin()) return;
    OgreListener* below = *(self - 1);
    // Only an in-game state directly below the editor is removed from the stack and deleted; any
    // other state stays.
    if (dynamic_cast<InGame*>(below)) {
        stack->erase(self - 1);
        delete below;
    }
}

// The state in which levels are built: the level's elements in the scene,
// picked and dragged with the mouse, made from prototypes, deleted, edited
// through property dialogs (element, controller, level), with undo and redo,
// grid snapping, a play-test, autosave to a recovery file, and saving to the
// levels folder with the level checks shown. Opened by the level-editor load
// screen (a new level or a chosen file) and by F10 in a level.
#pragma once

#include <OgreVector.h>

#include <boost/signals2/signal.hpp>
#include <boost/signals2/trackable.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/OgreListener.h"
#include "app/StateContext.h"
#include "editor/EditHistory.h"
#include "editor/Prototypes.h"
#include "model/Level.h"

namespace CEGUI {
class Window;
class Listbox;
class GUIContext;
class EventArgs;
}  // namespace CEGUI
namespace Ogre {
class Light;
class Ray;
class SceneNode;
}  // namespace Ogre
namespace Physics {
class World;
}
class ChoiceWindow;
class HasProperties;
class PropertyDialog;

class LevelEditor : public OgreListener, public boost::signals2::trackable {
public:
    typedef boost::signals2::signal<void(const LevelEditor&)> ClosedSignal;

    // A new level ("untitled.level"), or the level file at levelPath (the
    // caller builds it as getLevelsFolder() + name + ".level"). Throws
    // std::exception with a message naming the file when it cannot be read
    // or built; nothing is left behind in the scene or the GUI then.
    explicit LevelEditor(const StateContext& context, const std::string& levelPath = "");
    // Takes the level out of the scene, removes the GUI and the camera node,
    // writes the prototypes to the elements folder and fires editorClosed.
    ~LevelEditor() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;

    ClosedSignal editorClosed;

    // What the buttons and keys do; public for the tests.
    // Creates an element from the selected prototype where the cursor
    // points; returns it (null without a selected prototype).
    ElementPtr createElement();
    void deleteSelected();
    // Ctrl+D: a copy of the selected element, controller settings and all,
    // one grid step to the right and down.
    ElementPtr duplicateSelected();
    // Writes the level (without placeholders) to the levels folder under
    // its "Filename"; shows the checks' findings, or why it failed. True
    // when the file was written.
    bool saveLevel();
    // Refused (false) while dragging or when there is nothing to undo/redo.
    bool undo();
    bool redo();
    // Opens the dialog of the selected element, its controller, the level;
    // nothing when one is open for that object already. Returns the dialog.
    PropertyDialog* openElementDialog();
    PropertyDialog* openControllerDialog();
    PropertyDialog* openLevelDialog();
    // F5: saves to the recovery file and plays the level from its start in
    // an in-game state above the editor; Escape, death or the exit come
    // back. False (with the reason shown) when it could not start.
    bool startPlayTest();
    // The Quit key: asks first when there are unsaved changes.
    void requestQuit();
    void selectPrototype(const std::string& name);
    void selectElement(const ElementPtr& element);
    // Writes the recovery file now (autosave does this every two minutes).
    bool writeRecovery();

    // What tests look at.
    bool isRunning() const { return mRunning; }
    const Level& getLevel() const { return mLevel; }
    Level& getLevel() { return mLevel; }
    const PrototypeMap& getPrototypes() const { return mPrototypes; }
    const ElementPtr& getSelectedPrototype() const { return mSelectedPrototype; }
    const ElementPtr& getSelectedElement() const { return mSelectedElement; }
    Ogre::SceneNode* getCameraNode() const { return mCameraNode; }
    Ogre::Light* getLight() const { return mLight; }
    Physics::World* getWorld() const { return mWorld; }
    CEGUI::Window* getSheet() const { return mSheet; }
    Ogre::Vector2 getPanVelocity() const;
    bool isDragging() const { return mDragging; }
    bool hasUnsavedChanges() const;
    const EditHistory& getHistory() const { return mHistory; }
    const std::vector<std::unique_ptr<PropertyDialog>>& getDialogs() const { return mDialogs; }
    // The open question or message window (null when none).
    ChoiceWindow* getChoiceWindow() const { return mChoice.get(); }
    bool isPlayTesting() const { return mPlayTesting; }
    const std::string& getRecoveryPath() const { return mRecoveryPath; }
    std::string getStatusText() const;
    bool isGridOn() const { return mGridOn; }
    float getGridSize() const { return mGridSize; }
    // Where the cursor's ray meets the plane Z = z.
    Ogre::Vector3 cursorPointOnPlane(float z) const;

    // Editor constants.
    static constexpr float PanSpeed = 40;
    static constexpr float CameraDistance = 150;
    static constexpr float AutosaveSeconds = 120;
    static constexpr float DefaultGridSize = 2;

    // Placeholders: a model for elements without one, and a marker for
    // elements that are not seen; never stored.
    static void showPlaceholders(LevelElement& element);
    static void removePlaceholders(Level& level);

    // The folder of the recovery files.
    static std::string getRecoveryFolder();

private:
    void setupScene(bool newLevel);
    void setupGui();
    void teardown();
    void writePrototypesOnClose();
    CEGUI::GUIContext* guiContext() const;
    void restoreGui();
    // Every switched-on emitter's beam, cast again without telling targets.
    void castEmitterBeams();
    void updateButtons();
    void updateStatus();

    // Elements in and out of the editor's scene.
    void adopt(const ElementPtr& element);
    void addToScene(const ElementPtr& element);
    void removeFromScene(LevelElement& element);
    void onElementRenamed(const std::string& oldName, LevelElement& element);
    ElementPtr findElement(const std::string& name) const;
    static ElementPtr snapshot(const LevelElement& element);
    ElementPtr restoreFrom(const ElementPtr& snapshot);

    // Undo and redo.
    void record(EditStep step);
    void applyElementChange(const ElementPtr& from, const ElementPtr& to);
    void applyLevelSettings(const LevelSettings& settings);
    LevelSettings currentLevelSettings() const;
    void afterHistoryMove(const std::string& selectedName);

    // Picking and dragging.
    Ogre::Ray cursorRay() const;
    bool cursorOverGui() const;
    ElementPtr pick() const;
    Ogre::Vector3 snap(const Ogre::Vector3& point) const;
    void endDrag();

    // Property dialogs.
    PropertyDialog* openDialog(HasProperties& object, int kind, const std::string& elementName);
    PropertyDialog* findDialog(int kind, const std::string& elementName) const;
    std::string applyProperty(PropertyDialog& dialog, const std::string& name,
                              const std::string& value);
    std::string applyLevelProperty(const std::string& name, const std::string& value);
    void closeDialog(PropertyDialog& dialog);
    void closeDialogsOf(const std::string& elementName);
    void rebindDialogs();

    // Windows above the editor.
    void showMessage(const std::string& title, const std::string& text);
    void ask(const std::string& title, const std::string& text,
             std::vector<std::pair<std::string, std::function<void()>>> choices);
    void closeChoice();
    void offerRecovery();
    void restoreRecovery();
    void leave();
    void endPlayTest();

    // GUI events.
    bool onPrototypeSelected(const CEGUI::EventArgs& args);
    bool onCreate(const CEGUI::EventArgs& args);
    bool onDelete(const CEGUI::EventArgs& args);
    bool onProperties(const CEGUI::EventArgs& args);
    bool onControllerProperties(const CEGUI::EventArgs& args);
    bool onLevelProperties(const CEGUI::EventArgs& args);
    bool onSaveLevel(const CEGUI::EventArgs& args);

    StateContext mContext;
    Level mLevel;
    std::string mLevelPath;
    Physics::World* mWorld = nullptr;
    Ogre::SceneNode* mCameraNode = nullptr;
    Ogre::Light* mLight = nullptr;
    Ogre::SceneNode* mLightNode = nullptr;

    CEGUI::Window* mSheet = nullptr;
    CEGUI::Window* mLeftPane = nullptr;
    CEGUI::Listbox* mPrototypeList = nullptr;
    CEGUI::Window* mCreateButton = nullptr;
    CEGUI::Window* mDeleteButton = nullptr;
    CEGUI::Window* mPropertiesButton = nullptr;
    CEGUI::Window* mControllerButton = nullptr;
    CEGUI::Window* mStatus = nullptr;
    std::vector<std::unique_ptr<PropertyDialog>> mDialogs;
    std::unique_ptr<ChoiceWindow> mChoice;

    PrototypeMap mPrototypes;
    ElementPtr mSelectedPrototype;
    ElementPtr mSelectedElement;

    // Held editor keys; the pan velocity follows from them.
    bool mPanLeft = false, mPanRight = false, mPanUp = false, mPanDown = false;
    bool mControlDown = false, mShiftDown = false;
    // A key whose press answered a question: its release does nothing more.
    OIS::KeyCode mSwallowRelease = OIS::KC_UNASSIGNED;
    bool mDragging = false;
    Ogre::Vector3 mDragOffset = Ogre::Vector3::ZERO;
    ElementPtr mDragStart;
    int mNameCounter = 0;
    bool mRunning = true;

    bool mGridOn = true;
    float mGridSize = DefaultGridSize;

    EditHistory mHistory;
    // The state the level file holds (0: as opened; -1: none, unsaved).
    unsigned long mSavedState = 0;
    unsigned long mRecoveredState = 0;
    float mAutosaveClock = 0;
    std::string mRecoveryPath;

    bool mPlayTesting = false;
    Ogre::Vector3 mCameraBeforePlayTest = Ogre::Vector3::ZERO;
};

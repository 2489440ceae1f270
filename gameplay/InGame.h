// The state that plays one level: it owns the physics world and the running
// level, puts the player at the start, steps physics and element behaviour
// every frame, moves the camera after the player, keeps the level timer and
// the health read-out, and hands over to the game-over and end-of-level
// screens, which report back through their signals.
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/trackable.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/OgreListener.h"
#include "app/StateContext.h"
#include "gameplay/FrameRateMeter.h"
#include "gameplay/FrameStepper.h"
#include "model/Game.h"

namespace CEGUI {
class Window;
class GUIContext;
}  // namespace CEGUI
namespace Ogre {
class Light;
class SceneNode;
}  // namespace Ogre
namespace Physics {
class World;
class StepHandler;
}  // namespace Physics
class BWCollisionListener;
class Enemy;
class HeadUpDisplay;
class Exit;
class Level;
class LevelEditor;
class LevelElement;
class Pickup;
class Player;
class PlayerController;
class PopupController;

class InGame : public OgreListener, public boost::signals2::trackable {
public:
    // Sets up the GUI, camera, light and physics world, then loads the level
    // the game is on. Throws std::exception with a message the player can
    // read when that level cannot be read; nothing is left behind then.
    InGame(const StateContext& context, const Game& game);
    // A play-test from the level editor: the level is read from levelPath,
    // and Escape, F10, dying or reaching an exit end the state (back to the
    // editor below) instead of opening the next screen; nothing is saved and
    // no best time is recorded. Its camera node and light have names of
    // their own, so that a level below the editor (F10) keeps its own.
    struct PlayTest {
        std::string levelPath;
    };
    InGame(const StateContext& context, const Game& game, const PlayTest& playTest);
    ~InGame() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool buttonPressed(const OIS::JoyStickEvent& arg, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& arg, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& arg, int axis) override;

    // Closes every open message sign, as its close button does; returns
    // how many were open.
    int closeOpenSigns();

    // (Re)loads the level the game is on. Throws like the constructor; the
    // running level is only replaced once the new one has been read.
    void loadLevel();

    // What the level's objects and the screens above call.
    void onPlayerAttacked(Player& player, int damage, const Enemy& enemy);
    void onPlayerDamaged(Player& player, int damage);
    void onPlayerDied(Player& player);
    void onTimePaused(Player& player, bool on);
    void onExitReached(LevelElement& collector, Exit& exit);
    void onPickupCollected(LevelElement& collector, Pickup& pickup);
    void scheduleRemoval(LevelElement& element);
    void onPopupShown(PopupController& popup);
    void onPopupClosed(PopupController& popup);
    void onRetry();
    void onQuit();
    void onContinue(const std::string& nextLevelFilename);
    void onSaveAndQuit();
    // The level editor opened with F10 has closed: play the level again.
    void onEditorClosed(const LevelEditor& editor);

    // What tests and the screens may look at.
    bool isRunning() const { return mRunning; }
    bool isPlayTest() const { return mPlayTest != nullptr; }
    bool isLeaving() const { return mLeaving; }
    // Whether the player has reached an exit of the level being played.
    bool hasReachedExit() const { return mExitReached; }
    bool isPaused() const { return mStepper->isPaused(); }
    bool isTimePaused() const { return mStepper->isTimePaused(); }
    bool isViewingLevel() const { return mStepper->isViewingLevel(); }
    float getElapsedTime() const { return mStepper->getElapsedTime(); }
    // What plays each frame: the timer, the flags and the update schedule.
    const FrameStepper& getFrameStepper() const { return *mStepper; }
    const Game& getGame() const { return mGame; }
    Level* getLevel() const { return mLevel.get(); }
    Player* getPlayer() const;
    PlayerController* getPlayerController() const { return mPlayerController.get(); }
    Physics::World* getWorld() const { return mWorld; }
    Ogre::SceneNode* getCameraNode() const { return mCameraNode; }
    const Ogre::Vector3& getOverviewPosition() const { return mOverviewPosition; }
    const Ogre::Vector3& getLevelSize() const { return mLevelSize; }
    std::string getHealthText() const;
    // The read-outs over the level (time, time to beat, pause, effects, health).
    const HeadUpDisplay& getHeadUpDisplay() const { return *mHud; }

    // How far the camera stays from the level plane.
    static constexpr float CameraDistance = FrameStepper::CameraDistance;

private:
    InGame(const StateContext& context, const Game& game, std::unique_ptr<PlayTest> playTest);
    void setupGui();
    void setupCamera();
    void setupLighting();
    void setupPhysics();
    void connectLevel(Player& player);
    void computeLevelExtent();

    // Releases everything the state made; safe to call twice.
    void teardown();

    // Performs the first action of 0..last bound to the input, on press or
    // release; the joystick's buttons skip the keyboard-only Look action.
    bool pressAction(int action);
    bool releaseAction(int action);
    void playOneShot(const std::string& fileName);
    void resetAfterReload();
    // A level that cannot be read after play began: the player is told on
    // the main menu and this state ends.
    void abandon(const std::string& message);
    CEGUI::GUIContext* guiContext() const;
    void hideCursor();
    void openLevelEditor();
    std::string levelPath() const;

    StateContext mContext;
    CEGUI::Window* mSheet = nullptr;
    std::unique_ptr<HeadUpDisplay> mHud;
    bool mRunning = true;
    bool mExitReached = false;
    std::unique_ptr<Level> mLevel;
    Game mGame;
    boost::shared_ptr<PlayerController> mPlayerController;
    int mMusic = 0;
    int mMusicChannel = -1;
    Physics::World* mWorld = nullptr;
    Physics::StepHandler* mStepHandler = nullptr;
    BWCollisionListener* mCollisionListener = nullptr;
    Ogre::Light* mSun = nullptr;
    Ogre::SceneNode* mSunNode = nullptr;
    Ogre::SceneNode* mCameraNode = nullptr;
    // The frame order; it holds the timer, the pause flags and the removals.
    std::unique_ptr<FrameStepper> mStepper;
    bool mLeaving = false;
    // Set for a play-test from the editor.
    std::unique_ptr<PlayTest> mPlayTest;
    // Set once the game-over screen is up, so that a second death in the
    // same frame (a beam and a fall) does not open it twice.
    bool mGameOverShown = false;
    Ogre::Vector3 mLevelSize = Ogre::Vector3::ZERO;
    Ogre::Vector3 mLevelCentre = Ogre::Vector3::ZERO;
    Ogre::Vector3 mOverviewPosition = Ogre::Vector3::ZERO;
    // Frames shown while the level ran, for the frame rates in the log. The
    // frame that carries a level's loading is left out.
    FrameRateMeter mFrameRate;
    bool mLevelJustLoaded = false;
};

/*
 * Runs one level as the in-game state. The constructor builds the GUI sheet, camera node, sun and
 * physics world, then loads the level; teardown undoes all of it and serves both the destructor
 * and a throwing constructor. loadLevel reads the new level before dropping the running one,
 * places the player at the start marker and binds the player's and elements' signals to the
 * handlers below. Each frame, frameEnded advances the FrameStepper and the HUD. Input goes through
 * the ordered Actions table. Death, the exit and signs pause the stepper or push end screens, and
 * clearing mRunning ends the state.
 */
#include "gameplay/InGame.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/GuiInput.h"
#include "app/SoundManager.h"
#include "editor/LevelEditor.h"
#include "elements/Enemy.h"
#include "elements/Pickup.h"
#include "gameplay/BWCollisionListener.h"
#include "gameplay/GamePhysics.h"
#include "gameplay/HeadUpDisplay.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"
#include "physics/StepHandler.h"
#include "physics/World.h"
#include "platform/UserDataFolder.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"
#include "screens/MainMenuMessage.h"

namespace {

// Played when the game has no current level yet.
const char* const FirstLevel = "TutorialLevel.level";
const char* const InGameFont = "Corinthian-12";
// Where the camera node starts and where it goes back to after a reload.
const Ogre::Vector3 CameraStart(0, 60, InGame::CameraDistance);

// Writes only when an Ogre log manager exists, so it can be called during set-up and teardown
// alike.
void logLine(const std::string& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(line);
}

}  // namespace

// The play-test is copied to the heap. Having one gives the scene objects "PlayTest/" names and
// makes death, the exit and the editor key simply end this state.
InGame::InGame(const StateContext& context, const Game& game, const PlayTest& playTest)
    : InGame(context, game, std::make_unique<PlayTest>(playTest)) {}

InGame::InGame(const StateContext& context, const Game& game) : InGame(context, game, nullptr) {}

// Order matters: setupPhysics hands the stepper mCameraNode, so the camera comes first, and
// loadLevel needs the world, the stepper and the HUD.
InGame::InGame(const StateContext& context, const Game& game, std::unique_ptr<PlayTest> playTest)
    : mContext(context), mGame(game), mPlayTest(std::move(playTest)) {
    setupGui();
    setupCamera();
    setupLighting();
    setupPhysics();
    try {
        loadLevel();
    } catch (...) {
        // The destructor does not run for a constructor that throws: leave
        // the scene and the GUI as they were.
        teardown();
        throw;
    }
    hideCursor();
}

InGame::~InGame() {
    teardown();
}

// Releases users before what they use: the controller and the stepper's level before the level,
// the HUD before its sheet, the stepper and step handler before the world, and the world's
// listener unhooked before it is deleted. Each pointer is set to null after release, so a later
// call finds nothing left to free.
void InGame::teardown() {
    // The rate line is logged only when frames were counted and time passed.
    if (mLevel && mFrameRate.frames() > 0 && mFrameRate.seconds() > 0) {
        char rate[200];
        std::snprintf(rate, sizeof rate,
                      "%ld frames in %.1f s: %.1f frames per second, %.1f in the slowest second",
                      mFrameRate.frames(), mFrameRate.seconds(), mFrameRate.averageRate(),
                      mFrameRate.slowestSecondRate());
        logLine("Left " + mGame.getCurrentLevelFilename() + " after " + rate);
    }
    if (mContext.soundManager) mContext.soundManager->StopSound(&mMusicChannel);
    mPlayerController.reset();
    if (mStepper) mStepper->setLevel(nullptr);
    if (mLevel) {
        mLevel->setBuilt(false);
        mLevel.reset();
    }
    Ogre::SceneManager* scene = mContext.sceneManager;
    if (scene && mCameraNode) {
        // The camera is detached only if it still hangs on this node; one attached elsewhere is
        // left there.
        if (mContext.camera && mContext.camera->getParentSceneNode() == mCameraNode)
            mCameraNode->detachObject(mContext.camera);
        scene->destroySceneNode(mCameraNode);
        mCameraNode = nullptr;
    }
    // The sun goes too, so that the next game can light its scene again.
    if (scene && mSun) {
        scene->destroyLight(mSun);
        mSun = nullptr;
    }
    if (scene && mSunNode) {
        scene->destroySceneNode(mSunNode);
        mSunNode = nullptr;
    }
    if (mSheet) {
        if (CEGUI::GUIContext* gui = guiContext()) {
            // The root window is cleared only if it is still this sheet.
            if (gui->getRootWindow() == mSheet) gui->setRootWindow(nullptr);
        }
        // The HUD was built on the sheet, so it goes before the sheet is destroyed.
        mHud.reset();
        CEGUI::WindowManager::getSingleton().destroyWindow(mSheet);
        mSheet = nullptr;
    }
    // Also covers the HUD made without a GUI, which has no sheet.
    mHud.reset();
    mStepper.reset();
    delete mStepHandler;
    mStepHandler = nullptr;
    if (mWorld) mWorld->setCollisionListener(nullptr);
    delete mWorld;
    mWorld = nullptr;
    delete mCollisionListener;
    mCollisionListener = nullptr;
}

// ---------------------------------------------------------------------------
// Set-up

CEGUI::GUIContext* InGame::guiContext() const {
    // Null when the context has no GUI system; every caller checks for that.
    return mContext.guiSystem ? &mContext.guiSystem->getDefaultGUIContext() : nullptr;
}

void InGame::hideCursor() {
    if (CEGUI::GUIContext* gui = guiContext()) gui->getMouseCursor().hide();
}

void InGame::setupGui() {
    CEGUI::GUIContext* gui = guiContext();
    // Without a GUI the HUD gets a null sheet and no window is created.
    if (!gui) {
        mHud = std::make_unique<HeadUpDisplay>(nullptr);
        return;
    }
    auto& windows = CEGUI::WindowManager::getSingleton();
    // The font is set only when defined, so a missing font keeps the current default.
    if (CEGUI::FontManager::getSingleton().isDefined(InGameFont)) gui->setDefaultFont(InGameFont);
    mSheet = windows.createWindow("DefaultWindow", "InGame/Sheet");
    gui->setRootWindow(mSheet);
    mHud = std::make_unique<HeadUpDisplay>(mSheet);
}

void InGame::setupCamera() {
    Ogre::SceneManager* scene = mContext.sceneManager;
    // A play-test runs with the editor below it on the state stack, and names must be unique in
    // one scene manager; hence the "PlayTest/" names.
    mCameraNode = scene->getRootSceneNode()->createChildSceneNode(mPlayTest ? "PlayTest/CameraNode"
                                                                            : "CameraNode");
    if (Ogre::Camera* camera = mContext.camera) {
        // An Ogre movable object can have only one parent, so the camera is taken off any earlier
        // one first.
        if (camera->isAttached()) camera->detachFromParent();
        mCameraNode->attachObject(camera);
        camera->setNearClipDistance(5);
        camera->setFarClipDistance(1000);
    }
    // The camera looks along -Z from (0, 60, 150) at (0, 60, 0): the node
    // carries the position, the camera keeps the identity orientation.
    mCameraNode->setPosition(CameraStart);
}

void InGame::setupLighting() {
    Ogre::SceneManager* scene = mContext.sceneManager;
    scene->setAmbientLight(Ogre::ColourValue(0.7125f, 0.7125f, 0.6375f, 1.0f));
    // How shadows are drawn is the player's graphics setting, chosen for the
    // scene once at start (app/GraphicsSettings.h).
    mSun = scene->createLight(mPlayTest ? "PlayTest/Sun" : "Sun");
    mSun->setType(Ogre::Light::LT_DIRECTIONAL);
    mSun->setDiffuseColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    mSun->setSpecularColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    mSunNode =
        scene->getRootSceneNode()->createChildSceneNode(mPlayTest ? "PlayTest/SunNode" : "SunNode");
    mSunNode->attachObject(mSun);
    // A directional light only has a direction: down, left and into the screen.
    mSunNode->setDirection(Ogre::Vector3(-0.4f, -0.4f, -1.0f), Ogre::Node::TS_WORLD);
}

void InGame::setupPhysics() {
    // The world, step handler and collision listener are raw pointers owned here and deleted in
    // teardown.
    mWorld = new Physics::World(mContext.sceneManager);
    GamePhysics::configure(*mWorld);
    mStepHandler = GamePhysics::createStepHandler(*mWorld);
    mStepper = std::make_unique<FrameStepper>(*mWorld, *mStepHandler);
    // Needs mCameraNode, which setupCamera made.
    mStepper->setCamera(mCameraNode);
    mCollisionListener = new BWCollisionListener();
    mWorld->setCollisionListener(mCollisionListener);
}

// ---------------------------------------------------------------------------
// Loading a level

void InGame::loadLevel() {
    // With no current level, the game starts at the tutorial.
    if (mGame.getCurrentLevelFilename().empty()) mGame.setCurrentLevelFilename(FirstLevel);

    // Read first: a level that cannot be read leaves the running one alone.
    std::unique_ptr<Level> level = Level::load(levelPath());

    // Reached only when the read succeeded. The controller and stepper let go of the old level
    // before it is unbuilt and freed, so no step reaches a level that is going away.
    mPlayerController.reset();
    mStepper->setLevel(nullptr);
    mStepper->setPlayer(nullptr);
    if (mLevel) {
        mLevel->setBuilt(false);
        mLevel.reset();
    }
    mLevel = std::move(level);
    // Per-level flags: death and the exit can act once more, and the first frame after loading
    // stays out of the frame-rate count.
    mGameOverShown = false;
    mExitReached = false;
    mLevelJustLoaded = true;

    mLevel->setEnvironment(mContext.sceneManager, mWorld, mContext.soundManager);
    mLevel->setBuilt(true);
    BackgroundLayer::hideCoveredLayers(*mLevel);
    // Measured before the player is added, so only the level's own elements count.
    computeLevelExtent();

    // Silences the previous level before the new music starts.
    if (mContext.soundManager) mContext.soundManager->StopAllSounds();

    auto player = boost::make_shared<Player>();
    player->setEnvironment(mContext.sceneManager, mWorld, mContext.soundManager);
    IRepresentation& look = *player->getRepresentation();
    look.setName("Player");
    // Each change to the representation is followed by the matching fire call. The rotation turns
    // the model's -Z onto +X.
    look.setScale(Ogre::Vector3(0.1f, 0.1f, 0.1f));
    player->fireScaleChanged();
    look.setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(Ogre::Vector3::UNIT_X));
    player->fireOrientationChanged();
    look.setAffectedByGravity(true);
    player->connectHurtByEnemy(boost::bind(&InGame::onPlayerAttacked, this, boost::placeholders::_1,
                                           boost::placeholders::_2, boost::placeholders::_3));
    player->connectDamaged(boost::bind(&InGame::onPlayerDamaged, this, boost::placeholders::_1,
                                       boost::placeholders::_2));

    // The last element whose name begins with "Start" (in name order) wins.
    for (const auto& entry : mLevel->getElements()) {
        // compare(0, 5, ...) tests the first five characters, so "Start" and "StartB" both match
        // and shorter names never do.
        if (entry.first.compare(0, 5, "Start") == 0) {
            look.setPosition(entry.second->getRepresentation()->getPosition());
            player->firePositionChanged();
        }
    }

    // Building replaces the representation with its built form.
    player->setBuilt(true);
    IRepresentation& built = *player->getRepresentation();
    // Raises the hitbox centre by half the built height: a built size y of 18 gives (0, 9, 0). The
    // player states' use ray starts there.
    built.setHitboxOffset(Ogre::Vector3(0, built.getSize().y * 0.5f, 0));
    // Only the built player has the mesh's animations.
    if (built.hasAnimation("Walk")) built.getAnimation("Walk").setLooping(true);
    // Added after the extent and the start marker, so neither counts the player itself.
    mLevel->addElement(player);
    // If the controller is not a PlayerController, the cast gives null and every player action
    // below is ignored.
    mPlayerController = boost::dynamic_pointer_cast<PlayerController>(player->getController());

    connectLevel(*player);
    // Runs after connectLevel has bound the enemies' and signs' signals.
    mLevel->linkControllers();
    mStepper->setLevel(mLevel.get());
    mStepper->setPlayer(player.get());
    // The HUD starts from the player's current health.
    mHud->startLevel(*mLevel, player->getHealth());

    // 0 means no music; frameEnded tests for it.
    mMusic = 0;
    if (mContext.soundManager && !mLevel->getMusicFilename().empty()) {
        mMusic = mContext.soundManager->CreateSound(mLevel->getMusicFilename(), 4);
        mContext.soundManager->PlaySound(mMusic, mCameraNode, &mMusicChannel);
    }
}

void InGame::connectLevel(Player& player) {
    using boost::placeholders::_1;
    using boost::placeholders::_2;
    // Dying and falling share one handler, which acts once per level.
    player.connectDied(boost::bind(&InGame::onPlayerDied, this, _1));
    player.connectFell(boost::bind(&InGame::onPlayerDied, this, _1));
    player.connectTimePaused(boost::bind(&InGame::onTimePaused, this, _1, _2));
    player.connectCollidedWithExit(boost::bind(&InGame::onExitReached, this, _1, _2));
    player.connectCollidedWithPickup(boost::bind(&InGame::onPickupCollected, this, _1, _2));
    for (const auto& entry : mLevel->getElements()) {
        // A dead enemy leaves the level on the next frame.
        if (auto enemy = boost::dynamic_pointer_cast<Enemy>(entry.second))
            enemy->connectDied(boost::bind(&InGame::scheduleRemoval, this, _1));
        // Message signs pause the game while their window is open.
        if (auto popup =
                boost::dynamic_pointer_cast<PopupController>(entry.second->getController())) {
            // Opening and closing a sign set and clear the stepper's pause flag.
            popup->connectOpened(boost::bind(&InGame::onPopupShown, this, _1));
            popup->connectClosed(boost::bind(&InGame::onPopupClosed, this, _1));
        }
    }
}

// Takes the bounding rectangle of element positions (not their sizes). Only visible elements with
// a model count, and background layers never do. From it come the level's centre and a camera
// distance for the overview.
void InGame::computeLevelExtent() {
    const float big = std::numeric_limits<float>::max();
    Ogre::Vector2 low(big, big), high(-big, -big);
    for (const auto& entry : mLevel->getElements()) {
        const LevelElement& element = *entry.second;
        const IRepresentation& look = *element.getRepresentation();
        if (element.getTypeName() == "BackgroundLayer" || !look.isVisible() ||
            look.getModelName().empty())
            continue;
        const Ogre::Vector3 p = look.getPosition();
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        high.x = std::max(high.x, p.x);
        high.y = std::max(high.y, p.y);
    }
    // Only when nothing counted does low.x stay above high.x, since low starts at +max and high at
    // -max.
    if (low.x > high.x) {
        // Nothing visible: an empty extent around the origin.
        low = high = Ogre::Vector2::ZERO;
    }
    mLevelSize = Ogre::Vector3(high.x - low.x, high.y - low.y, 0);
    // Positions x from -20 to 80 and y from 0 to 40 give size (100, 40) and centre (30, 20).
    mLevelCentre = Ogre::Vector3(low.x, low.y, 0) + mLevelSize * 0.5f;

    // Far enough back that the whole level fits the view, by height or by
    // width, with a tenth to spare.
    const float fovY = mContext.camera ? mContext.camera->getFOVy().valueDegrees() : 45.0f;
    // tan 45° is 1, so zY is 1.1 × height, while zX uses tan(90° − fovY). With fovY 45 and size
    // (100, 40): zY = 44, zX = 110, so the camera sits at z 110. Without a camera, fovY counts as
    // 45.
    const float zY = std::tan(Ogre::Degree(45).valueRadians()) * mLevelSize.y * 1.1f;
    const float zX = std::tan(Ogre::Degree(90 - fovY).valueRadians()) * mLevelSize.x * 1.1f;
    mOverviewPosition = Ogre::Vector3(mLevelCentre.x, mLevelCentre.y, zY > zX ? zY : zX);
    mStepper->setOverviewPosition(mOverviewPosition);
}

Player* InGame::getPlayer() const {
    // Null when there is no player controller.
    return mPlayerController ? &mPlayerController->getPlayer() : nullptr;
}

// ---------------------------------------------------------------------------
// Frames

bool InGame::frameStarted(const Ogre::FrameEvent&) {
    // While the editor owns the scene, only the running flag is reported.
    if (mLeaving) return mRunning;
    // Reapplied every frame, so whatever another state set on the shared GUI context is replaced
    // while this state runs.
    if (CEGUI::GUIContext* gui = guiContext()) {
        if (mSheet) {
            mSheet->show();
            if (gui->getRootWindow() != mSheet) gui->setRootWindow(mSheet);
        }
        if (CEGUI::FontManager::getSingleton().isDefined(InGameFont))
            gui->setDefaultFont(InGameFont);
        if (CEGUI::ImageManager::getSingleton().isDefined("TaharezLook/MouseArrow"))
            gui->getMouseCursor().setDefaultImage("TaharezLook/MouseArrow");
    }
    // The sound manager is updated by the state delegator, with the camera's
    // node (mCameraNode) as the listener.
    return mRunning;
}

bool InGame::frameEnded(const Ogre::FrameEvent& evt) {
    // Nothing steps while leaving for the editor or when no level is loaded.
    if (mLeaving || !mLevel) return mRunning;
    const float dt = evt.timeSinceLastFrame;
    // The frame after a load stays out of the count, since its dt includes the load.
    if (mLevelJustLoaded)
        mLevelJustLoaded = false;
    else
        mFrameRate.addFrame(dt);

    // Keeps the level's music going: a track that ended starts again.
    if (mMusic != 0 && mContext.soundManager)
        mContext.soundManager->PlaySound(mMusic, mCameraNode, &mMusicChannel);

    // After the step, the HUD is updated only if a level is still there and the state is not
    // leaving.
    mStepper->step(dt);
    // The level may have gone in the step (the editor opened, a reload).
    if (mLevel && !mLeaving) mHud->update(dt, *mStepper, getPlayer());
    return mRunning;
}

// ---------------------------------------------------------------------------
// Input

namespace {

// Order matters. Indexes 0–5 act only on press, 6–8 (MoveLeft, MoveRight, Look) also act on
// release, and Look (8) is keyboard-only. The index ranges in the input handlers depend on this.
const GameOptions::KeyAssignment Actions[] = {
    GameOptions::Quit,     GameOptions::Pause,     GameOptions::OpenLevelEditor,
    GameOptions::Jump,     GameOptions::Attack,    GameOptions::Use,
    GameOptions::MoveLeft, GameOptions::MoveRight, GameOptions::Look};

// The first of Actions[first..last] that the input is bound to, or -1: one
// key may carry several actions, and only the first in this order acts.
template <class IsBound>
int firstBoundAction(int first, int last, IsBound isBound) {
    for (int action = first; action <= last; ++action) {
        if (isBound(Actions[action])) return action;
    }
    return -1;
}

}  // namespace

// Takes an index into Actions, not an assignment; returns false for an action without a case here.
bool InGame::pressAction(int action) {
    PlayerController* controller = mPlayerController.get();
    switch (Actions[action]) {
        case GameOptions::Quit:
            mRunning = false;
            break;
        case GameOptions::Pause:
            // Toggles the same flag that signs set and clear.
            mStepper->setPaused(!mStepper->isPaused());
            break;
        case GameOptions::OpenLevelEditor:
            // In a play-test, F10 goes back to the editor below.
            if (mPlayTest) {
                mRunning = false;
            } else {
                openLevelEditor();
            }
            break;
        case GameOptions::Jump:
            if (controller) controller->jump();
            break;
        case GameOptions::Attack:
            if (controller) controller->attack();
            break;
        case GameOptions::Use:
            if (controller) controller->use();
            break;
        case GameOptions::MoveLeft:
            if (controller) controller->moveLeftPressed();
            break;
        case GameOptions::MoveRight:
            if (controller) controller->moveRightPressed();
            break;
        case GameOptions::Look:
            // The overview lasts while Look is held and ends on release.
            mStepper->setViewingLevel(true);
            break;
        default:
            return false;
    }
    return true;
}

bool InGame::releaseAction(int action) {
    PlayerController* controller = mPlayerController.get();
    switch (Actions[action]) {
        case GameOptions::MoveLeft:
            if (controller) controller->moveLeftReleased();
            break;
        case GameOptions::MoveRight:
            if (controller) controller->moveRightReleased();
            break;
        case GameOptions::Look:
            mStepper->setViewingLevel(false);
            break;
        default:
            return false;
    }
    return true;
}

bool InGame::keyPressed(const OIS::KeyEvent& arg) {
    GuiInput::injectKeyDown(guiContext(), arg);
    // Only the first bound action of the nine acts: a key bound to both Quit and Jump only quits.
    const int action = firstBoundAction(0, 8, [&](GameOptions::KeyAssignment a) {
        return mContext.gameOptions.isKeyBound(a, arg.key);
    });
    if (action >= 0) pressAction(action);
    return true;
}

bool InGame::keyReleased(const OIS::KeyEvent& arg) {
    GuiInput::injectKeyUp(guiContext(), arg);
    // Only moving and looking last while held.
    const int action = firstBoundAction(6, 8, [&](GameOptions::KeyAssignment a) {
        return mContext.gameOptions.isKeyBound(a, arg.key);
    });
    if (action >= 0) releaseAction(action);
    return true;
}

// The joystick has no look button.
bool InGame::buttonPressed(const OIS::JoyStickEvent&, int button) {
    // 0..7 leaves Look out.
    const int action = firstBoundAction(0, 7, [&](GameOptions::KeyAssignment a) {
        return mContext.gameOptions.isJoystickButtonBound(a, button);
    });
    if (action >= 0) pressAction(action);
    return true;
}

bool InGame::buttonReleased(const OIS::JoyStickEvent&, int button) {
    const int action = firstBoundAction(6, 7, [&](GameOptions::KeyAssignment a) {
        return mContext.gameOptions.isJoystickButtonBound(a, button);
    });
    if (action >= 0) releaseAction(action);
    return true;
}

// Only axis 1 moves the player. A negative or positive abs presses left or right. At abs 0, the
// sign of rel tells which side the stick came back from: going from 500 to 0 gives rel -500 and
// releases right.
bool InGame::axisMoved(const OIS::JoyStickEvent& arg, int axis) {
    if (axis != 1 || !mPlayerController) return true;
    // at() throws if the event has fewer than two axes.
    const OIS::Axis& state = arg.state.mAxes.at(static_cast<std::size_t>(axis));
    if (state.abs < 0) {
        mPlayerController->moveLeftPressed();
    } else if (state.abs > 0) {
        mPlayerController->moveRightPressed();
    } else if (state.rel < 0) {
        mPlayerController->moveRightReleased();
    } else if (state.rel > 0) {
        mPlayerController->moveLeftReleased();
    }
    return true;
}

bool InGame::mouseMoved(const OIS::MouseEvent& arg) {
    GuiInput::injectMouseMove(guiContext(), arg);
    return true;
}

bool InGame::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, true);
    return true;
}

bool InGame::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, false);
    return true;
}

// ---------------------------------------------------------------------------
// Handlers

std::string InGame::getHealthText() const {
    return mHud ? mHud->getHealthText() : std::string();
}

void InGame::playOneShot(const std::string& fileName) {
    if (!mContext.soundManager) return;
    // The channel is a local and is not kept, so this sound cannot be stopped from here later.
    int channel = -1;
    mContext.soundManager->PlaySound(mContext.soundManager->CreateSound(fileName, 3), mCameraNode,
                                     &channel);
}

void InGame::onPlayerAttacked(Player& player, int, const Enemy&) {
    mHud->showHealth(player.getHealth());
}

void InGame::onPlayerDamaged(Player& player, int) {
    mHud->showHealth(player.getHealth());
}

void InGame::onPlayerDied(Player&) {
    // Death and a fall can both arrive; only the first acts until loadLevel clears the flag.
    if (mGameOverShown) return;
    mGameOverShown = true;
    if (mPlayTest) {
        // Back to the editor, which is below.
        mRunning = false;
        return;
    }
    if (mContext.soundManager) mContext.soundManager->StopAllSounds();
    playOneShot("game_over.wav");
    // The game-over time is the stepper's elapsed time. Retry reloads the level and quit ends this
    // state.
    auto* screen = new GameOver(mContext, Time(mStepper->getElapsedTime()));
    screen->retryRequested.connect(boost::bind(&InGame::onRetry, this));
    screen->quitRequested.connect(boost::bind(&InGame::onQuit, this));
    if (mContext.stateStack) mContext.stateStack->push_back(screen);
}

void InGame::onTimePaused(Player&, bool on) {
    mStepper->setTimePaused(on);
}

void InGame::onExitReached(LevelElement&, Exit& exit) {
    // Ignored while paused, so an exit touched during an open sign or a pause does nothing, and
    // neither does a second touch once the exit has paused the game.
    if (mStepper->isPaused()) return;
    mExitReached = true;
    if (mPlayTest) {
        mStepper->setPaused(true);
        mRunning = false;
        return;
    }
    if (mContext.soundManager) mContext.soundManager->StopAllSounds();
    playOneShot("pass_level.wav");
    mStepper->setPaused(true);

    const Time time(mStepper->getElapsedTime());
    // The level's file on disk; the stored best times are read from and written back to it.
    const std::string path = getLevelsFolder() + mGame.getCurrentLevelFilename();
    logLine("Finished " + mGame.getCurrentLevelFilename() + " in " + time.toString() +
            (mLevel->getParTime() > 0 ? ", par " + Time(mLevel->getParTime()).toString()
                                      : std::string(", no par time")));
    // The running level also gets the time, and it is passed to the end screen below.
    mLevel->addHighScore(mGame.getPlayerName(), time);
    // The best times live in the level file: add this one to the file as it
    // is on disk now (not to the running level, which play has changed).
    try {
        // Any failure to read or write the file is only logged; the end screen still appears.
        std::unique_ptr<Level> stored = Level::load(path);
        stored->addHighScore(mGame.getPlayerName(), time);
        stored->save(path);
    } catch (const std::exception& e) {
        logLine(std::string("InGame::onExitReached could not record the time: ") + e.what());
    }

    Player* player = getPlayer();
    // Items are counted from the player's inventory, 0 without a player.
    const int items = player ? static_cast<int>(player->getInventory().size()) : 0;
    auto* screen = new EndLevel(mContext, exit.getNextLevelFilename(), items, time, *mLevel);
    screen->nextLevelRequested.connect(
        boost::bind(&InGame::onContinue, this, boost::placeholders::_1));
    screen->quitRequested.connect(boost::bind(&InGame::onSaveAndQuit, this));
    if (mContext.stateStack) mContext.stateStack->push_back(screen);
}

void InGame::onPickupCollected(LevelElement&, Pickup& pickup) {
    // The pickup leaves on a later step, and it is kept for the game only when it is not lost at
    // the level's end.
    scheduleRemoval(pickup);
    if (!pickup.getShouldLoseAtLevelEnd()) mGame.addCollectable(pickup);
}

void InGame::scheduleRemoval(LevelElement& element) {
    mStepper->scheduleRemoval(element);
}

// Shares the pause flag with the Pause key, so closing a sign also ends a pause the player set.
void InGame::onPopupShown(PopupController&) {
    mStepper->setPaused(true);
}

void InGame::onPopupClosed(PopupController&) {
    mStepper->setPaused(false);
}

// Returns how many open signs were closed, 0 with no level.
int InGame::closeOpenSigns() {
    if (!mLevel) return 0;
    int closed = 0;
    // A copy: closing may change what the level holds.
    const ElementMap elements = mLevel->getElements();
    for (const auto& entry : elements) {
        auto* sign = dynamic_cast<PopupController*>(entry.second->getController().get());
        if (sign && sign->isOpen()) {
            sign->close();
            ++closed;
        }
    }
    return closed;
}

// Puts the camera, the pause and time pause flags and the overview back to their start after a
// reload.
void InGame::resetAfterReload() {
    mCameraNode->setPosition(CameraStart);
    mStepper->setPaused(false);
    mStepper->setTimePaused(false);
    mStepper->setViewingLevel(false);
    hideCursor();
}

// Logs the message, posts it to the main menu and ends this state.
void InGame::abandon(const std::string& message) {
    logLine("InGame: " + message);
    postMainMenuMessage(message);
    mRunning = false;
}

void InGame::onRetry() {
    // On failure the running level stays loaded and the state is abandoned.
    try {
        loadLevel();
    } catch (const std::exception& e) {
        abandon(e.what());
        return;
    }
    resetAfterReload();
}

std::string InGame::levelPath() const {
    // A play-test plays the path it was given; a game plays the current level's name in the levels
    // folder.
    return mPlayTest ? mPlayTest->levelPath : getLevelsFolder() + mGame.getCurrentLevelFilename();
}

void InGame::openLevelEditor() {
    // Does nothing while already leaving, with no level or with no state stack for the editor.
    if (mLeaving || !mLevel || !mContext.stateStack) return;
    if (mContext.soundManager) mContext.soundManager->StopAllSounds();
    // Taken before the level is dropped.
    const std::string path = levelPath();
    // The running level is released before the editor opens on the file, so changes made during
    // play are not carried over.
    mPlayerController.reset();
    mStepper->setLevel(nullptr);
    mStepper->setPlayer(nullptr);
    mLevel->setBuilt(false);
    mLevel.reset();
    // mLeaving stops frame work and input-free frames until onEditorClosed clears it.
    mLeaving = true;
    mStepper->setPaused(false);
    mStepper->setTimePaused(false);
    mStepper->setViewingLevel(false);
    // Pending removals belong to the dropped level, so the schedule is cleared.
    mStepper->resetSchedule();
    LevelEditor* editor = nullptr;
    try {
        editor = new LevelEditor(mContext, path);
    } catch (const std::exception& e) {
        // The level is already gone here, so the state is abandoned rather than resumed.
        mLeaving = false;
        abandon(std::string("The level editor could not open the level: ") + e.what());
        return;
    }
    editor->editorClosed.connect(
        boost::bind(&InGame::onEditorClosed, this, boost::placeholders::_1));
    mContext.stateStack->push_back(editor);
}

void InGame::onEditorClosed(const LevelEditor&) {
    // Takes the camera back onto this state's node with the same clip distances as setupCamera.
    if (Ogre::Camera* camera = mContext.camera) {
        if (camera->isAttached()) camera->detachFromParent();
        mCameraNode->attachObject(camera);
        camera->setNearClipDistance(5);
        camera->setFarClipDistance(1000);
    }
    mLeaving = false;
    hideCursor();
    try {
        // Reloads from the file, so edits saved in the editor are played.
        loadLevel();
    } catch (const std::exception& e) {
        abandon(e.what());
    }
}

void InGame::onQuit() {
    mRunning = false;
}

void InGame::onContinue(const std::string& nextLevelFilename) {
    // The name is set before loading; if loading fails, abandon ends the state and the save below
    // is skipped.
    mGame.setCurrentLevelFilename(nextLevelFilename);
    try {
        loadLevel();
    } catch (const std::exception& e) {
        // The saved game keeps the level the player finished.
        abandon(e.what());
        return;
    }
    resetAfterReload();
    try {
        // Saved only after the new level loaded. A failed save is logged and posted, but play goes
        // on.
        mGame.save();
    } catch (const std::exception& e) {
        logLine(std::string("InGame::onContinue could not save the game: ") + e.what());
        postMainMenuMessage(std::string("The game could not be saved: ") + e.what());
    }
}

void InGame::onSaveAndQuit() {
    // The state ends whether or not the save works.
    mRunning = false;
    try {
        mGame.save();
    } catch (const std::exception& e) {
        logLine(std::string("InGame::onSaveAndQuit could not save the game: ") + e.what());
        postMainMenuMessage(std::string("The game could not be saved: ") + e.what());
    }
}

/*
 * Plays levels through the in-game state on the shared fixture: each test builds a level, saves it
 * to the levels folder, starts it by file name, then steps frames and sends keys, joystick events,
 * collisions and screen requests. The cases cover where the player starts, how frames move the
 * player and camera, pausing, death and retry, sign popups, pickups, exits and the save file.
 * Elements that the player must not reach by walking are placed far away, and the tests trigger
 * them by hand. Screens the game pushes, such as game over or the end of a level, are counted in
 * states and fetched through pushed.
 */
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>

#include "InGameTestSupport.h"
#include "elements/Pickup.h"
#include "gameplay/InGame.h"
#include "gameplay/Player.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/PopupController.h"
#include "platform/UserDataFolder.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"
#include "screens/MainMenuMessage.h"
#include "support/NullGui.h"

using bwtest::InGameTest;

namespace {

// An element that counts how often the game runs its behaviour.
class CountingElement : public LevelElement {
public:
    void update(float frameTime) override {
        // Every call counts once and keeps its frame time, so a test can see how often and with
        // what time the game ran this element.
        ++updates;
        lastFrameTime = frameTime;
    }
    int updates = 0;
    float lastFrameTime = 0;
};

// An exit far out of the player's way; the tests touch it by hand.
ElementPtr makeExit(const std::string& next) {
    // The exit is given the next level's file name and is named "Exit", which is the name the
    // tests use to look it up.
    auto exit = boost::make_shared<Exit>(next);
    exit->getRepresentation()->setName("Exit");
    exit->getRepresentation()->setPosition(Ogre::Vector3(300, 5, 0));
    return exit;
}

// A message sign, 10 x 10 units, centred there.
ElementPtr makeSign(const std::string& name, const Ogre::Vector3& centre,
                    const std::string& message) {
    ElementPtr sign(new LevelElement());
    IRepresentation& look = *sign->getRepresentation();
    look.setName(name);
    look.setModelName("cube.mesh");
    look.setPosition(centre);
    // x and y are scaled to 10/33 of the cube mesh and z is left unchanged.
    look.setScale(Ogre::Vector3(10.0f / 33, 10.0f / 33, 1));
    // Without gravity the sign stays where it is placed instead of falling.
    look.setAffectedByGravity(false);
    auto* popup = new PopupController(*sign);
    // The popup controller holds the message and is attached as the sign's controller.
    popup->setMessage(message);
    sign->setController(ControllerPtr(popup));
    return sign;
}

// The player clicks the sign's close button.
void closeSign(PopupController& popup) {
    auto* frame = dynamic_cast<CEGUI::FrameWindow*>(popup.getFrameWindow());
    // An ASSERT in a void helper leaves only the helper.
    ASSERT_NE(nullptr, frame);
    bwtest::NullGui::instance().click(frame->getCloseButton());
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

}  // namespace

// --- Starting a level ------------------------------------------------------

TEST_F(InGameTest, AGameWithoutALevelStartsTheTutorialAndRemembersIt) {
    // The second argument of makeFlatLevel is the start's x, which the check below reads back as
    // 42.
    saveLevel(*makeFlatLevel("TutorialLevel.level", 42));
    // An empty level name starts the tutorial file.
    InGame& inGame = startGame("");
    EXPECT_EQ(inGame.getGame().getCurrentLevelFilename(), "TutorialLevel.level");
    EXPECT_NEAR(playerPosition().x, 42, 1e-3);
    EXPECT_EQ(inGame.getHealthText(), "Health: 100");
}

TEST_F(InGameTest, ALevelWithoutStartLeavesThePlayerWhereItWasMade) {
    auto level = makeFlatLevel("NoStart.level");
    level->removeElement(level->getElement("Start"));
    saveLevel(*level);
    startGame("NoStart.level");
    // A freshly built Player gives the position a player has before any start is applied.
    const Player fresh;
    EXPECT_EQ(playerPosition(), fresh.getRepresentation()->getPosition());
}

TEST_F(InGameTest, TheLastStartInNameOrderWins) {
    auto level = makeFlatLevel("TwoStarts.level", 10);
    ElementPtr second(new LevelElement());
    // "StartB" sorts after the level's own "Start" at x 10, so its x of 77 is the one used.
    second->getRepresentation()->setName("StartB");
    second->getRepresentation()->setPosition(Ogre::Vector3(77, 3, 0));
    level->addElement(second);
    saveLevel(*level);
    startGame("TwoStarts.level");
    EXPECT_NEAR(playerPosition().x, 77, 1e-3);
}

TEST_F(InGameTest, TheBuiltPlayersWalkCycleLoops) {
    saveLevel(*makeFlatLevel("Walk.level"));
    InGame& inGame = startGame("Walk.level");
    // The checks run twice: once on the first load and once after loadLevel builds the player
    // again.
    for (int load = 0; load < 2; ++load) {
        const IRepresentation& look = *inGame.getPlayer()->getRepresentation();
        ASSERT_TRUE(look.isBuilt());
        ASSERT_TRUE(look.hasAnimation("Walk"));
        EXPECT_TRUE(look.getAnimation("Walk").isLooping());
        inGame.loadLevel();  // as Retry does
    }
}

TEST_F(InGameTest, ALevelThatCannotBeReadIsReportedAndLeavesNothingBehind) {
    // Reading a missing level file throws out of startGame.
    EXPECT_THROW(startGame("Missing.level"), std::exception);
    // The camera node and the sun were taken away again: a new game starts.
    saveLevel(*makeFlatLevel("After.level"));
    EXPECT_NO_THROW(startGame("After.level"));
}

// --- Frames ----------------------------------------------------------------

TEST_F(InGameTest, ThePlayerLandsOnTheFloorAndStaysInItsPlane) {
    saveLevel(*makeFlatLevel("Flat.level"));
    startGame("Flat.level");
    run(2.0f);
    // After two seconds the player rests within 1 of the floor at y 0 and stays in the z = 0
    // plane. The clock matches two seconds to within 0.05.
    EXPECT_NEAR(playerPosition().y, 0, 1.0);
    EXPECT_NEAR(playerPosition().z, 0, 1e-3);
    EXPECT_NEAR(game->getElapsedTime(), 2.0f, 0.05f);
}

TEST_F(InGameTest, HoldingRightRunsAndTheCameraFollows) {
    saveLevel(*makeFlatLevel("Run.level"));
    startGame("Run.level");
    run(0.5f);
    press(OIS::KC_RIGHT);
    run(2.0f);
    release(OIS::KC_RIGHT);
    const Ogre::Vector3 player = playerPosition();
    EXPECT_GT(player.x, 20);
    const Ogre::Vector3 camera = game->getCameraNode()->getPosition();
    // The camera leads the player by 20 to 40 units in x and keeps its fixed distance in z.
    EXPECT_GE(camera.x - player.x, 20 - 1e-3);
    EXPECT_LE(camera.x - player.x, 40 + 1e-3);
    EXPECT_FLOAT_EQ(camera.z, InGame::CameraDistance);
}

// A joystick plays like the keyboard: its buttons as the options bind them,
// and its axis 1 (the stick or pad, left and right) for running.
TEST_F(InGameTest, JoystickButtonsAndAxisOneSteerThePlayer) {
    saveLevel(*makeFlatLevel("Pad.level"));
    // Both bindings are added to the options before the game starts.
    context.gameOptions.addBinding(GameOptions::Jump, 0);
    context.gameOptions.addBinding(GameOptions::MoveLeft, 4);
    startGame("Pad.level");
    run(0.5f);
    OIS::JoyStickState state;
    state.mAxes.resize(2);
    // moveAxis stores the axis's absolute and relative values and reports that axis as moved.
    auto moveAxis = [&](int axis, int abs, int rel) {
        state.mAxes[axis].abs = abs;
        state.mAxes[axis].rel = rel;
        game->axisMoved(OIS::JoyStickEvent(nullptr, state), axis);
    };
    const OIS::JoyStickEvent pad(nullptr, state);

    // The stick is pushed fully to the right.
    moveAxis(1, 32767, 32767);
    run(1.0f);
    EXPECT_GT(playerPosition().x, 10) << "axis 1 to the right runs right";
    // Back to the middle from the right: the player stops.
    moveAxis(1, 0, -32767);
    // 1.5 seconds lets the player come to rest, and 0.5 more must move it less than 0.01.
    run(1.5f);
    const float stoppedAt = playerPosition().x;
    run(0.5f);
    EXPECT_NEAR(playerPosition().x, stoppedAt, 0.01f);
    // Any other axis moves nobody.
    moveAxis(0, -32767, -32767);
    run(0.5f);
    EXPECT_NEAR(playerPosition().x, stoppedAt, 0.01f);

    // Pressing and releasing at once is enough to start a jump.
    game->buttonPressed(pad, 0);
    game->buttonReleased(pad, 0);
    run(0.3f);
    EXPECT_GT(playerPosition().y, 5) << "button 0 is bound to jump";
    run(3.0f);
    // Three seconds later the player is back on the floor.
    EXPECT_NEAR(playerPosition().y, 0, 0.2f);

    // Button 4 runs left while it is held.
    game->buttonPressed(pad, 4);
    run(1.0f);
    EXPECT_LT(playerPosition().x, stoppedAt - 10);
    game->buttonReleased(pad, 4);
    run(1.5f);
    const float leftAt = playerPosition().x;
    run(0.5f);
    EXPECT_NEAR(playerPosition().x, leftAt, 0.01f);
    // An unbound button does nothing.
    game->buttonPressed(pad, 9);
    run(0.5f);
    EXPECT_NEAR(playerPosition().x, leftAt, 0.01f);
    EXPECT_NEAR(playerPosition().y, 0, 0.2f);
}

TEST_F(InGameTest, FallingToTheDeathHeightIsSafeButBelowItIsDeath) {
    auto level = makeFlatLevel("Deep.level");
    // With the floor gone, nothing stops a fall.
    level->removeElement(level->getElement("Floor"));
    level->setDeathHeight(-20);
    saveLevel(*level);
    startGame("Deep.level");
    IRepresentation& look = *game->getPlayer()->getRepresentation();
    // With no gravity and no velocity, only setPosition moves the player.
    look.setAffectedByGravity(false);
    look.setVelocity(Ogre::Vector3::ZERO);

    look.setPosition(Ogre::Vector3(0, -20, 0));
    // Exactly at the death height is not death: only a point below it counts.
    frame(0);  // no time passes: the player stays exactly there
    EXPECT_TRUE(states.empty());

    look.setPosition(Ogre::Vector3(0, -20.01f, 0));
    frame(0);
    // 0.01 below the height pushes one game-over screen.
    ASSERT_NE(pushed<GameOver>(), nullptr);
    EXPECT_EQ(states.size(), 1u);
    frame(0);  // still below, but the game-over screen is already up
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(InGameTest, RetryAfterDeathPutsThePlayerBackAtTheStart) {
    auto level = makeFlatLevel("Retry.level", 5);
    level->removeElement(level->getElement("Floor"));
    // With no floor the player falls from the start, 5 in x.
    level->setDeathHeight(-20);
    saveLevel(*level);
    startGame("Retry.level");
    run(2.0f);  // falls into the void
    GameOver* over = pushed<GameOver>();
    ASSERT_NE(over, nullptr);
    // A retry puts the player back at the start, sets the clock to zero and keeps the game
    // running.
    over->requestRetry();
    EXPECT_NEAR(playerPosition().x, 5, 1e-3);
    EXPECT_NEAR(playerPosition().y, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(game->getElapsedTime(), 0);
    EXPECT_TRUE(game->isRunning());
}

TEST_F(InGameTest, FewElementsAreEachUpdatedOnceInFiveFramesWithTheFiveFrameTimes) {
    saveLevel(*makeFlatLevel("Count.level"));
    startGame("Count.level");
    // This element is added after the start, straight into the running level.
    auto counter = boost::make_shared<CountingElement>();
    counter->getRepresentation()->setName("Counter");
    game->getLevel()->addElement(counter);
    // Ten frames of 0.01 seconds each give two updates, each carrying the 0.05 seconds summed over
    // five frames.
    for (int i = 0; i < 10; ++i) frame(0.01f);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_NEAR(counter->lastFrameTime, 0.05f, 1e-5);
}

TEST_F(InGameTest, PauseStopsTheTimer) {
    saveLevel(*makeFlatLevel("Pause.level"));
    startGame("Pause.level");
    run(0.5f);
    // The key pauses at once, with no frame stepped.
    press(OIS::KC_P);
    const float stopped = game->getElapsedTime();
    run(0.5f);
    EXPECT_FLOAT_EQ(game->getElapsedTime(), stopped);
    press(OIS::KC_P);
    EXPECT_FALSE(game->isPaused());
}

TEST_F(InGameTest, TouchingASignPausesTheGameUntilItsWindowIsClosed) {
    auto level = makeFlatLevel("Sign.level");
    // A sign around the start: the player touches it in the first frame.
    level->addElement(makeSign("Sign", Ogre::Vector3(0, 5, 0), "Welcome to Brindlewick!"));
    saveLevel(*level);
    startGame("Sign.level");
    EXPECT_FALSE(game->isPaused());
    frame();
    // Touching the sign opens its window and pauses the game.
    ASSERT_TRUE(game->isPaused());
    auto& popup =
        dynamic_cast<PopupController&>(*game->getLevel()->getElement("Sign").getController());
    ASSERT_TRUE(popup.isOpen());
    EXPECT_NE(nullptr, bwtest::NullGui::instance().find("InGame/Sign"));
    // The cursor shows so the player can click the close button.
    EXPECT_TRUE(bwtest::NullGui::instance().context().getMouseCursor().isVisible());
    const float stopped = game->getElapsedTime();
    run(0.5f);
    EXPECT_FLOAT_EQ(game->getElapsedTime(), stopped);

    // Two presses cancel out, and the open sign keeps the game paused.
    press(OIS::KC_P);  // toggled off and on again while the sign is open
    press(OIS::KC_P);
    // Closing the sign lifts the pause and hides the cursor.
    closeSign(popup);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(bwtest::NullGui::instance().context().getMouseCursor().isVisible());
    run(0.5f);
    EXPECT_GT(game->getElapsedTime(), stopped);
    // The player still stands in the sign, which waits before it opens again.
    EXPECT_FALSE(popup.isOpen());
    EXPECT_FALSE(game->isPaused());
}

TEST_F(InGameTest, AReloadTakesAnOpenSignsWindowAwayAndTheNewSignsPauseAgain) {
    auto level = makeFlatLevel("SignReload.level");
    level->addElement(makeSign("Sign", Ogre::Vector3(0, 5, 0), "Read me"));
    saveLevel(*level);
    startGame("SignReload.level");
    frame();
    ASSERT_TRUE(game->isPaused());
    // Reloading while the sign is open removes its window, but the pause remains.
    game->loadLevel();
    EXPECT_EQ(nullptr, bwtest::NullGui::instance().find("InGame/Sign"));
    press(OIS::KC_P);  // the old sign's pause goes on: the player takes it off
    EXPECT_FALSE(game->isPaused());
    // The new sign is touched in the first frame and pauses the game again.
    frame();
    EXPECT_TRUE(game->isPaused());
    auto& popup =
        dynamic_cast<PopupController&>(*game->getLevel()->getElement("Sign").getController());
    ASSERT_TRUE(popup.isOpen());
    closeSign(popup);
    EXPECT_FALSE(game->isPaused());
}

TEST_F(InGameTest, TheLookKeyGlidesTheCameraToTheOverviewAndBack) {
    saveLevel(*makeFlatLevel("Look.level"));
    startGame("Look.level");
    // While Z is held the camera moves toward the overview, reaching it within 1e-3 after ten
    // seconds.
    press(OIS::KC_Z);
    EXPECT_TRUE(game->isViewingLevel());
    run(10.0f);
    EXPECT_LT(game->getCameraNode()->getPosition().distance(game->getOverviewPosition()), 1e-3);
    release(OIS::KC_Z);
    EXPECT_FALSE(game->isViewingLevel());
    // One frame after release, the camera is back at its fixed distance.
    frame();
    EXPECT_FLOAT_EQ(game->getCameraNode()->getPosition().z, InGame::CameraDistance);
}

TEST_F(InGameTest, EscapeEndsTheGame) {
    saveLevel(*makeFlatLevel("Quit.level"));
    startGame("Quit.level");
    // Escape stops the game at once.
    press(OIS::KC_ESCAPE);
    EXPECT_FALSE(game->isRunning());
}

// --- Pickups and exits -----------------------------------------------------

TEST_F(InGameTest, ACollectedPickupLeavesOnTheNextFrameAndIsKeptOnlyIfNotLost) {
    saveLevel(*makeFlatLevel("Pickups.level"));
    startGame("Pickups.level");
    Level& level = *game->getLevel();
    auto lost = boost::make_shared<Pickup>();
    lost->getRepresentation()->setName("Lost");
    auto kept = boost::make_shared<Pickup>();
    kept->getRepresentation()->setName("Kept");
    // "Lost" keeps the default setting; only "Kept" is marked to stay after the level ends.
    kept->setShouldLoseAtLevelEnd(false);
    for (const ElementPtr& pickup : {ElementPtr(lost), ElementPtr(kept)}) {
        pickup->getRepresentation()->setModelName("Idol1b.mesh");
        // The environment is set and the pickup marked as built, so it lives in the level's scene
        // and world like a loaded pickup.
        pickup->setEnvironment(level.getSceneManager(), level.getWorld(), nullptr);
        pickup->setBuilt(true);
        level.addElement(pickup);
    }
    Player& player = *game->getPlayer();
    game->onPickupCollected(player, *lost);
    game->onPickupCollected(player, *kept);
    // A collected pickup remains in the level until the next frame.
    EXPECT_TRUE(level.hasElement("Lost"));
    frame();
    EXPECT_FALSE(level.hasElement("Lost"));
    EXPECT_FALSE(level.hasElement("Kept"));
    // Of the two, only the pickup not lost at level end joins the game's collectables.
    ASSERT_EQ(game->getGame().getCollectables().size(), 1u);
    EXPECT_EQ(game->getGame().getCollectables().front().get(), kept.get());
}

TEST_F(InGameTest, FinishingALevelRecordsOneTimeAndNextLevelSavesTheGame) {
    auto first = makeFlatLevel("First.level");
    first->addElement(makeExit("Second.level"));
    saveLevel(*first);
    saveLevel(*makeFlatLevel("Second.level", 30));
    // "Finisher" is the player name that the high score and the save file are recorded under.
    startGame("First.level", "Finisher");
    run(1.0f);

    Exit& exit = dynamic_cast<Exit&>(game->getLevel()->getElement("Exit"));
    Player& player = *game->getPlayer();
    // Reaching the exit pushes the end-of-level screen and pauses the game.
    game->onExitReached(player, exit);
    ASSERT_NE(pushed<EndLevel>(), nullptr);
    EXPECT_TRUE(game->isPaused());
    // The same exit again while the screen is up: nothing more happens.
    game->onExitReached(player, exit);
    EXPECT_EQ(states.size(), 1u);

    // The level file in the levels folder now holds exactly one score, under the player's name.
    std::unique_ptr<Level> stored = Level::load(getLevelsFolder() + "First.level");
    ASSERT_EQ(stored->getHighScores().size(), 1u);
    EXPECT_EQ(stored->getHighScores()[0].first, "Finisher");

    const std::string save = Game::getSavePath("Finisher");
    // The save is deleted first, so its presence afterwards shows that requestNextLevel wrote it.
    std::filesystem::remove(save);
    pushed<EndLevel>()->requestNextLevel();
    // The second level is loaded and unpaused, with the player at its start x of 30.
    EXPECT_EQ(game->getGame().getCurrentLevelFilename(), "Second.level");
    EXPECT_FALSE(game->isPaused());
    EXPECT_NEAR(playerPosition().x, 30, 1e-3);
    ASSERT_TRUE(fileExists(save));
    EXPECT_EQ(Game::load(save).getCurrentLevelFilename(), "Second.level");
}

TEST_F(InGameTest, AMissingNextLevelReturnsToTheMenuWithAMessageAndKeepsTheSave) {
    auto first = makeFlatLevel("Lonely.level");
    first->addElement(makeExit("Nowhere.level"));
    saveLevel(*first);
    startGame("Lonely.level", "Wanderer");
    // This save, made at Lonely.level, must survive the failed next level.
    Game("Lonely.level", "Wanderer").save();
    // Earlier messages are cleared so the check below sees only the new one.
    takeMainMenuMessages();

    Exit& exit = dynamic_cast<Exit&>(game->getLevel()->getElement("Exit"));
    game->onExitReached(*game->getPlayer(), exit);
    // Asking for the missing next level stops the game, and the menu message names the missing
    // file.
    pushed<EndLevel>()->requestNextLevel();
    EXPECT_FALSE(game->isRunning());
    EXPECT_NE(takeMainMenuMessages().find("Nowhere.level"), std::string::npos);
    EXPECT_EQ(Game::load(Game::getSavePath("Wanderer")).getCurrentLevelFilename(), "Lonely.level");
}

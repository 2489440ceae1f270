/*
 * Builds a display-less game for each test and drives the in-game state by hand. SetUp fills the
 * shared context with a scene manager from the headless engine, a camera, the null GUI and the
 * states vector as the state stack, and TearDown undoes this in reverse. Levels are built in
 * memory with makeFlatLevel and makeBlock, written to the user levels folder with saveLevel, and
 * then loaded by file name through startGame, so a level must be saved before its game starts.
 * frame, run, press and release then call the game's frame and key handlers directly.
 */
#include "InGameTestSupport.h"

#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include "app/OgreListener.h"
#include "gameplay/InGame.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "platform/UserDataFolder.h"
#include "support/HeadlessOgre.h"
#include "support/NullGui.h"

namespace bwtest {

void InGameTest::SetUp() {
    createUserDataFolders();
    mSceneManager = HeadlessOgre::instance().createSceneManager();
    context.sceneManager = mSceneManager;
    context.camera = mSceneManager->createCamera("Default Camera");
    context.guiSystem = &NullGui::instance().system();
    NullGui::instance().loadGameSkin();
    context.stateStack = &states;
}

// The game is released after the screens above it and before the scene manager held in its context
// is destroyed.
void InGameTest::TearDown() {
    // Screens above the game go first, as the delegator would delete them.
    for (auto it = states.rbegin(); it != states.rend(); ++it) delete *it;
    states.clear();
    game.reset();
    HeadlessOgre::instance().destroySceneManager(mSceneManager);
}

ElementPtr InGameTest::makeBlock(const std::string& name, const Ogre::Vector3& position,
                                 const Ogre::Vector3& scale, const std::string& mesh) {
    ElementPtr element(new LevelElement());
    IRepresentation& look = *element->getRepresentation();
    look.setName(name);
    look.setModelName(mesh);
    look.setPosition(position);
    look.setScale(scale);
    look.setAffectedByGravity(false);
    return element;
}

std::unique_ptr<Level> InGameTest::makeFlatLevel(const std::string& filename, float startX) {
    auto level = std::make_unique<Level>();
    level->setFilename(filename);
    level->setDeathHeight(-50);
    // cube.mesh is about 33 units a side: 500 x 10 x 33, top at y = 0.
    level->addElement(
        makeBlock("Floor", Ogre::Vector3(150, -5, 0), Ogre::Vector3(500.0f / 33, 10.0f / 33, 1)));
    ElementPtr start(new LevelElement());
    start->getRepresentation()->setName("Start");
    // y = 0.5 puts the start just above the floor's top at y = 0.
    start->getRepresentation()->setPosition(Ogre::Vector3(startX, 0.5f, 0));
    level->addElement(start);
    return level;
}

void InGameTest::saveLevel(const Level& level) {
    level.save(getLevelsFolder() + level.getFilename());
}

InGame& InGameTest::startGame(const std::string& levelFilename, const std::string& player) {
    game = std::make_unique<InGame>(context, Game(levelFilename, player));
    return *game;
}

void InGameTest::frame(float dt) {
    Ogre::FrameEvent evt;
    // Both times carry dt, so a handler that reads either one sees the same fixed step.
    evt.timeSinceLastEvent = dt;
    evt.timeSinceLastFrame = dt;
    game->frameStarted(evt);
    game->frameEnded(evt);
}

void InGameTest::run(float seconds, float dt) {
    // Steps while the summed time is below seconds: run(0.5) with the default step plays about 30
    // frames.
    for (float t = 0; t < seconds; t += dt) frame(dt);
}

void InGameTest::press(OIS::KeyCode key) {
    game->keyPressed(OIS::KeyEvent(nullptr, key, 0));
}

void InGameTest::release(OIS::KeyCode key) {
    game->keyReleased(OIS::KeyEvent(nullptr, key, 0));
}

Ogre::Vector3 InGameTest::playerPosition() const {
    return game->getPlayer()->getRepresentation()->getPosition();
}

}  // namespace bwtest

// Plays levels through the real in-game state with no display: the headless
// engine, the GUI on its Null renderer, a camera, and the state stack the
// screens are pushed onto. Frames have a fixed time step; keys go straight to
// the state as the input library would hand them over.
#pragma once

#include <OIS.h>
#include <OgreVector.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StateContext.h"
#include "model/Level.h"

class InGame;
class LevelElement;

namespace bwtest {

class InGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level with a long floor whose top is at y = 0 from x = -100 to 400,
    // a "Start" at startX, and its file name set; not yet saved.
    static std::unique_ptr<Level> makeFlatLevel(const std::string& filename, float startX = 0);
    // A plain element with a mesh, placed and scaled.
    static ElementPtr makeBlock(const std::string& name, const Ogre::Vector3& position,
                                const Ogre::Vector3& scale, const std::string& mesh = "cube.mesh");
    static void saveLevel(const Level& level);

    // Creates the in-game state for a game on that level; it is owned by the
    // test, not pushed, as the new-game screen would push it.
    InGame& startGame(const std::string& levelFilename, const std::string& player = "Tess");

    // One frame of dt seconds: frameStarted, then frameEnded.
    void frame(float dt = 1.0f / 60);
    void run(float seconds, float dt = 1.0f / 60);
    void press(OIS::KeyCode key);
    void release(OIS::KeyCode key);

    Ogre::Vector3 playerPosition() const;
    // The states pushed above the game, as their class; null if another.
    template <class State>
    State* pushed() const {
        return states.empty() ? nullptr : dynamic_cast<State*>(states.back());
    }

    StateContext context;
    std::vector<OgreListener*> states;
    std::unique_ptr<InGame> game;

private:
    Ogre::SceneManager* mSceneManager = nullptr;
};

}  // namespace bwtest

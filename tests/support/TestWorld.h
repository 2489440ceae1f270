// A small playable world for gameplay tests: a headless scene, the physics
// world set up as the in-game state sets it up, the game's collision
// listener, and a Level to put elements in. step(dt) runs one frame through
// the game's own FrameStepper (removals, timer, physics, plane kept, death
// height, a fifth of the elements updated with five frames' time), so a test
// sees what the game would. Meshes are made here, so tests need no generated
// media: boxes from a unit cube, and a player box with "Walk" and "Attack1".
//
//   bwtest::TestWorld world;
//   world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(200, 2, 20));
//   Player& player = world.addPlayer(Ogre::Vector3(0, 0, 0));
//   world.run(1.0f);
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "model/Level.h"
#include "model/Pointers.h"

namespace Ogre {
class SceneManager;
}
namespace Physics {
class World;
class StepHandler;
}  // namespace Physics
class BWCollisionListener;
class FrameStepper;
class LevelElement;
class Player;
class PlayerController;
class Pickup;
class SoundManager;

namespace bwtest {

class TestWorld {
public:
    // The player mesh: a box this wide, high and deep, its origin at the
    // feet, with these animations (seconds).
    static constexpr float playerWidth = 4;
    static constexpr float playerHeight = 10;
    static constexpr float walkLength = 1.0f;
    static constexpr float attackLength = 0.5f;
    // The frame time step() uses by default.
    static constexpr float frameTime = 0.02f;

    // withSound: a silent SoundManager, and short test sounds under every
    // name the game plays that the media do not provide.
    explicit TestWorld(bool withSound = true);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Ogre::SceneManager& sceneManager() { return *mSceneManager; }
    Physics::World& world() { return *mWorld; }
    Physics::StepHandler& stepHandler() { return *mStepHandler; }
    FrameStepper& stepper() { return *mStepper; }
    Level& level() { return *mLevel; }
    // Null without sound.
    SoundManager* soundManager() { return mSoundManager.get(); }

    // A built box element (ground, wall, crate) of that size centred there.
    // Scenery is heavy, so that the player does not shove it about.
    LevelElement& addBox(const std::string& name, const Ogre::Vector3& centre,
                         const Ogre::Vector3& size, float mass = 1e6f);
    // Adds an element made by the test, then builds it.
    LevelElement& addElement(const ElementPtr& element);
    // The player as the in-game state makes it: facing +X, gravity on,
    // walking looped, hitbox centred on its body; feet at the position.
    // Its collected pickups are taken out of the level on the next step.
    Player& addPlayer(const Ogre::Vector3& feet, const std::string& name = "Player");
    PlayerController& playerController(Player& player);
    // A built pickup with that effect (a small cube) centred there.
    Pickup& addPickup(const std::string& name, const Ogre::Vector3& centre, int effect);

    // Takes the element out of the level at the start of the next step.
    void scheduleRemoval(LevelElement& element);

    // One in-game frame of dt seconds.
    void step(float dt = frameTime);
    // Frames of frameTime until seconds have passed.
    void run(float seconds, float dt = frameTime);
    // Frames until the element has run its update once more (at most five):
    // each element runs in one frame of five.
    void stepUntilUpdated(LevelElement& element, float dt = frameTime);

    // A mesh that is a box of that size: centred, or standing on its origin.
    // Made once per name (a mesh of that name already known is kept).
    static void ensureBoxMesh(const std::string& name, const Ogre::Vector3& size,
                              bool originAtBottom = false,
                              const std::vector<std::pair<std::string, float>>& animations = {});
    // Whether the game registered that sound (it tried to play it).
    bool soundCreated(const std::string& fileName, int soundType = 3) const;

private:
    static void ensureTestMedia();

    Ogre::SceneManager* mSceneManager = nullptr;
    std::unique_ptr<SoundManager> mSoundManager;
    std::unique_ptr<Physics::World> mWorld;
    std::unique_ptr<Physics::StepHandler> mStepHandler;
    std::unique_ptr<BWCollisionListener> mListener;
    std::unique_ptr<Level> mLevel;
    std::unique_ptr<FrameStepper> mStepper;
};

}  // namespace bwtest

// One frame of play, in the game's order. The in-game state steps its level
// through this class, and so does every test world, so that the game and its
// tests run under one set of rules. One step(dt):
//
//   1. carries out the removals scheduled before it (also while paused);
//   2. paused: nothing more. Otherwise the level timer grows by dt, unless
//      time is paused (the pause-time effect);
//   3. records every element's pose; while time is paused, everything but
//      the player and elements being interacted with loses its velocity;
//   4. steps the physics world (contact correction from the player's run);
//   5. puts orientations and depth back: bodies turn only by code and stay
//      in their plane (time paused: the still ones keep pose and velocity);
//   6. moves the camera after the player, or toward the overview position
//      while the level is viewed;
//   7. a player strictly below the level's death height has fallen: the
//      player's fell notification fires (the in-game state ends the run);
//   8. updates one fifth of the elements in map order (index mod 5 = the
//      frame's slot) and every background layer, each with the sum of the
//      last five frame times. An update that pauses the game stops the
//      walk; while time is paused only the player, elements being interacted
//      with and background layers run.
//
// Removals are deferred because they are asked for from inside updates and
// collision callbacks, while the level is being walked.
//
//   FrameStepper stepper(world, stepHandler);
//   stepper.setLevel(&level);       // timer 0, nothing pending
//   stepper.setPlayer(&player);     // may stay null in test worlds
//   stepper.step(1.0f / 60);
#pragma once

#include <OgreVector.h>

#include <boost/weak_ptr.hpp>
#include <vector>

#include "model/Pointers.h"

namespace Ogre {
class SceneNode;
}
namespace Physics {
class World;
class StepHandler;
}  // namespace Physics
class Level;
class LevelElement;
class Player;

class FrameStepper {
public:
    // Elements in one frame's fifth: those whose index mod this is the slot.
    static constexpr int UpdateSlots = 5;

    FrameStepper(Physics::World& world, Physics::StepHandler& stepHandler);

    // The level to play (null: none; step does nothing). The timer starts
    // at 0 and scheduled removals are forgotten; the update schedule runs on.
    void setLevel(Level* level);
    Level* getLevel() const { return mLevel; }
    // The player the camera follows, whose run sets the contact correction
    // and who falls below the death height. May be null.
    void setPlayer(Player* player) { mPlayer = player; }
    Player* getPlayer() const { return mPlayer; }
    // The node that carries the camera (null: no camera to move) and the
    // point the camera glides to while the level is viewed.
    void setCamera(Ogre::SceneNode* cameraNode) { mCameraNode = cameraNode; }
    void setOverviewPosition(const Ogre::Vector3& position) { mOverviewPosition = position; }

    // One frame of dt seconds.
    void step(float dt);

    // Takes the element out of the level at the start of the next step.
    void scheduleRemoval(LevelElement& element);

    bool isPaused() const { return mPaused; }
    void setPaused(bool paused) { mPaused = paused; }
    bool isTimePaused() const { return mTimePaused; }
    void setTimePaused(bool paused) { mTimePaused = paused; }
    bool isViewingLevel() const { return mViewingLevel; }
    void setViewingLevel(bool viewing) { mViewingLevel = viewing; }

    // Seconds the level has run, neither paused nor time-paused.
    float getElapsedTime() const { return mElapsedTime; }
    // The fifth updated in the last frame (0..4) and the last five frame
    // times, oldest first.
    int getUpdateSlot() const { return mUpdateSlot; }
    const std::vector<float>& getFrameTimes() const { return mFrameTimes; }
    // Slot 0 and five frame times of 0, as when the game starts.
    void resetSchedule();

    // Seconds the last step spent stepping the physics (pose records and
    // restores included) and updating elements (for the benches).
    struct Timings {
        double physics = 0;
        double updates = 0;
    };
    const Timings& getLastTimings() const { return mTimings; }

    // How far the camera follows: it rests 20 to 40 units right of the
    // player and within 40 units of its height, at this distance.
    static constexpr float CameraDistance = 150.0f;

private:
    void processRemovals();
    void stepPhysicsKeepingThePlane(float dt);
    void moveCamera(float dt);
    void testDeathHeight();
    void updateElements(float dt);

    Physics::World& mWorld;
    Physics::StepHandler& mStepHandler;
    Level* mLevel = nullptr;
    Player* mPlayer = nullptr;
    Ogre::SceneNode* mCameraNode = nullptr;
    Ogre::Vector3 mOverviewPosition = Ogre::Vector3::ZERO;
    std::vector<boost::weak_ptr<LevelElement>> mPendingRemovals;
    bool mPaused = false;
    bool mTimePaused = false;
    bool mViewingLevel = false;
    float mElapsedTime = 0;
    signed char mUpdateSlot = 0;
    std::vector<float> mFrameTimes = std::vector<float>(UpdateSlots, 0.0f);
    Timings mTimings;
};

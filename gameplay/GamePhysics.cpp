/*
 * Sets up the game's world in one function and makes its step handler in another, so every caller
 * of configure and createStepHandler gets the same gravity, solver, contact and sleep behaviour.
 */
#include "gameplay/GamePhysics.h"

#include "physics/StepHandler.h"
#include "physics/World.h"

namespace GamePhysics {

void configure(Physics::World& world) {
    world.setGravity(Ogre::Vector3(0, -50, 0));
    world.setCFM(1e-11f);
    world.setERP(1.0f);
    world.setContactCorrectionVelocity(100);
    world.setContactSurfaceLayer(0.001f);
    world.setAutoSleep(true);
    world.setAutoSleepAverageSamplesCount(10);
}

Physics::StepHandler* createStepHandler(Physics::World& world) {
    return new Physics::StepHandler(&world, Physics::StepHandler::QuickStep, StepSize, 1.0f, 1.0f);
}

}  // namespace GamePhysics

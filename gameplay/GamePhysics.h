// The physics every level plays in, set up in one place for the in-game
// state and for the tests and benches that must play exactly like it.
#pragma once

namespace Physics {
class World;
class StepHandler;
}  // namespace Physics

namespace GamePhysics {

// Seconds of one physics step.
constexpr float StepSize = 0.005f;

// Gravity, solver, contact and sleep settings of the game's world. The
// contact correction velocity set here is only the start: the in-game state
// sets it from the player's run acceleration every frame.
void configure(Physics::World& world);

// A fixed-step handler for the world (quick step, at most one second of
// frame time at once, real time); the caller owns it.
Physics::StepHandler* createStepHandler(Physics::World& world);

}  // namespace GamePhysics

// Running with one or both movement keys held: acceleration up to the top
// speed, braking against the wrong direction, turning toward the run,
// wall jumps in the air.
#pragma once

#include <OgreVector.h>

#include "gameplay/IPlayerState.h"

class PlayerRunState : public IPlayerState {
public:
    enum Direction { Left, Right };

    PlayerRunState(PlayerController* parent, Direction direction);

    void jump() override;
    void attack() override;
    void use() override;
    void moveLeftPressed() override;
    void moveRightPressed() override;
    void moveLeftReleased() override;
    void moveRightReleased() override;
    void update(float t) override;
    std::string getName() const override { return "run"; }

    // The sum of the run accelerations of the movement keys held.
    const Ogre::Vector3& getMoveVelocity() const { return mMoveVelocity; }

private:
    // Sets the controller's turn toward the given facing (+1: +X, -1: -X).
    void turnToward(float sign);
    void wallJump();
    // After a release: with no key left, back to idle.
    void idleIfStopped();

    Ogre::Vector3 mMoveVelocity = Ogre::Vector3::ZERO;
};

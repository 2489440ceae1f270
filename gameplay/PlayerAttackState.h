// The attack: plays "Attack1" once with a lunge on the ground, makes the
// player hit the first enemy it touches, and ends in the direction of the
// movement keys held when it finishes.
#pragma once

#include <OgreVector.h>

#include "gameplay/IPlayerState.h"

class PlayerAttackState : public IPlayerState {
public:
    PlayerAttackState(PlayerController* parent, const Ogre::Vector3& movementAtFinish);

    void moveLeftPressed() override;
    void moveRightPressed() override;
    void moveLeftReleased() override;
    void moveRightReleased() override;
    void update(float t) override;
    std::string getName() const override { return "attack"; }

    const Ogre::Vector3& getMovementAtFinish() const { return mMovementAtFinish; }

private:
    Ogre::Vector3 mMovementAtFinish;
};

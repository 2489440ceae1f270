/*
 * Runs one attack as a state of PlayerController. The constructor starts the animation, sets the
 * attacking and enemy-invincibility flags and, on the ground, gives a lunge. update ends the
 * attack once the animation has ended and switches the controller to a run or idle state. Until
 * then, the move handlers only track the net left-right input, and its sign picks that next state.
 */
#include "gameplay/PlayerAttackState.h"

#include <OgreQuaternion.h>

#include <boost/make_shared.hpp>
#include <cmath>

#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerIdleState.h"
#include "gameplay/PlayerRunState.h"
#include "model/IRepresentation.h"

namespace {
// The lunge brings the speed toward this share of the jump speed.
const float lungeShare = 0.6f;
const char* const attackAnimation = "Attack1";
}  // namespace

PlayerAttackState::PlayerAttackState(PlayerController* parent,
                                     const Ogre::Vector3& movementAtFinish)
    : IPlayerState(parent), mMovementAtFinish(movementAtFinish.normalisedCopy()) {
    Player& p = player();
    IRepresentation& r = body();
    setWalking(false);
    if (r.hasAnimation(attackAnimation)) {
        IAnimation& attack = r.getAnimation(attackAnimation);
        attack.setTimePosition(0);
        attack.setLooping(false);
        attack.setEnabled(true);
    }
    p.setAttacking(true);
    p.setInvincibleToEnemies(true);
    p.playSound("vorrakin.wav");

    if (!onGround()) return;
    const Ogre::Vector3 facing = r.getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    const Ogre::Vector3 dir = facing.x > 0 ? Ogre::Vector3::UNIT_X : Ogre::Vector3::NEGATIVE_UNIT_X;
    r.setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(dir));
    p.fireOrientationChanged();
    const Ogre::Vector3 v = r.getVelocity();
    // Facing is snapped to plus or minus X, and k tops the horizontal speed up toward 0.6 of the
    // jump speed. With the default jump of 50 and the player standing still, 30 is added along the
    // facing; moving at 10 adds 20; above 30, k turns negative and slows the player.
    const float k = lungeShare * p.getJumpVelocity().y - std::fabs(v.x);
    r.setVelocity(v + k * dir);
}

// Each press or release shifts x by one, and only its sign counts at the end. Holding Right gives
// 1, releasing it gives 0, and pressing Left then gives -1, so the attack ends running left.
void PlayerAttackState::moveLeftPressed() {
    mMovementAtFinish.x -= 1;
}
void PlayerAttackState::moveRightPressed() {
    mMovementAtFinish.x += 1;
}
void PlayerAttackState::moveLeftReleased() {
    mMovementAtFinish.x += 1;
}
void PlayerAttackState::moveRightReleased() {
    mMovementAtFinish.x -= 1;
}

void PlayerAttackState::update(float) {
    Player& p = player();
    IRepresentation& r = body();
    // A mesh without the attack animation ends the attack at once rather
    // than leaving the player stuck in it.
    const bool ended =
        !r.hasAnimation(attackAnimation) || r.getAnimation(attackAnimation).hasEnded();
    if (ended) {
        if (r.hasAnimation(attackAnimation)) {
            IAnimation& attack = r.getAnimation(attackAnimation);
            attack.setTimePosition(0);
            attack.setEnabled(false);
        }
        p.setAttacking(false);
        p.setInvincibleToEnemies(false);
        if (mMovementAtFinish.x > 0) {
            // changeState replaces this state while it runs. The controller's local copy keeps it
            // alive until update returns, and the return right after keeps it from touching itself
            // again.
            parent().changeState(
                boost::make_shared<PlayerRunState>(&parent(), PlayerRunState::Right));
        } else if (mMovementAtFinish.x < 0) {
            parent().changeState(
                boost::make_shared<PlayerRunState>(&parent(), PlayerRunState::Left));
        } else {
            parent().changeState(boost::make_shared<PlayerIdleState>(&parent()));
        }
        return;
    }
    if (onGround()) {
        Ogre::Vector3 v = r.getVelocity();
        // On the ground, gravity is off and a vertical speed below 30 is cleared, so the player
        // keeps its height through the lunge; an upward speed of 30 or more is kept.
        if (v.y < 30) v.y = 0;
        r.setVelocity(v);
        r.setAffectedByGravity(false);
    } else {
        r.setAffectedByGravity(true);
    }
}

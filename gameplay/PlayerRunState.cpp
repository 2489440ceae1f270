/*
 * Runs the player while movement keys are held. Each press or release adds or removes the run
 * acceleration in mMoveVelocity, and the state goes back to idle once no key is left. Every frame,
 * update pushes the horizontal speed toward that sum, brakes motion against it, switches gravity
 * by whether the player is on the ground, and steps the turn that the controller keeps as its turn
 * remaining. A jump in the air becomes a wall jump only when a scene ray finds a wall beside the
 * player.
 */
#include "gameplay/PlayerRunState.h"

#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreQuaternion.h>

#include <boost/make_shared.hpp>

#include "gameplay/Player.h"
#include "gameplay/PlayerAttackState.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerIdleState.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"

namespace {
// Degrees per second about the vertical axis.
const float turnRate = 250;
// The top running speed as a share of the run acceleration.
const float topSpeedShare = 0.75f;
// Share of the speed taken off per second when running against the motion.
const float brakeRate = 10;
// A wall counts within this many player widths.
const float wallReach = 1.05f;
// A wall jump pushes at this share of the jump speed.
const float wallJumpShare = 0.66f;

const Ogre::Vector3 forward = Ogre::Vector3::NEGATIVE_UNIT_Z;

// The orientation that faces +X (the mesh looks along -Z).
Ogre::Quaternion facingRight() {
    return forward.getRotationTo(Ogre::Vector3::UNIT_X);
}
Ogre::Quaternion facingLeft() {
    // Half a turn about the body's own vertical axis from facingRight; a finished turn snaps to
    // one of these two exact orientations.
    return facingRight() * Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);
}

Ogre::Vector3 rotatedAboutZ(const Ogre::Vector3& v, float degrees) {
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Z) * v;
}
}  // namespace

PlayerRunState::PlayerRunState(PlayerController* parent, Direction direction)
    : IPlayerState(parent) {
    // mMoveVelocity starts at zero, so the press that led here adds the first run acceleration and
    // sets the turn, just as a press while running does.
    if (direction == Left) {
        moveLeftPressed();
    } else {
        moveRightPressed();
    }
}

void PlayerRunState::jump() {
    if (onGround()) {
        groundJump();
    } else {
        wallJump();
    }
}

void PlayerRunState::attack() {
    parent().changeState(
        boost::make_shared<PlayerAttackState>(&parent(), mMoveVelocity.normalisedCopy()));
}

void PlayerRunState::use() {
    useRay();
}

void PlayerRunState::turnToward(float sign) {
    const Ogre::Vector3 facing = body().getOrientation() * forward;
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    // The vertical axis is the fallback when facing is exactly opposite the goal. The stored turn
    // is the angle's size with the goal's sign: facing -X and pressing right stores +180, while
    // already facing +X stores 0 and update turns nothing.
    facing.getRotationTo(Ogre::Vector3(sign, 0, 0), Ogre::Vector3::UNIT_Y).ToAngleAxis(angle, axis);
    parent().setTurnRemaining(sign * angle.valueDegrees());
}

void PlayerRunState::moveLeftPressed() {
    // With both keys held the sum is zero, so update neither accelerates nor brakes and the body
    // keeps its speed.
    mMoveVelocity -= player().getRunAcceleration();
    turnToward(-1);
}

void PlayerRunState::moveRightPressed() {
    mMoveVelocity += player().getRunAcceleration();
    turnToward(1);
}

void PlayerRunState::moveLeftReleased() {
    // A release undoes its press's addition: with both keys held, releasing right leaves minus one
    // run acceleration, still running left.
    mMoveVelocity += player().getRunAcceleration();
    idleIfStopped();
}

void PlayerRunState::moveRightReleased() {
    mMoveVelocity -= player().getRunAcceleration();
    idleIfStopped();
}

void PlayerRunState::idleIfStopped() {
    // A tolerance rather than zero, since float sums of additions and subtractions need not cancel
    // exactly.
    if (mMoveVelocity.x > -0.02f && mMoveVelocity.x < 0.02f) {
        parent().changeState(boost::make_shared<PlayerIdleState>(&parent()));
    }
}

void PlayerRunState::update(float t) {
    Player& p = player();
    IRepresentation& r = body();
    const float m = mMoveVelocity.x;
    // With a run acceleration of 20, top is 15, and at t = 0.016 each frame adds 0.32 until the
    // speed passes 15.
    const float top = topSpeedShare * p.getRunAcceleration().x;
    Ogre::Vector3 v = r.getVelocity();

    // Full control in the air as on the ground.
    if ((m < 0 && v.x > -top) || (m > 0 && v.x < top)) v.x += m * t;
    // Motion against the held direction keeps 1 - 10t of its speed per frame (84% at t = 0.016),
    // on top of the push toward the held direction.
    if ((m > 0 && v.x < 0) || (m < 0 && v.x > 0)) v.x *= 1 - brakeRate * t;

    if (onGround()) {
        setWalking(true);
        // An upward speed below 30 is dropped so the body rests on the ground, while a jump just
        // begun keeps its speed.
        if (v.y < 30) v.y = 0;
        r.setAffectedByGravity(false);
    } else {
        setWalking(false);
        r.setAffectedByGravity(true);
    }
    r.setVelocity(v);

    float turn = parent().getTurnRemaining();
    // At most 250t degrees per frame, 4 at t = 0.016, so a 180-degree turn takes 45 frames. The
    // last step snaps to the exact facing instead of overshooting.
    const float step = turnRate * t;
    if (turn > 0) {
        turn -= step;
        if (turn <= 0) {
            turn = 0;
            r.setOrientation(facingRight());
        } else {
            r.setOrientation(r.getOrientation() *
                             Ogre::Quaternion(Ogre::Degree(step), Ogre::Vector3::UNIT_Y));
        }
        parent().setTurnRemaining(turn);
        p.fireOrientationChanged();
    } else if (turn < 0) {
        turn += step;
        if (turn >= 0) {
            turn = 0;
            r.setOrientation(facingLeft());
        } else {
            r.setOrientation(r.getOrientation() *
                             Ogre::Quaternion(Ogre::Degree(-step), Ogre::Vector3::UNIT_Y));
        }
        parent().setTurnRemaining(turn);
        p.fireOrientationChanged();
    }
}

void PlayerRunState::wallJump() {
    Player& p = player();
    IRepresentation& r = body();
    // Without a built body or a scene manager there is nothing to cast against, so no wall jump
    // happens.
    if (!r.isBuilt() || !p.getSceneManager()) return;
    const float m = mMoveVelocity.x;
    const Ogre::Ray ray(r.getPosition(),
                        m < 0 ? Ogre::Vector3::NEGATIVE_UNIT_X : Ogre::Vector3::UNIT_X);
    bool wall = false;
    for (const SceneRayHit& hit : castSceneRay(*p.getSceneManager(), ray)) {
        // Hits come nearest first. The player's own entity and anything within 0.1 are skipped,
        // and the first other hit alone decides: it is a wall only if nearer than 1.05 player
        // widths.
        if (hit.object == r.getEntity() || hit.distance <= 0.1f) continue;
        wall = hit.distance < wallReach * r.getSize().x;
        break;
    }
    if (!wall) return;

    r.setAffectedByGravity(true);
    // The push leans away from the wall.
    Ogre::Vector3 u = Ogre::Vector3::UNIT_Y;
    // Running left tilts the push to (0.5, 0.866), toward +X; running right tilts it toward -X.
    if (m < 0) u = rotatedAboutZ(u, -30);
    if (m > 0) u = rotatedAboutZ(u, 30);
    const Ogre::Vector3 v = r.getVelocity();
    // With a jump speed of 50, s is 33. At rest the body gains (±16.5, 28.6). Already rising at
    // 40, u.y + v.y exceeds s, so u.y becomes 0 and only the sideways 16.5 is added.
    const float s = wallJumpShare * p.getJumpVelocity().y;
    if (u.y + v.y > s) u.y = std::max(0.0f, s - v.y);
    r.setVelocity(v + s * u);
    p.playSound("jump.wav");
}

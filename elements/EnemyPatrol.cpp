/*
 * Implements an enemy's patrol. Each grounded update adds up the horizontal distance the body
 * moved. The enemy turns round when that distance passes the maximum, when something solid lies
 * within reach ahead, or when no floor lies at the right depth below a point ahead. Turning round
 * flips the walking velocity at once and leaves a remaining angle in mTurnRot; turningStep uses
 * that angle up over later frames and snaps to an exact right or left facing. Both ray tests go
 * through nearestSolid.
 */
#include "elements/EnemyPatrol.h"

#include <OgreEntity.h>
#include <OgreQuaternion.h>
#include <OgreRay.h>

#include <boost/bind/bind.hpp>
#include <cmath>

#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "gameplay/Player.h"
#include "gameplay/SceneRay.h"
#include "model/IAnimation.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"

namespace {

const char* const walkAnimation = "Walk";
// Hits this close to a ray's origin are the enemy's own surface.
const float nearestHit = 0.1f;
// The wall ahead is looked for this many steps of walking ahead, and the
// ledge ahead this many steps ahead.
const float wallSteps = 4;
// With a robot 10.94 tall, ground between about 4.9 and 12.0 units below the probe is floor.
// Anything nearer is ignored as the enemy's own edge, and anything farther, or nothing, is a drop.
const float ledgeSteps = 8;
// Ground ahead nearer than this share of the height is the enemy's own
// floor edge, farther than this share a drop.
const float ledgeNear = 0.45f;
const float ledgeDrop = 1.1f;

// Half a turn about the vertical axis from the identity, which faces +X.
const Ogre::Quaternion facingLeft(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);

}  // namespace

// Copies the patrol state but not the signal connections; bind connects the handlers anew to
// newEnemy.
EnemyPatrol::EnemyPatrol(const EnemyPatrol& other, Enemy& newEnemy)
    : boost::signals2::trackable(),
      mTurnRot(other.mTurnRot),
      mMoveVelocity(other.mMoveVelocity),
      mDistanceWalked(other.mDistanceWalked),
      mMaxDistance(other.mMaxDistance) {
    bind(newEnemy);
}

void EnemyPatrol::bind(Enemy& enemy) {
    using namespace boost::placeholders;
    // Every other method dereferences mEnemy, so none of them may run before bind.
    mEnemy = &enemy;
    enemy.connectLaserHitStarted(boost::bind(&EnemyPatrol::onBeamHit, this, _1, _2, _3));
    enemy.connectDamagedByPlayer(boost::bind(&EnemyPatrol::onDamagedByPlayer, this, _1, _2, _3));
    enemy.connectHitPlayer(boost::bind(&EnemyPatrol::onHitPlayer, this, _1, _2, _3));
}

void EnemyPatrol::animate(bool onGround) {
    IRepresentation& body = *mEnemy->getRepresentation();
    // A mesh without a Walk animation simply shows no walk.
    if (!body.hasAnimation(walkAnimation)) return;
    IAnimation& walk = body.getAnimation(walkAnimation);
    walk.setLooping(true);
    // Legs move while it walks; a sentry or a body in the air stands still.
    walk.setEnabled(onGround && mMoveVelocity.x != 0);
}

void EnemyPatrol::measureWalk(float dt) {
    // Uses the body's actual velocity rather than the intended walk, so recoil counts towards the
    // round as well. For example, 20 units/s for 0.5 s adds 10.
    mDistanceWalked += std::fabs(mEnemy->getRepresentation()->getVelocity().x * dt);
}

float EnemyPatrol::nearestSolid(const Ogre::Ray& ray, float minDistance, bool playerCounts) const {
    const IRepresentation& body = *mEnemy->getRepresentation();
    const Ogre::MovableObject* own = body.getEntity();
    // The first hit that passes every filter is returned.
    for (const SceneRayHit& hit : castSceneRay(*mEnemy->getSceneManager(), ray)) {
        // Hits without a level element, on this enemy's own entity, or within minDistance are
        // skipped.
        if (!hit.element || hit.object == own || hit.distance <= minDistance) continue;
        const std::string type = hit.element->getTypeName();
        if (type == "LaserBeam" || type == "Enemy" || (type == "Player" && !playerCounts)) continue;
        if (hasPopupController(*hit.element)) continue;
        return hit.distance;
    }
    // -1 stands for nothing solid along the ray; callers test for a value of 0 or more.
    return -1;
}

void EnemyPatrol::patrolStep(float dt, bool onGround) {
    // In the air nothing is decided, not even the end of the round.
    if (!onGround) return;
    if (mDistanceWalked > mMaxDistance) {
        // turnAround's own setting of the distance walked is replaced with 0 just below.
        turnAround();
        mDistanceWalked = 0;
        return;
    }
    const IRepresentation& body = *mEnemy->getRepresentation();
    const Ogre::Vector3 centre = body.getPosition() + body.getHitboxOffset();
    const Ogre::Vector3 size = body.getSize();
    const float step = std::fabs(mMoveVelocity.x * dt);

    // Far enough ahead that the body turns before it touches the wall, also
    // when frames are so short that four steps are less than half its width.
    const Ogre::Vector3 ahead =
        mMoveVelocity.x >= 0 ? Ogre::Vector3::UNIT_X : Ogre::Vector3::NEGATIVE_UNIT_X;
    // At 20 units/s and 0.016 s a step is 0.32, so four steps are 1.28. For a body 8 wide the
    // reach is 4 + 0.32 = 4.32, measured from the hitbox centre.
    const float wallReach = std::max(step * wallSteps, size.x / 2 + step);
    // The player does not count here, so an enemy does not turn before a player in its way;
    // onHitPlayer handles touching.
    const float wall = nearestSolid(Ogre::Ray(centre, ahead), nearestHit, false);
    if (wall >= 0 && wall < wallReach) {
        turnAround();
        mDistanceWalked = 0;
        return;
    }

    // Eight steps ahead of the body's position, at the centre's height. At 20 units/s and 0.016 s
    // that is 2.56 units ahead.
    const Ogre::Vector3 probe(body.getPosition().x + mMoveVelocity.x * dt * ledgeSteps, centre.y,
                              body.getPosition().z);
    // The player counts as ground here: an enemy does not turn back from a
    // player standing in a gap.
    const float ground =
        nearestSolid(Ogre::Ray(probe, Ogre::Vector3::NEGATIVE_UNIT_Y), ledgeNear * size.y, true);
    if (ground < 0 || ground > ledgeDrop * size.y) {
        turnAround();
        mDistanceWalked = 0;
    }
}

void EnemyPatrol::turnAround() {
    IRepresentation& body = *mEnemy->getRepresentation();
    // The body stops first; onDamagedByPlayer adds its recoil only after this call.
    body.setVelocity(Ogre::Vector3::ZERO);
    if (mMoveVelocity.x > 0) {
        // At the usual speed this flips +20 to -20, and the branch below flips -20 to +20.
        mMoveVelocity.x -= 2 * WalkSpeed;
    } else if (mMoveVelocity.x < 0) {
        mMoveVelocity.x += 2 * WalkSpeed;
    }
    // A sentry (velocity 0) neither turns nor changes its distance walked.
    if (mMoveVelocity.x == 0) return;
    // Walks back what is left of its round.
    mDistanceWalked = mMaxDistance - mDistanceWalked;
    // The turn is measured from the body's current heading, so a turn started in the middle of
    // another covers only the angle that is left.
    const Ogre::Vector3 facing = body.getOrientation() * Ogre::Vector3::UNIT_X;
    const bool right = mMoveVelocity.x > 0;
    const Ogre::Vector3 goal = right ? Ogre::Vector3::UNIT_X : Ogre::Vector3::NEGATIVE_UNIT_X;
    // Rounding can push the dot product of unit vectors just past ±1, where acos would give NaN.
    const float cosine = std::max(-1.0f, std::min(1.0f, facing.normalisedCopy().dotProduct(goal)));
    const Ogre::Degree angle = Ogre::Radian(std::acos(cosine));
    // A positive angle ends facing right and a negative one facing left, matching the two branches
    // of turningStep.
    mTurnRot = right ? angle : -angle;
}

void EnemyPatrol::turningStep(float dt) {
    if (mTurnRot.valueDegrees() == 0) return;
    IRepresentation& body = *mEnemy->getRepresentation();
    // At 250 degrees a second and 0.02 s, each step turns 5 degrees, so a half turn takes 36
    // steps, or 0.72 s.
    const float step = TurnRate * dt;
    if (mTurnRot.valueDegrees() < 0) {
        body.setOrientation(body.getOrientation() *
                            Ogre::Quaternion(Ogre::Degree(-step), Ogre::Vector3::UNIT_Y));
        mTurnRot += Ogre::Degree(step);
        // Once the remaining angle crosses zero, the orientation is set exactly, so the overshoot
        // of the last step never builds up.
        if (mTurnRot.valueDegrees() >= 0) {
            mTurnRot = 0;
            body.setOrientation(facingLeft);
        }
    } else {
        body.setOrientation(body.getOrientation() *
                            Ogre::Quaternion(Ogre::Degree(step), Ogre::Vector3::UNIT_Y));
        mTurnRot -= Ogre::Degree(step);
        if (mTurnRot.valueDegrees() <= 0) {
            mTurnRot = 0;
            body.setOrientation(Ogre::Quaternion::IDENTITY);
        }
    }
    // Listeners hear of every turning step, not only the end of a turn.
    mEnemy->fireOrientationChanged();
}

void EnemyPatrol::face(bool right) {
    mTurnRot = 0;
    mEnemy->getRepresentation()->setOrientation(right ? Ogre::Quaternion::IDENTITY : facingLeft);
    mEnemy->fireOrientationChanged();
}

void EnemyPatrol::onBeamHit(LevelElement&, const LaserBeam& beam, const Ogre::Vector3&) {
    if (beam.getColour() == LaserBeam::Red) mEnemy->takeBeamHit(beam);
}

void EnemyPatrol::onDamagedByPlayer(Enemy&, int, Player& attacker) {
    IRepresentation& body = *mEnemy->getRepresentation();
    const Ogre::Vector3 p = body.getPosition();
    const Ogre::Vector3 a = attacker.getRepresentation()->getPosition();
    // Only an attack from the side it is walking towards matters. Hit from behind, it neither
    // turns nor recoils.
    const bool towards = (a.x > p.x && mMoveVelocity.x > 0) || (a.x < p.x && mMoveVelocity.x < 0);
    if (!towards) return;
    turnAround();
    const Ogre::Vector3 away = (a - p).normalisedCopy() * -RecoilSpeed;
    // The recoil points away from the attacker and is tilted 30 degrees about Z. The sign keeps
    // that tilt upward whether the body flies left or right.
    const Ogre::Quaternion lift(Ogre::Degree(away.x > 0 ? RecoilLift : -RecoilLift),
                                Ogre::Vector3::UNIT_Z);
    // The recoil is added to a velocity that turnAround has just set to zero.
    body.setVelocity(body.getVelocity() + lift * away);
}

void EnemyPatrol::onHitPlayer(Enemy&, int, Player& player) {
    const float p = mEnemy->getRepresentation()->getPosition().x;
    const float q = player.getRepresentation()->getPosition().x;
    // It turns only when walking towards the player. A player level with it in x, or behind it,
    // leaves it walking on.
    if ((q < p && mMoveVelocity.x < 0) || (q > p && mMoveVelocity.x > 0)) turnAround();
}

bool EnemyPatrol::setProperty(const std::string& name, const std::string& value,
                              bool stopOnChange) {
    if (name == "MaxDistance") {
        const float distance = propertytext::toFloat(value);
        // A negative value still returns true, as handled, but keeps the old distance.
        if (distance >= 0) mMaxDistance = distance;
        return true;
    }
    if (name != "IsWalkingRight") return false;
    const bool right = propertytext::toBool(value);
    // Only a change of direction does anything (a sentry standing still
    // keeps standing).
    if ((right && mMoveVelocity.x < 0) || (!right && mMoveVelocity.x > 0)) {
        face(right);
        // The speed becomes exactly ±WalkSpeed, whatever it was before.
        mMoveVelocity.x = right ? WalkSpeed : -WalkSpeed;
        mDistanceWalked = 0;
        if (stopOnChange) mEnemy->getRepresentation()->setVelocity(Ogre::Vector3::ZERO);
    }
    return true;
}

void EnemyPatrol::addProperties(PropertyMap& properties) const {
    properties["MaxDistance"] = propertytext::fromFloat(mMaxDistance);
    // A sentry is written as not walking right. Reading that back leaves it standing, since only a
    // change of direction acts.
    properties["IsWalkingRight"] = propertytext::fromBool(mMoveVelocity.x > 0);
}

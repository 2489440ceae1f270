// How an enemy walks: back and forth on the ground at its walking velocity,
// turning round at its maximum distance, before walls and before ledges, at
// 250 degrees a second about the vertical axis; and how it reacts to being
// hit by the player (it recoils) or to hitting the player (it turns away).
// The melee and the ranged controllers each own one and give it their own
// ground test. Red beams that start hitting the enemy damage it.
#pragma once

#include <OgreMath.h>
#include <OgreVector.h>

#include <boost/signals2/trackable.hpp>
#include <string>

#include "model/HasProperties.h"

namespace Ogre {
class Ray;
}
class Enemy;
class LaserBeam;
class LevelElement;
class Player;

class EnemyPatrol : public boost::signals2::trackable {
public:
    static constexpr float WalkSpeed = 20;
    static constexpr float TurnRate = 250;  // degrees per second
    static constexpr float RecoilSpeed = 85;
    static constexpr float RecoilLift = 30;  // degrees above the horizontal

    // Unbound, with the defaults (a controller being read from a file binds
    // it once its enemy is known).
    EnemyPatrol() = default;
    // A copy of every field, bound to newEnemy.
    EnemyPatrol(const EnemyPatrol& other, Enemy& newEnemy);
    EnemyPatrol& operator=(const EnemyPatrol&) = delete;

    // Drives this enemy and listens to its beam hits, its damage by the
    // player and its hits on the player.
    void bind(Enemy& enemy);
    Enemy* getEnemy() const { return mEnemy; }

    // The steps of one update (dt in seconds), in the order the controllers
    // run them: the walk animation and the distance walked, the patrol step
    // (maximum distance, wall, ledge), the turn, and the walking velocity.
    void animate(bool onGround);
    void measureWalk(float dt);
    void patrolStep(float dt, bool onGround);
    void turningStep(float dt);
    // Stops the body and reverses the walking direction, turning to face it.
    void turnAround();

    // The nearest hit along the ray that counts as something to stand on or
    // walk into: a level element other than this enemy, beams, enemies and
    // popups, farther than minDistance, and the player only if playerCounts.
    // Negative when there is none.
    float nearestSolid(const Ogre::Ray& ray, float minDistance, bool playerCounts) const;

    // "MaxDistance" (negative values ignored) and "IsWalkingRight"; false
    // for other names. stopOnChange: a change of direction also stops the
    // body. Bad numbers raise boost::bad_lexical_cast and change nothing.
    bool setProperty(const std::string& name, const std::string& value, bool stopOnChange);
    void addProperties(PropertyMap& properties) const;

    bool isWalkingRight() const { return mMoveVelocity.x > 0; }
    float getTurnRot() const { return mTurnRot.valueDegrees(); }
    const Ogre::Vector3& getMoveVelocity() const { return mMoveVelocity; }
    float getDistanceWalked() const { return mDistanceWalked; }
    float getMaxDistance() const { return mMaxDistance; }
    void setMoveVelocity(const Ogre::Vector3& velocity) { mMoveVelocity = velocity; }
    void setMaxDistance(float distance) { mMaxDistance = distance; }

    // The stored fields, for the controllers' own stored forms.
    Ogre::Degree& storedTurnRot() { return mTurnRot; }
    Ogre::Vector3& storedMoveVelocity() { return mMoveVelocity; }
    float& storedDistanceWalked() { return mDistanceWalked; }
    float& storedMaxDistance() { return mMaxDistance; }

private:
    void onBeamHit(LevelElement& element, const LaserBeam& beam, const Ogre::Vector3& point);
    void onDamagedByPlayer(Enemy& enemy, int amount, Player& attacker);
    void onHitPlayer(Enemy& enemy, int amount, Player& player);
    // Faces +X or -X at once, ending any turn.
    void face(bool right);

    Enemy* mEnemy = nullptr;
    Ogre::Degree mTurnRot = Ogre::Degree(0);
    Ogre::Vector3 mMoveVelocity = Ogre::Vector3(WalkSpeed, 0, 0);
    float mDistanceWalked = 0;
    float mMaxDistance = 50;
};

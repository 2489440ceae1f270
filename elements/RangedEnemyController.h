// The controller of a ranged enemy: it patrols like a melee enemy (with its
// own ground test, switching gravity off while it stands) and, when the first
// visible thing straight ahead at its eye height is the player, fires a
// glowing bolt along its walking direction, at most once per cooldown.
//
// Bolts are plain level elements owned here, never entered in the level.
// One that touches anything but a popup zone or its own shooter is retired:
// taken out of the list in flight into a removal list, and destroyed at the
// start of the next update, never from inside the physics step that reported
// the touch. At most four are in flight; they enter and leave the scene with
// their shooter, and are stored with it.
#pragma once

#include <list>
#include <string>

#include "elements/EnemyPatrol.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"

namespace Ogre {
class SceneManager;
}
namespace Physics {
class World;
}
class Enemy;
class SoundManager;

class RangedEnemyController : public LevelElementController {
public:
    typedef Notification<void(Enemy& shooter, LevelElement& projectile)> FiredSignal;

    static constexpr float ProjectileSpeed = 35;
    // More than this many in flight, and the oldest goes.
    static constexpr int MaxProjectilesKept = 3;
    static constexpr int ProjectileDamage = 35;
    // The sight line and the bolts start this share of the height above the
    // hitbox centre, the bolts this many widths ahead of it.
    static constexpr float EyeHeight = 0.4f;
    static constexpr float MuzzleAhead = 1.3f;
    static const char* const ProjectileMesh;
    static const char* const ShotSound;

    explicit RangedEnemyController(Enemy& enemy);
    ~RangedEnemyController() override;

    // A copy of every field bound to the new enemy, with copies of the bolts
    // in flight of its own (unbuilt until the new enemy is built).
    LevelElementController* clone(LevelElement& newElement) const override;
    // Destroys the bolts retired since the last update, then the base step,
    // the walk, the patrol step, the shooting step, the turn, and the walking
    // velocity and gravity.
    void update(float frameTime) override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;

    // "MaxDistance", "IsWalkingRight" (a change of direction also stops the
    // body), "Cooldown" (seconds; negative values ignored; the time left
    // until the next shot is not touched), then the base controller's.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // Something to stand on less than about half its height below its
    // hitbox centre (its vertical speed does not matter).
    bool isOnGround() const;
    // Whether the first visible thing along its sight line is the player.
    bool seesPlayer() const;
    // Where the sight line starts.
    Ogre::Vector3 getEyePosition() const;

    EnemyPatrol& getPatrol() { return mPatrol; }
    const EnemyPatrol& getPatrol() const { return mPatrol; }
    float getCooldown() const { return mCooldown; }
    float getCooldownLeft() const { return mCooldownLeft; }
    int getNumProjectilesFired() const { return mNumProjectilesFired; }
    // Bolts in flight, oldest first.
    const std::list<ElementPtr>& getProjectiles() const { return mProjectiles; }
    // Bolts retired, waiting for the next update.
    std::size_t getRetiredCount() const { return mRemovalList.size(); }

    // Raised for every shot, once the bolt is built and flying.
    boost::signals2::connection connectFired(const FiredSignal::slot_type& slot);

    // The enemy passes these on (see Enemy::setBuilt, Enemy::setEnvironment).
    void setProjectilesBuilt(bool built);
    void setProjectilesEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                                   SoundManager* soundManager);

private:
    friend class boost::serialization::access;
    RangedEnemyController() = default;
    RangedEnemyController(const RangedEnemyController& other, Enemy& newEnemy);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    void shootingStep(float dt);
    void fire();
    // Listens to a bolt's touches.
    void watch(LevelElement& projectile);
    void retire(LevelElement& projectile);
    bool isRetired(const LevelElement& projectile) const;
    void onProjectileCollided(LevelElement& projectile, LevelElement& other);
    void onProjectileHitPlayer(LevelElement& projectile, Player& player);
    void onProjectileHitEnemy(LevelElement& projectile, Enemy& enemy);

    EnemyPatrol mPatrol;
    float mCooldown = 5;
    float mCooldownLeft = 5;
    int mNumProjectilesFired = 0;
    std::list<ElementPtr> mProjectiles;
    std::list<ElementPtr> mRemovalList;
    FiredSignal mFired;
};

BOOST_CLASS_EXPORT_KEY2(RangedEnemyController, "RangedEnemyController")

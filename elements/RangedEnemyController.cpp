/*
 * Drives a ranged enemy each frame. Its EnemyPatrol walks, turns and animates it, and this
 * controller adds the ground test, the sight test along the walking direction and the firing of
 * bolts. Each bolt is a plain LevelElement held in mProjectiles. watch connects its three
 * collision notifications to handlers that hurt a player or another enemy and then retire the
 * bolt. Retiring moves the bolt's pointer into mRemovalList, which is emptied at the start of the
 * next update. setProjectilesBuilt and setProjectilesEnvironment hand the shooter's built state
 * and environment to every bolt in flight. Serialization stores the patrol state, cooldown, shot
 * count and bolts, and loading rebinds the patrol and watches each bolt again.
 */
#include "elements/RangedEnemyController.h"

#include <OgreEntity.h>
#include <OgreRay.h>

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/list.hpp>

#include "elements/Enemy.h"
#include "elements/EnemyControllerStorage.h"
#include "elements/OneShotSound.h"
#include "gameplay/Player.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"

// Used by fire: the mesh of every bolt and the sound of every shot.
const char* const RangedEnemyController::ProjectileMesh = "enemy_bolt.mesh";
const char* const RangedEnemyController::ShotSound = "enemy_shoot.wav";

namespace {
// Ray hits at this distance or nearer are skipped in seesPlayer, and it is the least distance
// passed to mPatrol.nearestSolid in isOnGround.
const float nearestHit = 0.1f;
// Ground counts while it is less than this share of the height below the
// hitbox centre (half the height, and a little give).
const float groundReach = 0.51f;
// A bolt's size against the mesh: long and thin along its flight.
const Ogre::Vector3 projectileScale(0.05f, 0.02f, 0.02f);

// Called after each setBuilt; it acts only once a bolt is built and its representation has an
// entity.
void keepShadowless(LevelElement& projectile) {
    // A glowing bolt casts no shadow.
    if (!projectile.isBuilt()) return;
    if (Ogre::Entity* entity = projectile.getRepresentation()->getEntity())
        entity->setCastShadows(false);
}
}  // namespace

RangedEnemyController::RangedEnemyController(Enemy& enemy) {
    // mCooldownLeft starts at 5, so a new enemy waits 5 seconds before its first shot.
    mPatrol.bind(enemy);
}

RangedEnemyController::RangedEnemyController(const RangedEnemyController& other, Enemy& newEnemy)
    : LevelElementController(other),
      mPatrol(other.mPatrol, newEnemy),
      mCooldown(other.mCooldown),
      mCooldownLeft(other.mCooldownLeft),
      mNumProjectilesFired(other.mNumProjectilesFired) {
    // Bolts of its own: two controllers sharing bolts would each keep one
    // the other had retired flying for ever.
    for (const ElementPtr& projectile : other.mProjectiles) {
        // Each copied bolt is watched by this new controller, since watch binds this; the
        // original's bolts stay bound to the original.
        ElementPtr copy(projectile->clone());
        watch(*copy);
        mProjectiles.push_back(copy);
    }
}

RangedEnemyController::~RangedEnemyController() = default;

LevelElementController* RangedEnemyController::clone(LevelElement& newElement) const {
    return new RangedEnemyController(*this, enemyToDrive(newElement, "RangedEnemyController"));
}

LevelElement& RangedEnemyController::getElement() {
    return *mPatrol.getEnemy();
}
const LevelElement& RangedEnemyController::getElement() const {
    return *mPatrol.getEnemy();
}

bool RangedEnemyController::isOnGround() const {
    const Enemy* enemy = mPatrol.getEnemy();
    // Without a built body and a scene there is nothing to cast against, so the answer is false.
    if (!enemy || !enemy->isBuilt() || !enemy->getSceneManager()) return false;
    const IRepresentation& body = *enemy->getRepresentation();
    const Ogre::Ray down(body.getPosition() + body.getHitboxOffset(),
                         Ogre::Vector3::NEGATIVE_UNIT_Y);
    const float ground = mPatrol.nearestSolid(down, nearestHit, false);
    // A negative result fails the test. For a body 2 units tall, ground counts at a distance in
    // [0, 1.02).
    return ground >= 0 && ground < groundReach * body.getSize().y;
}

Ogre::Vector3 RangedEnemyController::getEyePosition() const {
    const IRepresentation& body = *mPatrol.getEnemy()->getRepresentation();
    // For a body 2 units tall, the eye is 0.8 above the hitbox centre.
    return body.getPosition() + body.getHitboxOffset() +
           Ogre::Vector3(0, EyeHeight * body.getSize().y, 0);
}

bool RangedEnemyController::seesPlayer() const {
    const Enemy* enemy = mPatrol.getEnemy();
    if (!enemy || !enemy->isBuilt() || !enemy->getSceneManager()) return false;
    const Ogre::Vector3 ahead =
        mPatrol.getMoveVelocity().x >= 0 ? Ogre::Vector3::UNIT_X : Ogre::Vector3::NEGATIVE_UNIT_X;
    const Ogre::MovableObject* own = enemy->getRepresentation()->getEntity();
    for (const SceneRayHit& hit :
         castSceneRay(*enemy->getSceneManager(), Ogre::Ray(getEyePosition(), ahead))) {
        // Hits without an element, on the enemy's own entity, or within nearestHit are skipped.
        if (!hit.element || hit.object == own || hit.distance <= nearestHit) continue;
        // Beams and what cannot be seen do not hide the player.
        if (hit.element->getTypeName() == "LaserBeam") continue;
        if (!hit.element->getRepresentation()->isVisible()) continue;
        // The first hit that passes the skips decides the answer, so any visible element ahead of
        // the player in castSceneRay's list blocks the view.
        return hit.element->getTypeName() == "Player";
    }
    return false;
}

void RangedEnemyController::update(float frameTime) {
    // Bolts retired by the last physics steps go now, outside any step.
    mRemovalList.clear();
    LevelElementController::update(frameTime);
    Enemy* enemy = mPatrol.getEnemy();
    if (!enemy || !enemy->isBuilt() || !enemy->getSceneManager()) return;
    // Computed once and shared by animate, patrolStep and the velocity choice below.
    const bool onGround = isOnGround();
    mPatrol.animate(onGround);
    mPatrol.measureWalk(frameTime);
    mPatrol.patrolStep(frameTime, onGround);
    shootingStep(frameTime);
    mPatrol.turningStep(frameTime);
    IRepresentation& body = *enemy->getRepresentation();
    // On the ground the body takes only the patrol's horizontal speed, with gravity off. In the
    // air gravity is switched on and its velocity is left to the physics.
    if (onGround) {
        body.setVelocity(Ogre::Vector3(mPatrol.getMoveVelocity().x, 0, 0));
        body.setAffectedByGravity(false);
    } else {
        body.setAffectedByGravity(true);
    }
}

void RangedEnemyController::shootingStep(float dt) {
    mCooldownLeft -= dt;
    // A copy: nothing a bolt's own step does may disturb the walk.
    const std::list<ElementPtr> flying = mProjectiles;
    // The copy holds shared pointers, so a bolt retired during this loop stays alive until the
    // loop ends.
    for (const ElementPtr& projectile : flying) projectile->update(dt);
    // Checked before any new shot: with three kept, a step that finds four drops the oldest at
    // once and may then fire again, so four can be in flight after a step.
    if (static_cast<int>(mProjectiles.size()) > MaxProjectilesKept) mProjectiles.pop_front();
    if (mCooldownLeft > 0) return;
    // Clamped so it does not keep falling. While the player is unseen it stays at 0 and the sight
    // test runs every step; with a cooldown of 5, a player in view is shot every 5 seconds.
    mCooldownLeft = 0;
    if (seesPlayer()) fire();
}

void RangedEnemyController::fire() {
    Enemy& enemy = *mPatrol.getEnemy();
    const IRepresentation& body = *enemy.getRepresentation();
    // Mirrors the muzzle offset and the bolt's velocity for an enemy walking left.
    const float s = mPatrol.getMoveVelocity().x >= 0 ? 1.0f : -1.0f;
    const Ogre::Vector3 size = body.getSize();

    ElementPtr projectile(new LevelElement());
    projectile->setEnvironment(enemy.getSceneManager(), enemy.getWorld(), enemy.getSoundManager());
    IRepresentation& look = *projectile->getRepresentation();
    // The shot count makes each bolt's name unique for its shooter, e.g. "Guard_Projectile0", then
    // "Guard_Projectile1".
    look.setName(enemy.getName() + "_Projectile" + std::to_string(mNumProjectilesFired));
    look.setModelName(ProjectileMesh);
    // For a body 1 wide and 2 tall walking right, the bolt starts at (1.3, 0.8, 0) from the hitbox
    // centre.
    look.setPosition(body.getPosition() + body.getHitboxOffset() +
                     Ogre::Vector3(MuzzleAhead * s * size.x, EyeHeight * size.y, 0));
    projectile->firePositionChanged();
    look.setScale(projectileScale);
    projectile->fireScaleChanged();
    look.setAffectedByGravity(false);
    projectile->setBuilt(true);
    projectile->getRepresentation()->setVelocity(Ogre::Vector3(ProjectileSpeed * s, 0, 0));
    keepShadowless(*projectile);
    watch(*projectile);
    mProjectiles.push_back(projectile);
    playSoundAtCamera(enemy, ShotSound);
    ++mNumProjectilesFired;
    mCooldownLeft = mCooldown;
    // Raised last, once the bolt is in the list and the cooldown is reset.
    mFired(enemy, *projectile);
}

boost::signals2::connection RangedEnemyController::connectFired(
    const FiredSignal::slot_type& slot) {
    return mFired.connect(slot);
}

void RangedEnemyController::watch(LevelElement& projectile) {
    using namespace boost::placeholders;
    // Each handler binds this. Each one checks isRetired first, so a bolt that touches several
    // things in one step acts only once.
    projectile.connectCollidedWithPlayer(
        boost::bind(&RangedEnemyController::onProjectileHitPlayer, this, _1, _2));
    projectile.connectCollidedWithEnemy(
        boost::bind(&RangedEnemyController::onProjectileHitEnemy, this, _1, _2));
    // Every other touch (emitters, mirrors, receivers, exits, pickups,
    // scenery) ends up here too.
    projectile.connectCollided(
        boost::bind(&RangedEnemyController::onProjectileCollided, this, _1, _2));
}

bool RangedEnemyController::isRetired(const LevelElement& projectile) const {
    // A linear search over at most a handful of bolts.
    return std::none_of(mProjectiles.begin(), mProjectiles.end(),
                        [&](const ElementPtr& p) { return p.get() == &projectile; });
}

void RangedEnemyController::retire(LevelElement& projectile) {
    const auto found = std::find_if(mProjectiles.begin(), mProjectiles.end(),
                                    [&](const ElementPtr& p) { return p.get() == &projectile; });
    if (found == mProjectiles.end()) return;
    // Only references move here: this may run inside the physics step.
    mRemovalList.splice(mRemovalList.end(), mProjectiles, found);
    // Gone from sight at the moment of impact.
    if (projectile.isBuilt()) projectile.getRepresentation()->setVisible(false);
}

void RangedEnemyController::onProjectileCollided(LevelElement& projectile, LevelElement& other) {
    if (isRetired(projectile)) return;
    // Popup zones let bolts through, and a bolt never stops at its shooter.
    if (hasPopupController(other) || &other == mPatrol.getEnemy()) return;
    retire(projectile);
}

void RangedEnemyController::onProjectileHitPlayer(LevelElement& projectile, Player& player) {
    if (isRetired(projectile)) return;
    // Deals ProjectileDamage (35), credited to the shooter.
    player.takeEnemyHit(*mPatrol.getEnemy(), ProjectileDamage);
    retire(projectile);
}

void RangedEnemyController::onProjectileHitEnemy(LevelElement& projectile, Enemy& enemy) {
    // A bolt touching its own shooter is ignored. Any other enemy takes the hit.
    if (isRetired(projectile) || &enemy == mPatrol.getEnemy()) return;
    enemy.takeProjectileHit(projectile);
    retire(projectile);
}

void RangedEnemyController::setProjectilesBuilt(bool built) {
    // Unbuilding also drops the retired bolts at once, without waiting for an update.
    if (!built) mRemovalList.clear();
    for (const ElementPtr& projectile : mProjectiles) {
        projectile->setBuilt(built);
        keepShadowless(*projectile);
    }
}

void RangedEnemyController::setProjectilesEnvironment(Ogre::SceneManager* sceneManager,
                                                      Physics::World* world,
                                                      SoundManager* soundManager) {
    for (const ElementPtr& projectile : mProjectiles)
        projectile->setEnvironment(sceneManager, world, soundManager);
}

void RangedEnemyController::setProperty(const std::string& name, const std::string& value) {
    if (name == "Cooldown") {
        const float cooldown = propertytext::toFloat(value);
        // mCooldownLeft is untouched, so a new cooldown takes effect after the next shot.
        if (cooldown >= 0) mCooldown = cooldown;
    } else if (!mPatrol.setProperty(name, value, true)) {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap RangedEnemyController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    mPatrol.addProperties(properties);
    properties["Cooldown"] = propertytext::fromFloat(mCooldown);
    return properties;
}

template <class Archive>
void RangedEnemyController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "RangedEnemyController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    // Gives the enemy pointer that was written or read, used below to rebind the patrol.
    Enemy* enemy = serializeEnemy(ar, mPatrol.getEnemy(), "RangedEnemyController");
    ar& make_nvp("TurnRot", mPatrol.storedTurnRot());
    ar& make_nvp("DistanceWalked", mPatrol.storedDistanceWalked());
    ar& make_nvp("MaxDistance", mPatrol.storedMaxDistance());
    ar& make_nvp("Cooldown", mCooldown);
    ar& make_nvp("CooldownLeft", mCooldownLeft);
    ar& make_nvp("NumProjectilesFired", mNumProjectilesFired);
    // Only bolts in flight are stored. Retired bolts in mRemovalList are not.
    ar& make_nvp("Projectiles", mProjectiles);
    ar& make_nvp("MoveVelocity", mPatrol.storedMoveVelocity());
    if (Archive::is_loading::value) {
        mPatrol.bind(*enemy);
        // Connections are not stored, so each loaded bolt is watched again. An empty pointer stops
        // loading with an archive exception.
        for (const ElementPtr& projectile : mProjectiles) {
            if (!projectile) {
                throw boost::archive::archive_exception(
                    boost::archive::archive_exception::other_exception,
                    "a RangedEnemyController with an empty projectile");
            }
            watch(*projectile);
        }
    }
}

template void RangedEnemyController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void RangedEnemyController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(RangedEnemyController)

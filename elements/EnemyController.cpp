/*
 * Drives a melee enemy each frame by doing one ground test and then running its EnemyPatrol's
 * steps in a fixed order: animation, distance walked, patrol decisions, turning, and finally the
 * walking velocity. The controller keeps no enemy pointer of its own. The enemy lives in the
 * patrol, which is bound on construction, on cloning and after loading. Properties go to the
 * patrol first and fall back to the base controller.
 */
#include "elements/EnemyController.h"

#include <OgreRay.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <cmath>
#include <stdexcept>

#include "elements/Enemy.h"
#include "elements/EnemyControllerStorage.h"
#include "model/IRepresentation.h"
#include "model/Serialization.h"

namespace {
// Faster than this up or down, the enemy is falling or jumping.
const float steadyVerticalSpeed = 0.3f;
// Ground hits this close to the ray's origin are ignored.
const float nearestHit = 0.1f;
}  // namespace

EnemyController::EnemyController(Enemy& enemy) {
    mPatrol.bind(enemy);
}

EnemyController::EnemyController(const EnemyController& other, Enemy& newEnemy)
    : LevelElementController(other), mPatrol(other.mPatrol, newEnemy) {}

LevelElementController* EnemyController::clone(LevelElement& newElement) const {
    // enemyToDrive throws before anything is allocated when the new element is not an Enemy.
    return new EnemyController(*this, enemyToDrive(newElement, "EnemyController"));
}

LevelElement& EnemyController::getElement() {
    return *mPatrol.getEnemy();
}
const LevelElement& EnemyController::getElement() const {
    return *mPatrol.getEnemy();
}

bool EnemyController::isOnGround() const {
    const Enemy* enemy = mPatrol.getEnemy();
    if (!enemy || !enemy->isBuilt() || !enemy->getSceneManager()) return false;
    const IRepresentation& body = *enemy->getRepresentation();
    // Moving up or down at 0.3 or more counts as off the ground, whatever lies below.
    if (std::fabs(body.getVelocity().y) >= steadyVerticalSpeed) return false;
    const Ogre::Vector3 p = body.getPosition();
    // The ray starts at the hitbox centre's height. For a body 10.94 tall, ground counts as under
    // foot up to 10.94 units below that centre.
    const Ogre::Ray down(Ogre::Vector3(p.x, p.y + body.getHitboxOffset().y, p.z),
                         Ogre::Vector3::NEGATIVE_UNIT_Y);
    // Passing false means a player underneath does not count as ground.
    const float ground = mPatrol.nearestSolid(down, nearestHit, false);
    return ground >= 0 && ground <= body.getSize().y;
}

void EnemyController::update(float frameTime) {
    LevelElementController::update(frameTime);
    Enemy* enemy = mPatrol.getEnemy();
    // An unbuilt enemy, or one without a scene, gets only the base controller's step.
    if (!enemy || !enemy->isBuilt() || !enemy->getSceneManager()) return;
    // Nothing between here and the walking velocity changes whether it
    // stands: one ground test serves the whole step.
    const bool onGround = isOnGround();
    mPatrol.animate(onGround);
    mPatrol.measureWalk(frameTime);
    mPatrol.patrolStep(frameTime, onGround);
    mPatrol.turningStep(frameTime);
    // In the air the body's velocity is left alone, so a jump or fall is not overwritten by the
    // walk.
    if (onGround) enemy->getRepresentation()->setVelocity(mPatrol.getMoveVelocity());
}

void EnemyController::setProperty(const std::string& name, const std::string& value) {
    // Passing false for stopOnChange means a change of direction here does not stop the body.
    if (!mPatrol.setProperty(name, value, false)) LevelElementController::setProperty(name, value);
}

PropertyMap EnemyController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    mPatrol.addProperties(properties);
    return properties;
}

template <class Archive>
void EnemyController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "EnemyController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    // On saving this writes the patrol's enemy. On loading it returns the enemy read, and it
    // throws if that enemy is missing or not an Enemy.
    Enemy* enemy = serializeEnemy(ar, mPatrol.getEnemy(), "EnemyController");
    ar& make_nvp("TurnRot", mPatrol.storedTurnRot());
    ar& make_nvp("DistanceWalked", mPatrol.storedDistanceWalked());
    ar& make_nvp("MaxDistance", mPatrol.storedMaxDistance());
    ar& make_nvp("MoveVelocity", mPatrol.storedMoveVelocity());
    // A loaded controller is built unbound, so its patrol binds only now that the enemy is known,
    // connecting its handlers.
    if (Archive::is_loading::value) mPatrol.bind(*enemy);
}

template void EnemyController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void EnemyController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(EnemyController)

/*
 * Holds an enemy's health, death state and sounds. Every way it can be hurt goes through one
 * template, takeHit, which lowers health, fires the matching damaged notification, and then either
 * plays the damaged sound or calls die. die marks the enemy dead, notifies, plays the death sound
 * and hides the body when remains are left. Environment and build changes are passed on to a
 * ranged controller's projectiles.
 */
#include "elements/Enemy.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "elements/EnemyController.h"
#include "elements/EnemyRemains.h"
#include "elements/OneShotSound.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"

Enemy::Enemy() {
    // A walker knocked into the air must come down again.
    getRepresentation()->setAffectedByGravity(true);
    setController(ControllerPtr(new EnemyController(*this)));
}

// The copy gets no notification listeners and no controller; clone adds the controller afterwards,
// once the copy exists to bind it to.
Enemy::Enemy(const Enemy& other)
    : LevelElement(other),
      mHealth(other.mHealth),
      mDead(other.mDead),
      mDamagedSound(other.mDamagedSound),
      mDeathSound(other.mDeathSound),
      mAttackSound(other.mAttackSound) {}

Enemy::~Enemy() = default;

LevelElement* Enemy::clone() const {
    Enemy* copy = new Enemy(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void Enemy::setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                           SoundManager* soundManager) {
    LevelElement::setEnvironment(sceneManager, world, soundManager);
    // Only a ranged controller has projectiles; for any other controller the cast gives null and
    // nothing more happens.
    if (auto* ranged = dynamic_cast<RangedEnemyController*>(getController().get()))
        ranged->setProjectilesEnvironment(sceneManager, world, soundManager);
}

void Enemy::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

void Enemy::collidedWith(Player& player) {
    if (!mDead) {
        const int healthBefore = player.getHealth();
        player.takeEnemyHit(*this, ContactDamage);
        // mHitPlayer fires even when the player lost no health; only the sound depends on a drop.
        mHitPlayer(*this, ContactDamage, player);
        // Touches while the player is invincible make no sound.
        if (player.getHealth() < healthBefore) playSound(mAttackSound);
    }
    LevelElement::collidedWith(player);
}

void Enemy::setBuilt(bool built) {
    LevelElement::setBuilt(built);
    if (auto* ranged = dynamic_cast<RangedEnemyController*>(getController().get()))
        ranged->setProjectilesBuilt(built);
}

template <class Signal, class Source>
void Enemy::takeHit(Signal& damaged, Source& source) {
    if (mDead) return;
    // With 150 health, the first hit leaves 50 and plays the damaged sound; the second leaves -50
    // and kills.
    mHealth -= DamagePerHit;
    // Fired before the death check, so listeners see the fatal hit too, ahead of the died
    // notification.
    damaged(*this, DamagePerHit, source);
    if (mHealth <= 0) {
        die();
    } else {
        playSound(mDamagedSound);
    }
}

void Enemy::takePlayerHit(Player& player) {
    takeHit(mDamagedByPlayer, player);
}

void Enemy::takeBeamHit(const LaserBeam& beam) {
    takeHit(mDamagedByBeam, beam);
}

void Enemy::takeProjectileHit(LevelElement& projectile) {
    takeHit(mDamagedByProjectile, projectile);
}

void Enemy::die() {
    // Set first: a listener that damages the enemy again must not kill it twice.
    mDead = true;
    mDied(*this);
    playSoundAtCamera(*this, mDeathSound);
    // The remains fall in its place; the body itself waits, unseen, to be
    // taken out of the level.
    if (EnemyRemains::leaveBehind(*this)) getRepresentation()->setVisible(false);
}

void Enemy::playSound(const std::string& fileName) {
    playSoundAtElement(*this, fileName);
}

void Enemy::setProperty(const std::string& name, const std::string& value) {
    if (name == "Health") {
        // Setting health does not clear mDead, so a dead enemy stays dead whatever health it is
        // given.
        mHealth = propertytext::toInt(value);
    } else if (name == "DamagedSound") {
        mDamagedSound = value;
    } else if (name == "DeathSound") {
        mDeathSound = value;
    } else if (name == "AttackSound") {
        mAttackSound = value;
    } else {
        LevelElement::setProperty(name, value);
    }
}

PropertyMap Enemy::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    properties["Health"] = propertytext::fromInt(mHealth);
    properties["DamagedSound"] = mDamagedSound;
    properties["DeathSound"] = mDeathSound;
    properties["AttackSound"] = mAttackSound;
    return properties;
}

boost::signals2::connection Enemy::connectDamagedByPlayer(
    const DamagedByPlayerSignal::slot_type& slot) {
    return mDamagedByPlayer.connect(slot);
}
boost::signals2::connection Enemy::connectDamagedByBeam(
    const DamagedByBeamSignal::slot_type& slot) {
    return mDamagedByBeam.connect(slot);
}
boost::signals2::connection Enemy::connectDamagedByProjectile(
    const DamagedByProjectileSignal::slot_type& slot) {
    return mDamagedByProjectile.connect(slot);
}
boost::signals2::connection Enemy::connectDied(const DiedSignal::slot_type& slot) {
    return mDied.connect(slot);
}
boost::signals2::connection Enemy::connectHitPlayer(const HitPlayerSignal::slot_type& slot) {
    return mHitPlayer.connect(slot);
}

template <class Archive>
void Enemy::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "Enemy");
    // mDead is not stored, so a loaded enemy starts alive whatever its health.
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("Health", mHealth);
    // The archive keys for the sounds keep the "m" prefix, unlike the property names, and a file
    // must use these exact keys.
    ar& make_nvp("mDamagedSound", mDamagedSound);
    ar& make_nvp("mDeathSound", mDeathSound);
    ar& make_nvp("mAttackSound", mAttackSound);
}

// Explicit instantiations for the two XML archives, since the template body is only in this file.
template void Enemy::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Enemy::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(Enemy)

// An enemy: a level element with health that hurts the player on contact and
// dies after enough damage from the player's attack, red laser beams or
// projectiles. Its behaviour comes from its controller: an EnemyController
// patrols, a RangedEnemyController patrols and shoots. The in-game state takes
// a dead enemy out of the level on the next frame.
#pragma once

#include <string>

#include "model/LevelElement.h"

class Enemy : public LevelElement {
public:
    typedef Notification<void(Enemy& enemy, int amount, Player& player)> DamagedByPlayerSignal;
    typedef Notification<void(Enemy& enemy, int amount, const LaserBeam& beam)> DamagedByBeamSignal;
    typedef Notification<void(Enemy& enemy, int amount, LevelElement& projectile)>
        DamagedByProjectileSignal;
    typedef Notification<void(Enemy& enemy)> DiedSignal;
    typedef Notification<void(Enemy& enemy, int amount, Player& player)> HitPlayerSignal;

    // What one hit of any kind takes, and what touching the player costs it.
    static constexpr int DamagePerHit = 100;
    static constexpr int ContactDamage = 35;

    // Health 100, no sounds, affected by gravity, and a new EnemyController.
    Enemy();
    ~Enemy() override;

    std::string getTypeName() const override { return "Enemy"; }
    bool walksOnItsOwn() const override { return true; }
    LevelElement* clone() const override;
    void setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                        SoundManager* soundManager) override;
    void collide(LevelElement& other) override;
    using LevelElement::collidedWith;
    // The player takes 35 damage, the hit-the-player notification fires,
    // then the base notifications. A dead enemy hurts nobody.
    void collidedWith(Player& player) override;
    // Projectiles in flight of a ranged enemy enter and leave the scene with
    // their shooter.
    void setBuilt(bool built) override;

    // The three kinds of damage: health falls by 100, the damaged
    // notification of that kind fires, and the first time health is 0 or
    // below the enemy dies (died fires, DeathSound plays at the camera).
    // A dead enemy takes no more damage.
    void takePlayerHit(Player& player);
    void takeBeamHit(const LaserBeam& beam);
    void takeProjectileHit(LevelElement& projectile);

    bool isDead() const { return mDead; }
    int getHealth() const { return mHealth; }
    void setHealth(int health) { mHealth = health; }
    const std::string& getDamagedSound() const { return mDamagedSound; }
    const std::string& getDeathSound() const { return mDeathSound; }
    const std::string& getAttackSound() const { return mAttackSound; }
    void setDamagedSound(const std::string& file) { mDamagedSound = file; }
    void setDeathSound(const std::string& file) { mDeathSound = file; }
    void setAttackSound(const std::string& file) { mAttackSound = file; }

    // "Health" (a text that is not a whole number raises
    // boost::bad_lexical_cast and changes nothing), "DamagedSound",
    // "DeathSound", "AttackSound", then the element's own.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    boost::signals2::connection connectDamagedByPlayer(
        const DamagedByPlayerSignal::slot_type& slot);
    boost::signals2::connection connectDamagedByBeam(const DamagedByBeamSignal::slot_type& slot);
    boost::signals2::connection connectDamagedByProjectile(
        const DamagedByProjectileSignal::slot_type& slot);
    boost::signals2::connection connectDied(const DiedSignal::slot_type& slot);
    boost::signals2::connection connectHitPlayer(const HitPlayerSignal::slot_type& slot);

private:
    friend class boost::serialization::access;
    Enemy(const Enemy& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Takes one hit and reports it through `damaged`; false for the dead.
    template <class Signal, class Source>
    void takeHit(Signal& damaged, Source& source);
    void die();
    void playSound(const std::string& fileName);

    int mHealth = 100;
    bool mDead = false;
    DamagedByPlayerSignal mDamagedByPlayer;
    DamagedByBeamSignal mDamagedByBeam;
    DamagedByProjectileSignal mDamagedByProjectile;
    DiedSignal mDied;
    HitPlayerSignal mHitPlayer;
    std::string mDamagedSound;
    std::string mDeathSound;
    std::string mAttackSound;
};

BOOST_CLASS_EXPORT_KEY2(Enemy, "Enemy")

// The character the user steers. Carries health, the attack and invincibility
// flags, the jump and run vectors the movement states use, the pickups
// collected in this level, and the notifications the in-game state and the
// player's own controller listen to. Its behaviour comes from its
// PlayerController, which it makes itself.
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <list>
#include <string>

#include "model/LevelElement.h"

class Enemy;
class Pickup;
class PlayerController;

class Player : public LevelElement {
public:
    typedef Notification<void(Player& player, int damage, const Enemy& enemy)> HurtByEnemySignal;
    typedef Notification<void(Player& player, int damage)> DamagedSignal;
    typedef Notification<void(Player& player)> DiedSignal;
    typedef Notification<void(Player& player, bool on)> TimePausedSignal;
    typedef Notification<void(Player& player)> FellSignal;
    typedef std::list<boost::shared_ptr<Pickup>> Inventory;

    // Health 100, jump (0, 50, 0), run acceleration (40, 0, 0), a new
    // PlayerController, and the mesh "tessarin.mesh".
    Player();
    ~Player() override;

    std::string getTypeName() const override { return "Player"; }
    bool walksOnItsOwn() const override { return true; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;
    using LevelElement::collidedWith;
    // Collects the pickup once: it joins the inventory, then the
    // collided-with-pickup and collided notifications fire.
    void collidedWith(Pickup& pickup) override;
    // While attacking, the enemy takes the hit (one enemy per attack).
    void collidedWith(Enemy& enemy) override;

    // "Health" is not editable; the flags and vector components are.
    // A value that does not parse raises ValidationException, nothing changes.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // An enemy touched the player: damage, a knock-back away from the enemy
    // and upward, and the hurt notification. Nothing while invincible to
    // enemies or already dead.
    void takeEnemyHit(const Enemy& enemy, int damage);
    // Laser damage (the controller's): health falls by damage, damaged fires,
    // died fires when health reaches 0. Nothing once dead.
    void takeLaserDamage(int damage);

    // One-shot sound at the player's scene node (sound type 3). Quietly
    // nothing without a sound manager or scene node.
    void playSound(const std::string& fileName);

    boost::signals2::connection connectHurtByEnemy(const HurtByEnemySignal::slot_type& slot);
    boost::signals2::connection connectDamaged(const DamagedSignal::slot_type& slot);
    boost::signals2::connection connectDied(const DiedSignal::slot_type& slot);
    boost::signals2::connection connectTimePaused(const TimePausedSignal::slot_type& slot);
    void fireTimePaused(bool on) { mTimePaused(*this, on); }
    // The player is below the level's death height (the frame stepper tests
    // it every frame; the in-game state ends the run).
    boost::signals2::connection connectFell(const FellSignal::slot_type& slot);
    void fireFell() { mFell(*this); }

    int getHealth() const { return mHealth; }
    void setHealth(int health) { mHealth = health; }
    bool isAttacking() const { return mIsAttacking; }
    void setAttacking(bool attacking) { mIsAttacking = attacking; }
    bool isInvincibleToEnemies() const { return mIsInvincibleToEnemies; }
    void setInvincibleToEnemies(bool on) { mIsInvincibleToEnemies = on; }
    bool isInvincibleToLasers() const { return mIsInvincibleToLasers; }
    void setInvincibleToLasers(bool on) { mIsInvincibleToLasers = on; }
    const Ogre::Vector3& getJumpVelocity() const { return mJumpVelocity; }
    void setJumpVelocity(const Ogre::Vector3& velocity) { mJumpVelocity = velocity; }
    const Ogre::Vector3& getRunAcceleration() const { return mRunAcceleration; }
    void setRunAcceleration(const Ogre::Vector3& acceleration) { mRunAcceleration = acceleration; }
    const Inventory& getInventory() const { return mInventory; }

    // The controller, when it is a PlayerController bound to this player.
    PlayerController* getPlayerController() const;

private:
    friend class boost::serialization::access;
    Player(const Player& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    int mHealth = 100;
    bool mIsAttacking = false;
    bool mIsInvincibleToEnemies = false;
    bool mIsInvincibleToLasers = false;
    Ogre::Vector3 mJumpVelocity = Ogre::Vector3(0, 50, 0);
    Ogre::Vector3 mRunAcceleration = Ogre::Vector3(40, 0, 0);
    Inventory mInventory;

    HurtByEnemySignal mHurtByEnemy;
    DamagedSignal mDamaged;
    DiedSignal mDied;
    TimePausedSignal mTimePaused;
    FellSignal mFell;
};

BOOST_CLASS_EXPORT_KEY2(Player, "Player")

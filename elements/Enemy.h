// An enemy: a level element with health that hurts the player on contact and
// dies after enough damage. Only its hit by the player's attack is here so
// far; patrolling, beam and projectile damage and death follow with the
// enemy controllers.
#pragma once

#include "model/LevelElement.h"

class Enemy : public LevelElement {
public:
    typedef Notification<void(Enemy& enemy, int amount, Player& player)> DamagedByPlayerSignal;

    Enemy();

    std::string getTypeName() const override { return "Enemy"; }
    bool walksOnItsOwn() const override { return true; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;

    // The player's attack landed: health falls by 100.
    void takePlayerHit(Player& player);

    int getHealth() const { return mHealth; }
    void setHealth(int health) { mHealth = health; }

    boost::signals2::connection connectDamagedByPlayer(
        const DamagedByPlayerSignal::slot_type& slot);

private:
    Enemy(const Enemy& other);

    int mHealth = 100;
    DamagedByPlayerSignal mDamagedByPlayer;
};

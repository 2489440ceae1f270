#include "elements/Enemy.h"

Enemy::Enemy() = default;

Enemy::Enemy(const Enemy& other) : LevelElement(other), mHealth(other.mHealth) {}

LevelElement* Enemy::clone() const {
    Enemy* copy = new Enemy(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void Enemy::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

void Enemy::takePlayerHit(Player& player) {
    mHealth -= 100;
    mDamagedByPlayer(*this, 100, player);
}

boost::signals2::connection Enemy::connectDamagedByPlayer(
    const DamagedByPlayerSignal::slot_type& slot) {
    return mDamagedByPlayer.connect(slot);
}

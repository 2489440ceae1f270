#include "gameplay/PlayerIdleState.h"

#include <boost/make_shared.hpp>
#include <cmath>

#include "gameplay/Player.h"
#include "gameplay/PlayerAttackState.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerRunState.h"
#include "model/IRepresentation.h"

PlayerIdleState::PlayerIdleState(PlayerController* parent) : IPlayerState(parent) {
    setWalking(false);
}

void PlayerIdleState::jump() {
    groundJump();
}

void PlayerIdleState::attack() {
    parent().changeState(boost::make_shared<PlayerAttackState>(&parent(), Ogre::Vector3::ZERO));
}

void PlayerIdleState::use() {
    useRay();
}

void PlayerIdleState::moveLeftPressed() {
    parent().changeState(boost::make_shared<PlayerRunState>(&parent(), PlayerRunState::Left));
}

void PlayerIdleState::moveRightPressed() {
    parent().changeState(boost::make_shared<PlayerRunState>(&parent(), PlayerRunState::Right));
}

void PlayerIdleState::update(float t) {
    IRepresentation& r = body();
    parent().setPlayerHeight(r.getSize().y);
    if (!onGround()) {
        r.setAffectedByGravity(true);
        return;
    }
    // Friction: twice the run acceleration takes the speed off, down to a
    // stop once less than one step of it is left.
    const float d = 2 * player().getRunAcceleration().x * t;
    Ogre::Vector3 v = r.getVelocity();
    if (std::fabs(v.x) < std::fabs(d)) {
        v.x = 0;
    } else if (v.x > 0.1f) {
        v.x -= d;
    } else if (v.x < 0.1f) {
        v.x += d;
    } else {
        v.x = 0;
    }
    // An upward speed of 30 or more is a jump just begun.
    if (v.y < 30) v.y = 0;
    r.setVelocity(v);
    r.setAffectedByGravity(false);
}

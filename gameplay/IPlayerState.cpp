/*
 * Gives every player state the same helpers. The player and its body are reached through the
 * controller. Concrete states call the ground jump, the use ray and the walk-animation switch from
 * their action handlers.
 */
#include "gameplay/IPlayerState.h"

#include <OgreEntity.h>

#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"

Player& IPlayerState::player() const {
    return mParent->getPlayer();
}

IRepresentation& IPlayerState::body() const {
    return *player().getRepresentation();
}

bool IPlayerState::onGround() const {
    return mParent->isOnGround();
}

void IPlayerState::groundJump() {
    if (!onGround()) return;
    IRepresentation& r = body();
    r.setAffectedByGravity(true);
    r.setVelocity(r.getVelocity() + player().getJumpVelocity());
    player().playSound("jump.wav");
}

void IPlayerState::useRay() {
    Player& p = player();
    const IRepresentation& r = body();
    if (!r.isBuilt() || !p.getSceneManager()) return;
    // The ray starts at the hitbox centre (position plus hitbox offset) and points along -Z.
    const Ogre::Ray ray(r.getPosition() + r.getHitboxOffset(), Ogre::Vector3::NEGATIVE_UNIT_Z);
    for (const SceneRayHit& hit : castSceneRay(*p.getSceneManager(), ray)) {
        // The player's own mesh and hits closer than 0.1 are skipped. Only the first remaining hit
        // counts, and it ends the search even when it carries no element.
        if (hit.object == r.getEntity() || hit.distance <= 0.1f) continue;
        if (hit.element) hit.element->firePlayerContact(p);
        return;
    }
}

void IPlayerState::setWalking(bool walking) {
    IRepresentation& r = body();
    if (!r.hasAnimation("Walk")) return;
    IAnimation& walk = r.getAnimation("Walk");
    // Only a change of state touches the animation, so calling this every frame with the same
    // value does nothing.
    if (walking && !walk.isEnabled()) {
        walk.setEnabled(true);
    } else if (!walking && walk.isEnabled()) {
        walk.setEnabled(false);
        walk.setTimePosition(0);
    }
}

// The physics world's say in every contact: fixes the surface (no bounce,
// full force-dependent slip), tells both elements that they touched (where
// every touch reaction in the game starts), and decides whether the contact
// is solid: beams, enemy pairs and popups are passed through.
#pragma once

#include "physics/CollisionListener.h"

class BWCollisionListener : public Physics::CollisionListener {
public:
    bool collision(Physics::Contact* contact) override;
};

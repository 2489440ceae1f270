#include "gameplay/BWCollisionListener.h"

#include "gameplay/SceneRay.h"
#include "model/LevelElement.h"
#include "physics/Contact.h"
#include "physics/Geometry.h"

bool BWCollisionListener::collision(Physics::Contact* contact) {
    contact->setBouncyness(0, -1);
    contact->setForceDependentSlip(1);

    LevelElement* a = contact->getFirstGeometry()->getUserData<LevelElement>();
    LevelElement* b = contact->getSecondGeometry()->getUserData<LevelElement>();
    // Geometries that belong to no element are plain solid scenery.
    if (!a || !b) return true;

    // Both hear of every touch, also of those that are not solid.
    a->collide(*b);
    b->collide(*a);

    const std::string typeA = a->getTypeName();
    const std::string typeB = b->getTypeName();
    if (typeA == "LaserBeam" || typeB == "LaserBeam") return false;
    if (typeA == "Enemy" && typeB == "Enemy") return false;
    if (hasPopupController(*a) || hasPopupController(*b)) return false;
    return true;
}

#include "elements/LaserBeamHit.h"

#include <OgreEntity.h>
#include <OgreMovableObject.h>
#include <OgreNode.h>
#include <OgreRay.h>

#include "elements/LaserBeam.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"

namespace {

bool passesThrough(const LaserBeam& beam, const SceneRayHit& hit) {
    if (!hit.element || hit.element == &beam) return true;
    if (hit.object == static_cast<Ogre::MovableObject*>(beam.getRepresentation()->getEntity()))
        return true;
    const std::string type = hit.element->getTypeName();
    if (type == "LaserBeam") return true;
    if (hasPopupController(*hit.element)) return true;
    return beam.getColour() != LaserBeam::Red && type == "Player";
}

// Where the ray meets the object's own box, turned and scaled with its node;
// negative when it misses.
float distanceToTurnedBox(const Ogre::Ray& ray, const Ogre::MovableObject& object) {
    const Ogre::Node* node = object.getParentNode();
    if (!node) return -1;
    const Ogre::Affine3 toLocal = node->_getFullTransform().inverse();
    // The direction is not normalised again: the distance along the local
    // ray is then the distance along the world ray.
    const Ogre::Ray local(toLocal * ray.getOrigin(), toLocal.linear() * ray.getDirection());
    const std::pair<bool, Ogre::Real> met = local.intersects(object.getBoundingBox());
    return met.first ? met.second : -1;
}

}  // namespace

BeamHit findBeamTarget(Ogre::SceneManager& scene, const LaserBeam& beam) {
    const Ogre::Ray ray(beam.getOrigin(), beam.getDirection());
    BeamHit best;
    for (const SceneRayHit& hit : castSceneRay(scene, ray)) {
        // Bounds are met no later than the box inside them.
        if (best.element && hit.distance >= best.distance) break;
        if (passesThrough(beam, hit)) continue;
        const float distance = distanceToTurnedBox(ray, *hit.object);
        if (distance <= LaserBeam::MinHitDistance) continue;
        if (!best.element || distance < best.distance) {
            best.element = hit.element;
            best.distance = distance;
        }
    }
    return best;
}

#include "gameplay/SceneRay.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>

#include "model/LevelElement.h"
#include "model/PopupController.h"

namespace {
unsigned long raysCast = 0;
}  // namespace

unsigned long sceneRaysCast() {
    return raysCast;
}

std::vector<SceneRayHit> castSceneRay(Ogre::SceneManager& sceneManager, const Ogre::Ray& ray) {
    ++raysCast;
    // The query tests the objects' world bounds, which the engine otherwise
    // refreshes only when it renders: bodies moved since (by the physics step
    // or by code) would be found where they were.
    sceneManager.getRootSceneNode()->_update(true, false);
    Ogre::RaySceneQuery* query = sceneManager.createRayQuery(ray, 0xFFFFFFFF);
    query->setSortByDistance(true, 0);
    std::vector<SceneRayHit> hits;
    try {
        for (const Ogre::RaySceneQueryResultEntry& entry : query->execute()) {
            if (!entry.movable) continue;
            LevelElement* element = nullptr;
            const Ogre::Any& any = entry.movable->getUserObjectBindings().getUserAny();
            if (LevelElement* const* owner = Ogre::any_cast<LevelElement*>(&any)) {
                element = *owner;
            }
            hits.push_back(SceneRayHit{entry.distance, entry.movable, element});
        }
    } catch (...) {
        sceneManager.destroyQuery(query);
        throw;
    }
    sceneManager.destroyQuery(query);
    return hits;
}

bool hasPopupController(const LevelElement& element) {
    return dynamic_cast<const PopupController*>(element.getController().get()) != nullptr;
}

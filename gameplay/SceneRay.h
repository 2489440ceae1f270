// A ray cast into the scene the way the player's ground, wall and use tests
// need it: every object whose world bounds the ray crosses, nearest first,
// with the level element it belongs to (if any).
#pragma once

#include <OgreRay.h>

#include <vector>

namespace Ogre {
class MovableObject;
class SceneManager;
}  // namespace Ogre
class LevelElement;

struct SceneRayHit {
    float distance;
    Ogre::MovableObject* object;
    LevelElement* element;  // null for scene objects that are no element's
};

// All query masks, sorted by distance, no limit. The query is destroyed
// before returning.
std::vector<SceneRayHit> castSceneRay(Ogre::SceneManager& sceneManager, const Ogre::Ray& ray);

// How many rays castSceneRay has cast in this process (for the benches).
unsigned long sceneRaysCast();

// Whether the element's controller is a popup's (popups are never solid).
bool hasPopupController(const LevelElement& element);

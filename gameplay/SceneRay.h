// A ray cast into the scene the way the player's ground, wall and use tests,
// the enemies' sight and the beams need it: every object whose world bounds
// the ray crosses, nearest first, with the level element it belongs to (if
// any). Every ray of the game goes through castSceneRay, which looks only at
// the entities near the ray's path (gameplay/SceneRayIndex.h) and returns
// exactly what the engine's own ray query returns (the same hits, distances
// and order), at a cost that barely grows with the level.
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

// The same through the engine's own query, which tests every object of the
// scene: what castSceneRay must equal (tests), and the cost it saves
// (benches).
std::vector<SceneRayHit> castSceneRayUnindexed(Ogre::SceneManager& sceneManager,
                                               const Ogre::Ray& ray);

// How many rays have been cast in this process, how many world bounds they
// tested, and the seconds they took (for the benches).
unsigned long sceneRaysCast();
unsigned long sceneRayBoxesTested();
double sceneRaySeconds();

// Benches only: makes castSceneRay use the engine's query, to measure the
// game as it was without the index.
void setSceneRayIndexUsed(bool used);

// Whether the element's controller is a popup's (popups are never solid).
bool hasPopupController(const LevelElement& element);

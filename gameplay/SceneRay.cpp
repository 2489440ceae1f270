#include "gameplay/SceneRay.h"

#include <OgreMovableObject.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "gameplay/SceneRayIndex.h"
#include "model/LevelElement.h"
#include "model/PopupController.h"

namespace {

unsigned long raysCast = 0;
unsigned long boxesTested = 0;
double raySeconds = 0;
bool indexUsed = true;

// Adds the time of one ray to the total.
class RayClock {
public:
    RayClock() : mStart(std::chrono::steady_clock::now()) {}
    ~RayClock() {
        raySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }

private:
    std::chrono::steady_clock::time_point mStart;
};

// One index per scene, made on its first ray. Never freed: an index must
// outlive the entities that call it back, up to the engine's shutdown.
SceneRayIndex& indexOf(Ogre::SceneManager& sceneManager) {
    struct Known {
        std::string sceneName;
        std::unique_ptr<SceneRayIndex> index;
    };
    static auto* indexes = new std::unordered_map<const Ogre::SceneManager*, Known>();
    Known& known = (*indexes)[&sceneManager];
    // A scene made where a destroyed one was: its entities went with it.
    if (!known.index || known.sceneName != sceneManager.getName()) {
        known.sceneName = sceneManager.getName();
        known.index.reset(new SceneRayIndex(sceneManager));
    }
    return *known.index;
}

// Brings the nodes moved since the last update, and their entities' world
// bounds, up to date. Only those: the root's own bounds, which would merge
// those of every node of the level on every ray, are left to the renderer,
// which updates the whole scene before it draws (no ray reads them).
void updateMovedNodes(Ogre::SceneManager& sceneManager) {
    Ogre::SceneNode* root = sceneManager.getRootSceneNode();
    root->Ogre::Node::_update(true, false);
}

// The object's hit entry, as the engine's query makes it, if the ray
// crosses its world bounds.
bool test(const Ogre::Ray& ray, Ogre::MovableObject* object, Ogre::RaySceneQueryResult& hits) {
    if (!(object->getQueryFlags() & 0xFFFFFFFF) || !object->isInScene()) return false;
    ++boxesTested;
    const Ogre::RayTestResult result = ray.intersects(object->getWorldBoundingBox(true));
    if (!result.first) return false;
    hits.push_back(Ogre::RaySceneQueryResultEntry{result.second, object, nullptr});
    return true;
}

std::vector<SceneRayHit> toHits(const Ogre::RaySceneQueryResult& entries) {
    std::vector<SceneRayHit> hits;
    hits.reserve(entries.size());
    for (const Ogre::RaySceneQueryResultEntry& entry : entries) {
        if (!entry.movable) continue;
        LevelElement* element = nullptr;
        const Ogre::Any& any = entry.movable->getUserObjectBindings().getUserAny();
        if (LevelElement* const* owner = Ogre::any_cast<LevelElement*>(&any)) element = *owner;
        hits.push_back(SceneRayHit{entry.distance, entry.movable, element});
    }
    return hits;
}

}  // namespace

unsigned long sceneRaysCast() {
    return raysCast;
}

unsigned long sceneRayBoxesTested() {
    return boxesTested;
}

double sceneRaySeconds() {
    return raySeconds;
}

void setSceneRayIndexUsed(bool used) {
    indexUsed = used;
}

std::vector<SceneRayHit> castSceneRay(Ogre::SceneManager& sceneManager, const Ogre::Ray& ray) {
    if (!indexUsed) return castSceneRayUnindexed(sceneManager, ray);
    const RayClock clock;
    ++raysCast;
    // World bounds are refreshed from the nodes, which the engine otherwise
    // updates only when it renders: bodies moved since (by the physics step
    // or by code) would be found where they were. The update also tells the
    // index which entities moved.
    updateMovedNodes(sceneManager);
    SceneRayIndex& index = indexOf(sceneManager);
    index.refresh();

    // The engine's query walks the object kinds in order of their names, and
    // each kind's objects in order of theirs, then sorts the hits by
    // distance with an unstable sort. The hits are gathered in that same
    // order, so that equal distances come out as the engine's would.
    Ogre::RaySceneQueryResult entries;
    for (const auto& kind : Ogre::Root::getSingleton().getMovableObjectFactories()) {
        if (kind.first == "Entity") {
            const std::size_t first = entries.size();
            for (Ogre::MovableObject* object : index.candidates(ray)) test(ray, object, entries);
            std::sort(entries.begin() + first, entries.end(),
                      [](const Ogre::RaySceneQueryResultEntry& a,
                         const Ogre::RaySceneQueryResultEntry& b) {
                          return a.movable->getName() < b.movable->getName();
                      });
            continue;
        }
        // The few lights, cameras and other objects are tested one by one.
        for (const auto& named : sceneManager.getMovableObjects(kind.first)) {
            if (!(named.second->getTypeFlags() & 0xFFFFFFFF)) break;
            test(ray, named.second, entries);
        }
    }
    std::sort(entries.begin(), entries.end());
    return toHits(entries);
}

std::vector<SceneRayHit> castSceneRayUnindexed(Ogre::SceneManager& sceneManager,
                                               const Ogre::Ray& ray) {
    const RayClock clock;
    ++raysCast;
    sceneManager.getRootSceneNode()->_update(true, false);
    for (const auto& kind : Ogre::Root::getSingleton().getMovableObjectFactories()) {
        for (const auto& named : sceneManager.getMovableObjects(kind.first)) {
            if (!(named.second->getTypeFlags() & 0xFFFFFFFF)) break;
            if (named.second->isInScene()) ++boxesTested;
        }
    }
    Ogre::RaySceneQuery* query = sceneManager.createRayQuery(ray, 0xFFFFFFFF);
    query->setSortByDistance(true, 0);
    std::vector<SceneRayHit> hits;
    try {
        hits = toHits(query->execute());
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

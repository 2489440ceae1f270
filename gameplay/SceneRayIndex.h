// The entities of one scene filed by where their world bounds lie, so that a
// ray is tested only against the entities near its path instead of against
// every entity of the level.
//
// A uniform grid over the level's plane (X, Y): each entity is filed in the
// cells its world bounds cover. Entities too big for the grid (the ground
// of a whole level, beams across it) or outside it (a body falling out of
// the level) are kept on a short list that every ray tests. The index learns
// of moves through each entity's listener (the engine calls it whenever the
// entity's node is updated or the entity is attached elsewhere), and of new
// and destroyed entities by the scene's entity count and that listener, so
// it is refreshed as elements move, without looking at the others.
//
// The entities' engine listener therefore belongs to this index: an entity
// that already has a listener of its own is tested on every ray instead.
#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMovableObject.h>
#include <OgreRay.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Ogre {
class SceneManager;
}

class SceneRayIndex : private Ogre::MovableObject::Listener {
public:
    explicit SceneRayIndex(Ogre::SceneManager& sceneManager);
    ~SceneRayIndex() override;
    SceneRayIndex(const SceneRayIndex&) = delete;
    SceneRayIndex& operator=(const SceneRayIndex&) = delete;

    // Takes in entities created, forgets destroyed ones and refiles those
    // moved since the last call. The scene's nodes must be up to date.
    void refresh();

    // Every entity the ray may cross, each once, in no particular order (a
    // superset of those whose world bounds it crosses). Valid until the
    // scene changes.
    const std::vector<Ogre::MovableObject*>& candidates(const Ogre::Ray& ray);

    // For the benches: entities filed in the grid, entities every ray tests,
    // and the cell size.
    std::size_t griddedCount() const;
    std::size_t alwaysTestedCount() const { return mAlways.size() + mForeign.size(); }
    float cellSize() const { return mCell; }

private:
    enum class Place { Nowhere, Grid, Always };
    struct Entry {
        Ogre::MovableObject* object = nullptr;  // null: a free slot
        Ogre::AxisAlignedBox box;
        Place place = Place::Nowhere;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cells it is filed in
        int alwaysAt = -1;                     // position in mAlways
        bool dirty = false;
        unsigned stamp = 0;
    };

    void objectDestroyed(Ogre::MovableObject* object) override;
    void objectAttached(Ogre::MovableObject* object) override { markMoved(object); }
    void objectDetached(Ogre::MovableObject* object) override { markMoved(object); }
    void objectMoved(Ogre::MovableObject* object) override { markMoved(object); }

    void markMoved(Ogre::MovableObject* object);
    void takeInNewEntities();
    int addEntry(Ogre::MovableObject* object);
    void file(int slot);
    void unfile(int slot);
    void rebuild();
    bool cellRange(const Ogre::AxisAlignedBox& box, int& x0, int& y0, int& x1, int& y1) const;
    void visitCells(int row, double xFrom, double xTo);

    Ogre::SceneManager& mSceneManager;
    std::vector<Entry> mEntries;
    std::vector<int> mFreeSlots;
    std::unordered_map<Ogre::MovableObject*, int> mSlots;
    std::vector<int> mDirty;
    std::vector<int> mAlways;
    // Entities that had a listener of their own, by name (their pointers may
    // go stale unnoticed): tested on every ray.
    std::vector<std::string> mForeign;
    std::size_t mEntitiesSeen = 0;

    // The grid: cell (i, j) covers [mX0 + i * mCell, ...) x [mY0 + j * mCell, ...).
    double mX0 = 0, mY0 = 0;
    float mCell = 0;
    int mColumns = 0, mRows = 0;
    std::vector<std::vector<int>> mCells;
    double mMargin = 0;
    std::size_t mRebuildAt = 64;
    std::size_t mBuiltFor = 0;  // entities in the grid when it was laid out

    unsigned mStamp = 0;
    std::vector<Ogre::MovableObject*> mCandidates;
};

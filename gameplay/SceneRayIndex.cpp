/*
 * Keeps the scene's entities in a uniform grid over the XY plane, so a ray's candidates are only
 * the entities filed in cells its XY path crosses, plus those tested on every ray. Each entity
 * gets a slot in mEntries and this index as its listener. markMoved queues a slot in mDirty, and
 * objectDestroyed frees it. refresh must run before candidates: it takes in new entities, refiles
 * the queued slots from their current world bounds, and lays the grid out again when needed.
 * Entities that are too large, off the grid, on a bone, or kept by another listener are tested on
 * every ray.
 */
#include "gameplay/SceneRayIndex.h"

#include <OgreSceneManager.h>

#include <algorithm>
#include <cmath>

namespace {

// Only entities are indexed; castSceneRay tests the other movable kinds itself.
const char* const EntityType = "Entity";
// An entity covering more cells than this is tested on every ray instead.
const long MostCellsPerEntity = 512;
// Few entities: a list is as quick as a grid.
const std::size_t SmallestGrid = 64;

// The value below which that share of the sorted values lie.
float quantile(std::vector<float>& values, double share) {
    // values must not be empty, and nth_element reorders them. With 10 values and share 0.5, at is
    // 5 (the sixth smallest); share 0.998 gives 9, the largest.
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

}  // namespace

SceneRayIndex::SceneRayIndex(Ogre::SceneManager& sceneManager) : mSceneManager(sceneManager) {}

SceneRayIndex::~SceneRayIndex() {
    for (Entry& entry : mEntries) {
        // Only listeners still pointing at this index are cleared, so a listener that another
        // object set later is left alone.
        if (entry.object && entry.object->getListener() == this) entry.object->setListener(nullptr);
    }
}

std::size_t SceneRayIndex::griddedCount() const {
    // Entities with empty bounds, filed nowhere, are counted here too.
    return mSlots.size() - mAlways.size();
}

void SceneRayIndex::markMoved(Ogre::MovableObject* object) {
    const auto found = mSlots.find(object);
    if (found == mSlots.end()) return;
    Entry& entry = mEntries[found->second];
    // The flag keeps a slot in mDirty at most once between refreshes, however often it moves.
    if (entry.dirty) return;
    entry.dirty = true;
    mDirty.push_back(found->second);
}

void SceneRayIndex::objectDestroyed(Ogre::MovableObject* object) {
    // Called from the object's destructor: only its address may be used.
    const auto found = mSlots.find(object);
    if (found == mSlots.end()) return;
    const int slot = found->second;
    // The slot leaves the map before its entry is cleared and recycled, so a later markMoved for a
    // new object at the same address cannot reach the stale slot.
    mSlots.erase(found);
    unfile(slot);
    mEntries[slot] = Entry();
    mFreeSlots.push_back(slot);
}

int SceneRayIndex::addEntry(Ogre::MovableObject* object) {
    int slot;
    // Freed slots are reused first, so mEntries stays as large as the most entities held at once.
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = static_cast<int>(mEntries.size());
        mEntries.emplace_back();
    }
    Entry& entry = mEntries[slot];
    entry = Entry();
    entry.object = object;
    // Not in any cell yet: the next refresh files it from its bounds.
    entry.dirty = true;
    mDirty.push_back(slot);
    mSlots.emplace(object, slot);
    object->setListener(this);
    return slot;
}

void SceneRayIndex::takeInNewEntities() {
    const Ogre::SceneManager::MovableObjectMap& entities =
        mSceneManager.getMovableObjects(EntityType);
    // The counts match, so no entity is new and the map is not walked.
    if (entities.size() == mSlots.size() + mForeign.size()) return;
    // Rebuilt from scratch. Foreign entities are kept by name, since their moves never reach this
    // index; candidates looks them up on each ray, and a destroyed one simply drops out.
    mForeign.clear();
    for (const auto& named : entities) {
        Ogre::MovableObject* object = named.second;
        if (mSlots.count(object)) continue;
        // Ogre allows one listener per object, so taking this one in would replace the other
        // listener.
        if (object->getListener() && object->getListener() != this) {
            mForeign.push_back(named.first);
        } else {
            addEntry(object);
        }
    }
}

void SceneRayIndex::refresh() {
    takeInNewEntities();
    // Taken first: refiling may not add to the list, but stay safe.
    std::vector<int> dirty;
    dirty.swap(mDirty);
    for (int slot : dirty) {
        Entry& entry = mEntries[slot];
        // A slot can be queued twice, when it was freed and reused, or emptied since it was
        // queued; the flag and the null check let each pass file it once.
        if (!entry.object || !entry.dirty) continue;
        entry.dirty = false;
        const Ogre::AxisAlignedBox box = entry.object->getWorldBoundingBox(true);
        int x0, y0, x1, y1;
        // Fast path: the entity is still gridded and its new bounds cover exactly the same cells,
        // so only the stored box changes and no cell list is touched.
        if (entry.place == Place::Grid && !entry.object->isParentTagPoint() &&
            cellRange(box, x0, y0, x1, y1) && x0 == entry.x0 && y0 == entry.y0 && x1 == entry.x1 &&
            y1 == entry.y1) {
            entry.box = box;  // still in the same cells
            continue;
        }
        // Otherwise the entity is taken out of wherever it was and filed again, which may move it
        // between the grid and the always list.
        unfile(slot);
        file(slot);
    }
    // Many entities off the grid, or twice as many on it as it was laid out
    // for: lay it out again.
    if (mAlways.size() > mRebuildAt || griddedCount() > 2 * mBuiltFor + SmallestGrid) rebuild();
}

bool SceneRayIndex::cellRange(const Ogre::AxisAlignedBox& box, int& x0, int& y0, int& x1,
                              int& y1) const {
    // Works in doubles and checks the range before the casts to int, so huge or far bounds fail
    // instead of overflowing. z is ignored: a ray is only filtered by its XY path.
    if (mColumns == 0 || !box.isFinite()) return false;
    const Ogre::Vector3& lo = box.getMinimum();
    const Ogre::Vector3& hi = box.getMaximum();
    const double m = mMargin;
    const double fx0 = std::floor((lo.x - m - mX0) / mCell);
    const double fy0 = std::floor((lo.y - m - mY0) / mCell);
    const double fx1 = std::floor((hi.x + m - mX0) / mCell);
    // With mX0 = 0, cells of 2 and a margin of 0.05, x from 3 to 5 gives columns floor(2.95 / 2) =
    // 1 through floor(5.05 / 2) = 2.
    const double fy1 = std::floor((hi.y + m - mY0) / mCell);
    if (!(fx0 >= 0 && fy0 >= 0 && fx1 < mColumns && fy1 < mRows)) return false;
    // For example, 20 by 30 cells is 600, above 512, so the entity goes to the always list
    // instead.
    if ((fx1 - fx0 + 1) * (fy1 - fy0 + 1) > MostCellsPerEntity) return false;
    x0 = static_cast<int>(fx0);
    y0 = static_cast<int>(fy0);
    x1 = static_cast<int>(fx1);
    y1 = static_cast<int>(fy1);
    return true;
}

void SceneRayIndex::file(int slot) {
    Entry& entry = mEntries[slot];
    entry.box = entry.object->getWorldBoundingBox(true);
    if (entry.box.isNull()) {
        entry.place = Place::Nowhere;  // no ray ever crosses it
        return;
    }
    // Bounds that follow a skeleton's bone change without a move.
    if (!entry.object->isParentTagPoint() &&
        cellRange(entry.box, entry.x0, entry.y0, entry.x1, entry.y1)) {
        entry.place = Place::Grid;
        for (int y = entry.y0; y <= entry.y1; ++y) {
            for (int x = entry.x0; x <= entry.x1; ++x) {
                // unfile later removes the slot from exactly these cells, using the stored range.
                mCells[static_cast<std::size_t>(y) * mColumns + x].push_back(slot);
            }
        }
        return;
    }
    entry.place = Place::Always;
    // alwaysAt lets unfile remove the slot without searching the list.
    entry.alwaysAt = static_cast<int>(mAlways.size());
    mAlways.push_back(slot);
}

void SceneRayIndex::unfile(int slot) {
    Entry& entry = mEntries[slot];
    if (entry.place == Place::Grid) {
        for (int y = entry.y0; y <= entry.y1; ++y) {
            for (int x = entry.x0; x <= entry.x1; ++x) {
                std::vector<int>& cell = mCells[static_cast<std::size_t>(y) * mColumns + x];
                const auto found = std::find(cell.begin(), cell.end(), slot);
                if (found != cell.end()) {
                    *found = cell.back();
                    cell.pop_back();
                }
            }
        }
    } else if (entry.place == Place::Always) {
        // When the entry is itself the last one, last equals slot and the assignments are harmless
        // before the pop.
        const int last = mAlways.back();
        mAlways[entry.alwaysAt] = last;
        mEntries[last].alwaysAt = entry.alwaysAt;
        mAlways.pop_back();
        entry.alwaysAt = -1;
    }
    entry.place = Place::Nowhere;
}

void SceneRayIndex::rebuild() {
    for (Entry& entry : mEntries) {
        entry.place = Place::Nowhere;
        entry.alwaysAt = -1;
        entry.dirty = false;
        if (entry.object) entry.box = entry.object->getWorldBoundingBox(true);
    }
    // Every slot is refiled below from fresh bounds, so queued moves can be dropped.
    mDirty.clear();
    mAlways.clear();
    mCells.clear();
    mColumns = mRows = 0;

    // Cells about twice the size of a typical entity.
    std::vector<float> extents;
    for (const Entry& entry : mEntries) {
        if (!entry.object || !entry.box.isFinite()) continue;
        const Ogre::Vector3 size = entry.box.getSize();
        extents.push_back(std::max(size.x, size.y));
    }
    const std::size_t count = mSlots.size();
    // Below 64 entities no grid is laid out: mColumns stays 0, cellRange fails, and every entity
    // with bounds goes to the always list.
    if (count >= SmallestGrid && !extents.empty()) {
        // A median extent of 1.5 gives cells of 3.
        float cell = std::max(2 * quantile(extents, 0.5), 0.25f);
        // The area most entities lie in; the few far away are listed.
        std::vector<float> lowX, lowY, highX, highY;
        for (const Entry& entry : mEntries) {
            if (!entry.object || !entry.box.isFinite()) continue;
            const Ogre::Vector3 size = entry.box.getSize();
            // Entities wider than 64 cells are left out of the area and end up on the always list.
            if (std::max(size.x, size.y) > 64 * cell) continue;
            lowX.push_back(entry.box.getMinimum().x);
            lowY.push_back(entry.box.getMinimum().y);
            highX.push_back(entry.box.getMaximum().x);
            highY.push_back(entry.box.getMaximum().y);
        }
        if (!lowX.empty()) {
            // With 1000 entities, x0 is the third-lowest minimum and x1 the second-highest
            // maximum. Entities past them, less the pad, fall off the grid and are tested on every
            // ray.
            double x0 = quantile(lowX, 0.002), x1 = quantile(highX, 0.998);
            double y0 = quantile(lowY, 0.002), y1 = quantile(highY, 0.998);
            const double padX = 0.1 * (x1 - x0) + 2 * cell, padY = 0.1 * (y1 - y0) + 2 * cell;
            x0 -= padX;
            x1 += padX;
            y0 -= padY;
            y1 += padY;
            // With 1000 entities at most 8000 cells are allowed. A padded area of 600 by 300 with
            // cells of 3 needs 20000, so the cell doubles to 6, giving 5000.
            const double most = std::max<double>(4096, 8.0 * count);
            while (std::ceil((x1 - x0) / cell) * std::ceil((y1 - y0) / cell) > most) cell *= 2;
            mCell = cell;
            mX0 = x0;
            mY0 = y0;
            mColumns = static_cast<int>(std::ceil((x1 - x0) / cell));
            mRows = static_cast<int>(std::ceil((y1 - y0) / cell));
            // Room for the rounding of the engine's own ray test.
            mMargin = 0.01 * cell + 1e-3 +
                      1e-5 * std::max(std::max(std::fabs(x0), std::fabs(x1)),
                                      std::max(std::fabs(y0), std::fabs(y1)));
            // Each cell list starts empty. The margin for cells of 3 and coordinates up to 500 is
            // 0.03 + 0.001 + 0.005 = 0.036.
            mCells.assign(static_cast<std::size_t>(mColumns) * mRows, std::vector<int>());
        }
    }
    for (std::size_t slot = 0; slot < mEntries.size(); ++slot) {
        if (mEntries[slot].object) file(static_cast<int>(slot));
    }
    // With 1000 entities this is 95, or twice the entities left off the grid if that is more, so a
    // layout that leaves many off the grid does not trigger another rebuild at once.
    mRebuildAt = std::max(SmallestGrid + count / 32, 2 * mAlways.size());
    mBuiltFor = griddedCount();
}

void SceneRayIndex::visitCells(int row, double xFrom, double xTo) {
    const int c0 = std::max(0, static_cast<int>(std::floor((xFrom - mX0) / mCell)));
    // Columns are clamped to the grid.
    const int c1 = std::min(mColumns - 1, static_cast<int>(std::floor((xTo - mX0) / mCell)));
    for (int column = c0; column <= c1; ++column) {
        for (int slot : mCells[static_cast<std::size_t>(row) * mColumns + column]) {
            Entry& entry = mEntries[slot];
            // The stamp lists an entity that spans several of the ray's cells only once per ray.
            if (entry.stamp == mStamp) continue;
            entry.stamp = mStamp;
            mCandidates.push_back(entry.object);
        }
    }
}

// The returned list is reused: it stays valid only until the next call.
const std::vector<Ogre::MovableObject*>& SceneRayIndex::candidates(const Ogre::Ray& ray) {
    mCandidates.clear();
    // On wraparound every stamp is reset and counting starts again at 1, so an old stamp can never
    // match the current one.
    if (++mStamp == 0) {
        for (Entry& entry : mEntries) entry.stamp = 0;
        mStamp = 1;
    }
    for (int slot : mAlways) mCandidates.push_back(mEntries[slot].object);
    if (!mForeign.empty()) {
        const Ogre::SceneManager::MovableObjectMap& entities =
            mSceneManager.getMovableObjects(EntityType);
        for (const std::string& name : mForeign) {
            const auto found = entities.find(name);
            if (found != entities.end()) mCandidates.push_back(found->second);
        }
    }
    // Without a grid, the always list and the foreign entities hold every entity with bounds.
    if (mColumns == 0) return mCandidates;

    const double ox = ray.getOrigin().x, oy = ray.getOrigin().y;
    const double dx = ray.getDirection().x, dy = ray.getDirection().y;
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(dx) || !std::isfinite(dy)) {
        // No path to follow: every filed entity is a candidate.
        for (Entry& entry : mEntries) {
            if (entry.object && entry.place == Place::Grid) mCandidates.push_back(entry.object);
        }
        return mCandidates;
    }
    const double m = mMargin;
    const double xLow = mX0 - m, xHigh = mX0 + mColumns * double(mCell) + m;
    const double yLow = mY0 - m, yHigh = mY0 + mRows * double(mCell) + m;
    // The stretch of the ray (t >= 0) over the grid, in the plane.
    double tFrom = 0, tTo = HUGE_VAL;
    // The slab test clips the ray's XY projection to the grid widened by the margin, for t from 0
    // on. A projection that is a point only needs its origin inside.
    if (dx == 0) {
        if (ox < xLow || ox > xHigh) return mCandidates;
    } else {
        const double a = (xLow - ox) / dx, b = (xHigh - ox) / dx;
        tFrom = std::max(tFrom, std::min(a, b));
        tTo = std::min(tTo, std::max(a, b));
    }
    if (dy == 0) {
        if (oy < yLow || oy > yHigh) return mCandidates;
    } else {
        const double a = (yLow - oy) / dy, b = (yHigh - oy) / dy;
        tFrom = std::max(tFrom, std::min(a, b));
        tTo = std::min(tTo, std::max(a, b));
    }
    if (tFrom > tTo) return mCandidates;

    const double yA = dy == 0 ? oy : oy + dy * tFrom;
    const double yB = dy == 0 ? oy : oy + dy * tTo;
    // Rows run from the y where the ray enters the grid to the y where it leaves, widened by the
    // margin.
    const int r0 = std::max(0, static_cast<int>(std::floor((std::min(yA, yB) - m - mY0) / mCell)));
    const int r1 =
        std::min(mRows - 1, static_cast<int>(std::floor((std::max(yA, yB) + m - mY0) / mCell)));
    for (int row = r0; row <= r1; ++row) {
        // Each row narrows t to the ray's part inside that row's band, then visits the columns
        // between its x at both ends. For a ray straight down, every row below the origin is
        // visited, but only the columns within the margin of ox.
        double ta = tFrom, tb = tTo;
        if (dy != 0) {
            const double bandLow = mY0 + row * double(mCell) - m;
            const double bandHigh = mY0 + (row + 1) * double(mCell) + m;
            double a = (bandLow - oy) / dy, b = (bandHigh - oy) / dy;
            if (a > b) std::swap(a, b);
            ta = std::max(ta, a);
            tb = std::min(tb, b);
            if (ta > tb) continue;
        }
        const double xa = dx == 0 ? ox : ox + dx * ta;
        const double xb = dx == 0 ? ox : ox + dx * tb;
        visitCells(row, std::min(xa, xb) - m, std::max(xa, xb) + m);
    }
    return mCandidates;
}

/*
 * Keeps resting geometries in reusable slots of mEntries, found by geom through mSlots. Each slot
 * is listed in every grid cell its X-Y bounds cover, or on mBig when they cover more than
 * MostCells. gather collects the slots of the cells a query covers and uses a per-query stamp so a
 * slot listed in several cells is reported once.
 */
#include "physics/RestingGrid.h"

#include <algorithm>
#include <cmath>

namespace Physics {

int RestingGrid::cellOf(double coordinate) {
    // Far-flung bounds (a body fallen far out of the level) are clamped to
    // the edge cells: still found, never an overflow.
    const double cell = std::floor(coordinate / CellSize);
    // The result is clamped to ±1e9 cells. For example, a coordinate of 40 with CellSize 16 gives
    // floor(2.5) = 2, and -1 gives -1.
    return static_cast<int>(std::clamp(cell, -1.0e9, 1.0e9));
}

void RestingGrid::file(dxGeom* geom, const double bounds[6]) {
    int slot;
    auto found = mSlots.find(geom);
    if (found != mSlots.end()) {
        slot = found->second;
        // Refiling clears the old cells first but keeps the slot and its geom mapping.
        unfile(slot);
    } else {
        if (!mFreeSlots.empty()) {
            slot = mFreeSlots.back();
            mFreeSlots.pop_back();
        } else {
            slot = static_cast<int>(mEntries.size());
            mEntries.emplace_back();
        }
        mSlots[geom] = slot;
    }
    Entry& entry = mEntries[slot];
    entry.geom = geom;
    entry.x0 = cellOf(bounds[0]);
    entry.x1 = cellOf(bounds[1]);
    entry.y0 = cellOf(bounds[2]);
    entry.y1 = cellOf(bounds[3]);
    // Counted in double so a huge span cannot overflow int; bounds from 0 to 40 in X and 0 to 15
    // in Y cover 3 × 1 = 3 cells.
    const double cells = (double(entry.x1) - entry.x0 + 1) * (double(entry.y1) - entry.y0 + 1);
    entry.big = !(cells <= MostCells);
    if (entry.big) {
        mBig.push_back(slot);
        return;
    }
    for (int x = entry.x0; x <= entry.x1; ++x) {
        for (int y = entry.y0; y <= entry.y1; ++y) mCells[key(x, y)].push_back(slot);
    }
}

void RestingGrid::unfile(int slot) {
    Entry& entry = mEntries[slot];
    if (entry.big) {
        mBig.erase(std::remove(mBig.begin(), mBig.end(), slot), mBig.end());
        return;
    }
    for (int x = entry.x0; x <= entry.x1; ++x) {
        for (int y = entry.y0; y <= entry.y1; ++y) {
            auto cell = mCells.find(key(x, y));
            if (cell == mCells.end()) continue;
            std::vector<int>& slots = cell->second;
            slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
            // Empty cells are dropped so mCells.size() counts only occupied cells, which gather
            // compares against.
            if (slots.empty()) mCells.erase(cell);
        }
    }
}

void RestingGrid::remove(dxGeom* geom) {
    auto found = mSlots.find(geom);
    if (found == mSlots.end()) return;
    const int slot = found->second;
    unfile(slot);
    // Resetting the entry sets its geom to null, which marks the slot as free.
    mEntries[slot] = Entry();
    mFreeSlots.push_back(slot);
    mSlots.erase(found);
}

void RestingGrid::gather(const double bounds[6]) {
    mFound.clear();
    if (++mStamp == 0) {
        // The stamps ran round: none may look visited.
        for (Entry& entry : mEntries) entry.stamp = 0;
        mStamp = 1;
    }
    auto take = [this](int slot) {
        Entry& entry = mEntries[slot];
        if (entry.stamp == mStamp) return;
        entry.stamp = mStamp;
        mFound.push_back(entry.geom);
    };
    for (int slot : mBig) take(slot);
    const int x0 = cellOf(bounds[0]), x1 = cellOf(bounds[1]);
    const int y0 = cellOf(bounds[2]), y1 = cellOf(bounds[3]);
    const double cells = (double(x1) - x0 + 1) * (double(y1) - y0 + 1);
    // When the query spans more cells than are occupied, walking the occupied cells costs less
    // than probing each covered one; mFound then holds every filed geometry.
    if (!(cells <= double(mCells.size()))) {
        // Bounds over more cells than are in use: every filed geometry.
        for (const auto& cell : mCells) {
            for (int slot : cell.second) take(slot);
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
            auto cell = mCells.find(key(x, y));
            if (cell == mCells.end()) continue;
            for (int slot : cell->second) take(slot);
        }
    }
}

}  // namespace Physics

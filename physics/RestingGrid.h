// The geometries that cannot move by themselves (those without body and
// those on a kinematic body at rest: a level's ground, walls and crates),
// filed by where their bounds lie in the level's plane (X, Y). The contact
// search tests each moving geometry only against the resting ones near it,
// instead of sorting the whole level in every step and finding every pair of
// touching crates in a pile, which can never make a contact.
//
// A uniform grid of square cells; geometries covering too many cells (the
// ground of a whole level) are kept on a short list that every search
// looks at. Filed by ODE geom; the world refiles a geometry whenever it or
// its body is placed, resized, woken or put to rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct dxGeom;

namespace Physics {

class RestingGrid {
public:
    // World units per cell side, and the most cells a geometry is filed in
    // before it goes on the list every search looks at.
    static constexpr double CellSize = 16;
    static constexpr int MostCells = 64;

    // Files the geometry by its bounds (min x, max x, min y, max y, min z,
    // max z, as ODE gives them), or refiles it there if already filed.
    void file(dxGeom* geom, const double bounds[6]);
    void remove(dxGeom* geom);
    bool contains(dxGeom* geom) const { return mSlots.count(geom) != 0; }
    std::size_t size() const { return mSlots.size(); }

    // Calls visit(geom) once for each filed geometry whose cells meet those
    // of the bounds (a superset of those whose bounds meet them).
    template <class Visit>
    void near(const double bounds[6], Visit visit) {
        gather(bounds);
        for (dxGeom* geom : mFound) visit(geom);
    }

private:
    struct Entry {
        dxGeom* geom = nullptr;  // null: a free slot
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool big = false;
        unsigned stamp = 0;
    };

    static std::uint64_t key(int x, int y) {
        return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
    }
    static int cellOf(double coordinate);
    void unfile(int slot);
    void gather(const double bounds[6]);

    std::vector<Entry> mEntries;
    std::vector<int> mFreeSlots;
    std::unordered_map<dxGeom*, int> mSlots;
    std::unordered_map<std::uint64_t, std::vector<int>> mCells;
    std::vector<int> mBig;
    unsigned mStamp = 0;
    std::vector<dxGeom*> mFound;
};

}  // namespace Physics

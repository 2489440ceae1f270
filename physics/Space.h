// A collision space: a set of geometries tested against each other. The
// world makes one hash space by default; it owns it.
#pragma once

struct dxSpace;

namespace Physics {

class Space {
public:
    Space();  // a hash space
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    dxSpace* getSpaceID() const { return mSpace; }
    int getGeometryCount() const;

private:
    dxSpace* mSpace;
};

}  // namespace Physics

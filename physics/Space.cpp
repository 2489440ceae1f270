#include "physics/Space.h"

#include <ode/ode.h>

namespace Physics {

Space::Space(Kind kind)
    : mKind(kind),
      mSpace(kind == Hash ? dHashSpaceCreate(nullptr)
                          : dSweepAndPruneSpaceCreate(nullptr, dSAP_AXES_XYZ)) {
    // Geometries are owned by their Geometry objects, never by the space.
    dSpaceSetCleanup(mSpace, 0);
}

Space::~Space() {
    dSpaceDestroy(mSpace);
}

int Space::getGeometryCount() const {
    return dSpaceGetNumGeoms(mSpace);
}

}  // namespace Physics

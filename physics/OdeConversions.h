// Checks and conversions between OGRE's float maths and ODE's doubles,
// shared by the physics classes.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cmath>

namespace Physics {

inline bool isFinite(const Ogre::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool isFinite(const Ogre::Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// A unit quaternion, or false when q has no direction (zero or not finite).
inline bool normalisedRotation(const Ogre::Quaternion& q, Ogre::Quaternion& out) {
    if (!isFinite(q)) return false;
    const double norm =
        std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (!(norm > 1e-12)) return false;
    out = Ogre::Quaternion(Ogre::Real(q.w / norm), Ogre::Real(q.x / norm), Ogre::Real(q.y / norm),
                           Ogre::Real(q.z / norm));
    return true;
}

inline Ogre::Vector3 toVector(const double* v) {
    return Ogre::Vector3(Ogre::Real(v[0]), Ogre::Real(v[1]), Ogre::Real(v[2]));
}

// ODE keeps quaternions as (w, x, y, z), the order of OGRE's constructor.
inline Ogre::Quaternion toQuaternion(const double* q) {
    return Ogre::Quaternion(Ogre::Real(q[0]), Ogre::Real(q[1]), Ogre::Real(q[2]), Ogre::Real(q[3]));
}

}  // namespace Physics

/*
 * Wraps an ODE geom and keeps what it needs to stay in place when no body carries it: a static
 * position and orientation, plus an offset. The offset is either the ODE offset from the body or
 * is added to the static position. Every change of placement, body or shape calls refile so the
 * world can update its resting bookkeeping. The geom's data pointer leads back to this object and
 * is cleared before the geom goes back to the world, so a contact search in progress stops
 * resolving it.
 */
#include "physics/Geometry.h"

#include <ode/ode.h>

#include "physics/Body.h"
#include "physics/OdeConversions.h"
#include "physics/World.h"

namespace Physics {

Geometry::Geometry(World* world, Space* space, dGeomID geom)
    : mWorld(world), mSpace(space), mGeom(geom) {
    // fromGeomID depends on this link.
    dGeomSetData(mGeom, this);
    world->_addGeometry(this);
}

Geometry::~Geometry() {
    if (mBody) mBody->_removeGeometry(this);
    mBody = nullptr;
    if (mGeom) {
        // From now on the world's contact search skips it, even if ODE
        // releases it only after the current search.
        dGeomSetData(mGeom, nullptr);
        mWorld->_removeGeometry(this);
        mWorld->_destroyGeomID(mGeom);
        mGeom = nullptr;
    }
}

Geometry* Geometry::fromGeomID(dGeomID geom) {
    return geom ? static_cast<Geometry*>(dGeomGetData(geom)) : nullptr;
}

void Geometry::setBody(Body* body) {
    // A body without an ODE body ID is treated as no body.
    if (body && !body->getBodyID()) body = nullptr;
    if (!mGeom || body == mBody) return;
    if (mBody) {
        // Leaving the body: stay where the body had us.
        mStaticOrientation = getOrientation();
        // The static position is the point the offset is added to again, so subtracting the
        // rotated offset keeps the centre still: a centre at (5,0,0) with offset (1,0,0) and no
        // rotation gives a static position of (4,0,0).
        mStaticPosition = getPosition() - mStaticOrientation * mOffset;
        mBody->_removeGeometry(this);
    }
    mBody = body;
    // This must come before the offset is set, since ODE offsets apply only to geoms attached to a
    // body.
    dGeomSetBody(mGeom, body ? body->getBodyID() : nullptr);
    if (body) {
        body->_addGeometry(this);
        dGeomSetOffsetPosition(mGeom, mOffset.x, mOffset.y, mOffset.z);
    } else {
        applyStaticPlacement();
    }
    refile();
}

void Geometry::refile() {
    if (mGeom) mWorld->_refile(this);
}

void Geometry::setOffsetPosition(const Ogre::Vector3& offset) {
    if (!isFinite(offset)) return;
    mOffset = offset;
    if (!mGeom) return;
    if (mBody) {
        dGeomSetOffsetPosition(mGeom, offset.x, offset.y, offset.z);
    } else {
        applyStaticPlacement();
    }
    refile();
}

void Geometry::setPosition(const Ogre::Vector3& position) {
    if (mBody || !isFinite(position)) return;
    mStaticPosition = position;
    applyStaticPlacement();
}

void Geometry::setOrientation(const Ogre::Quaternion& orientation) {
    Ogre::Quaternion q;
    if (mBody || !normalisedRotation(orientation, q)) return;
    mStaticOrientation = q;
    applyStaticPlacement();
}

void Geometry::applyStaticPlacement() {
    if (!mGeom || mBody) return;
    // The offset is rotated by the static orientation, so it stays fixed in the geometry's own
    // frame.
    const Ogre::Vector3 centre = mStaticPosition + mStaticOrientation * mOffset;
    dGeomSetPosition(mGeom, centre.x, centre.y, centre.z);
    const Ogre::Quaternion& q = mStaticOrientation;
    // ODE takes quaternions in (w, x, y, z) order.
    const dQuaternion odeQ = {q.w, q.x, q.y, q.z};
    dGeomSetQuaternion(mGeom, odeQ);
    refile();
}

Ogre::Vector3 Geometry::getPosition() const {
    // After the world is gone, the placement saved by _notifyWorldDestroyed is returned.
    if (!mGeom) return mStaticPosition + mStaticOrientation * mOffset;
    return toVector(dGeomGetPosition(mGeom));
}

Ogre::Quaternion Geometry::getOrientation() const {
    if (!mGeom) return mStaticOrientation;
    dQuaternion q;
    dGeomGetQuaternion(mGeom, q);
    return toQuaternion(q);
}

void Geometry::setEnabled(bool on) {
    if (!mGeom) return;
    if (on) {
        dGeomEnable(mGeom);
    } else {
        dGeomDisable(mGeom);
    }
}

bool Geometry::isEnabled() const {
    return mGeom && dGeomIsEnabled(mGeom) != 0;
}

void Geometry::_notifyBodyDestroyed() {
    if (!mBody) return;
    mStaticOrientation = getOrientation();
    mStaticPosition = getPosition() - mStaticOrientation * mOffset;
    mBody = nullptr;
    refile();
    // ODE lets go of the geom when it destroys the body; during a contact
    // search that happens later, so keep out of the search meanwhile.
    if (mGeom && mWorld->isColliding() && dGeomIsEnabled(mGeom)) {
        dGeomDisable(mGeom);
        mWorld->_enableAfterSearch(this);
    }
}

void Geometry::_notifyWorldDestroyed() {
    if (!mGeom) return;
    mStaticOrientation = getOrientation();
    mStaticPosition = getPosition() - mStaticOrientation * mOffset;
    if (mBody) mBody->_removeGeometry(this);
    mBody = nullptr;
    dGeomSetData(mGeom, nullptr);
    dGeomDestroy(mGeom);
    mGeom = nullptr;
}

}  // namespace Physics

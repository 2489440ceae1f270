/*
 * Wraps an ODE rigid body as an invisible scene object whose pose is kept equal to its node's in
 * both directions. Construction registers the body with its World and stores itself as the ODE
 * body's data; deletion unhooks its geometries, tells the World and frees the ODE body. If the
 * World went first, _notifyWorldDestroyed has already nulled mBody, and from then on the pose,
 * velocity and mass calls do nothing or return zero or identity. Each change of pose, wakefulness
 * or kinematic state refiles the geometries so the World can judge again whether they rest.
 */
#include "physics/Body.h"

#include <OgreNode.h>
#include <ode/ode.h>

#include <algorithm>

#include "physics/Geometry.h"
#include "physics/Mass.h"
#include "physics/OdeConversions.h"
#include "physics/World.h"

namespace Physics {

const Ogre::String Body::MOVABLE_TYPE = "PhysicsBody";

Body::Body(World* world, const Ogre::String& name) : Ogre::MovableObject(name), mWorld(world) {
    mBody = dBodyCreate(world->getWorldID());
    dBodySetData(mBody, this);
    world->_addBody(this);
    // Invisible to ray queries and shadow casting.
    setQueryFlags(0);
    setCastShadows(false);
}

Body::~Body() {
    detachFromParent();
    // Loops over a copy so the loop stays valid even if a notification removes entries from
    // mGeometries.
    for (Geometry* geometry : std::vector<Geometry*>(mGeometries)) {
        geometry->_notifyBodyDestroyed();
    }
    mGeometries.clear();
    // Skipped once the World is gone: mBody is null then and the World must not be touched.
    if (mBody) {
        dBodySetData(mBody, nullptr);
        mWorld->_removeBody(this);
        mWorld->_destroyBodyID(mBody);
        mBody = nullptr;
    }
}

void Body::setPosition(const Ogre::Vector3& position) {
    if (!mBody || !isFinite(position)) return;
    // Already there, body and node (the frame puts every body back in its
    // plane each frame): a node left alone is not updated again, nor its
    // entity refiled for the scene's rays.
    const dReal* now = dBodyGetPosition(mBody);
    if (now[0] == position.x && now[1] == position.y && now[2] == position.z &&
        (!mParentNode || mParentNode->getPosition() == position))
        return;
    dBodySetPosition(mBody, position.x, position.y, position.z);
    moveNode();
    refileGeometries();
}

Ogre::Vector3 Body::getPosition() const {
    return mBody ? toVector(dBodyGetPosition(mBody)) : Ogre::Vector3::ZERO;
}

void Body::setOrientation(const Ogre::Quaternion& orientation) {
    Ogre::Quaternion q;
    // An orientation that normalisedRotation rejects leaves the body as it was.
    if (!mBody || !normalisedRotation(orientation, q)) return;
    const dReal* now = dBodyGetQuaternion(mBody);
    if (now[0] == q.w && now[1] == q.x && now[2] == q.y && now[3] == q.z &&
        (!mParentNode || mParentNode->getOrientation() == q))
        return;  // already turned so
    // ODE keeps quaternions as w, x, y, z, the order Ogre's fields are written in here.
    const dQuaternion odeQ = {q.w, q.x, q.y, q.z};
    dBodySetQuaternion(mBody, odeQ);
    moveNode();
    refileGeometries();
}

Ogre::Quaternion Body::getOrientation() const {
    return mBody ? toQuaternion(dBodyGetQuaternion(mBody)) : Ogre::Quaternion::IDENTITY;
}

void Body::setLinearVelocity(const Ogre::Vector3& velocity) {
    if (!mBody || !isFinite(velocity)) return;
    dBodySetLinearVel(mBody, velocity.x, velocity.y, velocity.z);
    // A kinematic body given a velocity wakes and one set to zero falls asleep; a dynamic body's
    // sleep state is left alone.
    restIfKinematic();
}

Ogre::Vector3 Body::getLinearVelocity() const {
    return mBody ? toVector(dBodyGetLinearVel(mBody)) : Ogre::Vector3::ZERO;
}

void Body::setAngularVelocity(const Ogre::Vector3& velocity) {
    if (!mBody || !isFinite(velocity)) return;
    dBodySetAngularVel(mBody, velocity.x, velocity.y, velocity.z);
    restIfKinematic();
}

Ogre::Vector3 Body::getAngularVelocity() const {
    return mBody ? toVector(dBodyGetAngularVel(mBody)) : Ogre::Vector3::ZERO;
}

void Body::setAffectedByGravity(bool on) {
    if (mBody) dBodySetGravityMode(mBody, on ? 1 : 0);
}

bool Body::getAffectedByGravity() const {
    return mBody && dBodyGetGravityMode(mBody) != 0;
}

void Body::setKinematic(bool on) {
    // Asking for the state it already has returns early, so a dynamic body is not woken and
    // nothing is refiled.
    if (!mBody || on == isKinematic()) return;
    if (on) {
        dBodySetKinematic(mBody);
        restIfKinematic();
    } else {
        dBodySetDynamic(mBody);
        // Awake, as it was before it rested as a kinematic body.
        dBodyEnable(mBody);
    }
    refileGeometries();
}

bool Body::isKinematic() const {
    return mBody && dBodyIsKinematic(mBody) != 0;
}

void Body::wake() {
    if (!mBody) return;
    dBodyEnable(mBody);
    restIfKinematic();
}

void Body::restIfKinematic() {
    // E.g. linear (0, 0, 0) and angular (0, 0, 0) puts a kinematic body to sleep, while linear (0,
    // 0.5, 0) wakes it; refiling happens only when that flipped its state.
    if (!mBody || !dBodyIsKinematic(mBody)) return;
    const dReal* v = dBodyGetLinearVel(mBody);
    const dReal* w = dBodyGetAngularVel(mBody);
    const bool awake = dBodyIsEnabled(mBody) != 0;
    if (v[0] == 0 && v[1] == 0 && v[2] == 0 && w[0] == 0 && w[1] == 0 && w[2] == 0) {
        dBodyDisable(mBody);
    } else {
        dBodyEnable(mBody);
    }
    if (awake != (dBodyIsEnabled(mBody) != 0)) refileGeometries();
}

void Body::sleep() {
    if (!mBody) return;
    dBodyDisable(mBody);
    refileGeometries();
}

void Body::refileGeometries() {
    if (!mBody) return;
    for (Geometry* geometry : mGeometries) mWorld->_refile(geometry);
}

bool Body::isAwake() const {
    return mBody && dBodyIsEnabled(mBody) != 0;
}

void Body::setMass(const Mass& mass) {
    // ODE aborts on an invalid mass; BoxMass never makes one.
    if (!mBody || !mass.isValid()) return;
    // ODE makes a body dynamic again when it gets a mass; keep it kinematic
    // (the mass applies once it is switched back).
    const bool kinematic = isKinematic();
    dBodySetMass(mBody, mass.getODEMass());
    if (kinematic) dBodySetKinematic(mBody);
}

Ogre::Real Body::getMass() const {
    if (!mBody) return 0;
    dMass mass;
    dBodyGetMass(mBody, &mass);
    return Ogre::Real(mass.mass);
}

const Ogre::String& Body::getMovableType() const {
    return MOVABLE_TYPE;
}

const Ogre::AxisAlignedBox& Body::getBoundingBox() const {
    return Ogre::AxisAlignedBox::BOX_NULL;
}

void Body::_notifyAttached(Ogre::Node* parent, bool isTagPoint) {
    Ogre::MovableObject::_notifyAttached(parent, isTagPoint);
    // Detaching (null parent) leaves the body where it stands.
    if (!parent || !mBody) return;
    // The body starts where the node stands.
    const Ogre::Vector3 position = parent->_getDerivedPosition();
    Ogre::Quaternion q;
    // Position and orientation are applied separately, so a non-finite position still lets a valid
    // orientation through, and the other way round.
    if (isFinite(position)) dBodySetPosition(mBody, position.x, position.y, position.z);
    if (normalisedRotation(parent->_getDerivedOrientation(), q)) {
        const dQuaternion odeQ = {q.w, q.x, q.y, q.z};
        dBodySetQuaternion(mBody, odeQ);
    }
    refileGeometries();
}

void Body::_synchronise() {
    // Returns at once for sleeping bodies and bodies without a node, so synchronising them costs
    // nothing.
    if (!mBody || !mParentNode || !dBodyIsEnabled(mBody)) return;
    // A kinematic body at rest has not moved since it was placed.
    if (dBodyIsKinematic(mBody)) {
        const dReal* v = dBodyGetLinearVel(mBody);
        const dReal* w = dBodyGetAngularVel(mBody);
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && w[0] == 0 && w[1] == 0 && w[2] == 0) return;
    }
    moveNode();
}

void Body::moveNode() {
    if (!mParentNode || !mBody) return;
    // The derived setters place the node in world space, so a node under a parent still ends on
    // the body's world pose.
    mParentNode->_setDerivedPosition(toVector(dBodyGetPosition(mBody)));
    mParentNode->_setDerivedOrientation(toQuaternion(dBodyGetQuaternion(mBody)));
}

void Body::_addGeometry(Geometry* geometry) {
    // Adding the same geometry twice keeps a single entry.
    if (std::find(mGeometries.begin(), mGeometries.end(), geometry) == mGeometries.end()) {
        mGeometries.push_back(geometry);
    }
}

void Body::_removeGeometry(Geometry* geometry) {
    // Removes every occurrence; removing one that is absent does nothing.
    mGeometries.erase(std::remove(mGeometries.begin(), mGeometries.end(), geometry),
                      mGeometries.end());
}

void Body::_notifyWorldDestroyed() {
    if (!mBody) return;
    // The data link is cleared before the ODE body is freed, and mBody is nulled so the destructor
    // later skips _removeBody and _destroyBodyID.
    dBodySetData(mBody, nullptr);
    dBodyDestroy(mBody);
    mBody = nullptr;
}

}  // namespace Physics

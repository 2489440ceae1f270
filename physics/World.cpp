#include "physics/World.h"

#include <ode/ode.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "physics/Body.h"
#include "physics/CollisionListener.h"
#include "physics/Contact.h"
#include "physics/Geometry.h"
#include "physics/Space.h"

namespace Physics {

namespace {
// ODE may be set up only once at a time; several worlds (the game and the
// editor) share it.
int gWorldCount = 0;

void acquireODE() {
    if (gWorldCount++ == 0) {
        dInitODE2(0);
        dAllocateODEDataForThread(dAllocateMaskAll);
    }
}

void releaseODE() {
    if (--gWorldCount == 0) dCloseODE();
}
}  // namespace

World::World(Ogre::SceneManager* sceneManager) : World(sceneManager, Space::SweepAndPrune) {}

World::World(Ogre::SceneManager* sceneManager, Space::Kind defaultSpaceKind)
    : mSceneManager(sceneManager) {
    acquireODE();
    // The solver shuffles its constraints with ODE's one random generator: a
    // fresh seed for each world makes a level play out the same every time
    // it is started, whatever ran before.
    dRandSetSeed(0);
    mWorld = dWorldCreate();
    mDefaultSpace = new Space(defaultSpaceKind);
    mContactGroup = dJointGroupCreate(0);
}

World::~World() {
    // Whatever the game has not deleted yet loses its ODE side now and stays
    // safe to use and delete afterwards.
    for (Geometry* geometry : std::vector<Geometry*>(mGeometries.begin(), mGeometries.end())) {
        geometry->_notifyWorldDestroyed();
    }
    for (Body* body : std::vector<Body*>(mBodies.begin(), mBodies.end())) {
        body->_notifyWorldDestroyed();
    }
    releaseDeferred();
    dJointGroupDestroy(mContactGroup);
    delete mDefaultSpace;
    dWorldDestroy(mWorld);
    releaseODE();
}

void World::setGravity(const Ogre::Vector3& gravity) {
    dWorldSetGravity(mWorld, gravity.x, gravity.y, gravity.z);
}

Ogre::Vector3 World::getGravity() const {
    dVector3 g;
    dWorldGetGravity(mWorld, g);
    return Ogre::Vector3(Ogre::Real(g[0]), Ogre::Real(g[1]), Ogre::Real(g[2]));
}

void World::setCFM(Ogre::Real cfm) {
    dWorldSetCFM(mWorld, cfm);
}
Ogre::Real World::getCFM() const {
    return Ogre::Real(dWorldGetCFM(mWorld));
}
void World::setERP(Ogre::Real erp) {
    dWorldSetERP(mWorld, erp);
}
Ogre::Real World::getERP() const {
    return Ogre::Real(dWorldGetERP(mWorld));
}

void World::setContactCorrectionVelocity(Ogre::Real velocity) {
    dWorldSetContactMaxCorrectingVel(mWorld, velocity);
}

Ogre::Real World::getContactCorrectionVelocity() const {
    return Ogre::Real(dWorldGetContactMaxCorrectingVel(mWorld));
}

void World::setContactSurfaceLayer(Ogre::Real layer) {
    dWorldSetContactSurfaceLayer(mWorld, layer);
}

Ogre::Real World::getContactSurfaceLayer() const {
    return Ogre::Real(dWorldGetContactSurfaceLayer(mWorld));
}

void World::setAutoSleep(bool on) {
    dWorldSetAutoDisableFlag(mWorld, on ? 1 : 0);
    // Bodies copy the world's settings when made; keep earlier ones in step.
    for (Body* body : mBodies) {
        if (body->getBodyID()) dBodySetAutoDisableDefaults(body->getBodyID());
    }
}

bool World::getAutoSleep() const {
    return dWorldGetAutoDisableFlag(mWorld) != 0;
}

void World::setAutoSleepAverageSamplesCount(std::size_t count) {
    dWorldSetAutoDisableAverageSamplesCount(mWorld, static_cast<unsigned int>(count));
    for (Body* body : mBodies) {
        if (body->getBodyID()) dBodySetAutoDisableDefaults(body->getBodyID());
    }
}

std::size_t World::getAutoSleepAverageSamplesCount() const {
    return dWorldGetAutoDisableAverageSamplesCount(mWorld);
}

void World::setMaxContactsPerPair(int count) {
    mMaxContacts = std::clamp(count, 1, 64);
}

void World::step(Ogre::Real stepSize, bool quick) {
    mColliding = true;
    dSpaceCollide(mDefaultSpace->getSpaceID(), this, &World::nearCallback);
    mColliding = false;
    // Objects deleted by the listener go now, before their contacts are
    // solved (ODE drops the joints of a destroyed body).
    releaseDeferred();
    if (mListenerError) {
        // The listener failed: leave the world as it was before the step
        // (no contacts kept, nothing moved) and pass the failure on.
        dJointGroupEmpty(mContactGroup);
        std::exception_ptr error = mListenerError;
        mListenerError = nullptr;
        std::rethrow_exception(error);
    }
    if (stepSize > 0) {
        if (quick) {
            dWorldQuickStep(mWorld, stepSize);
        } else {
            dWorldStep(mWorld, stepSize);
        }
    }
    dJointGroupEmpty(mContactGroup);
}

void World::synchronise() {
    for (Body* body : mBodies) body->_synchronise();
}

void World::nearCallback(void* data, dGeomID first, dGeomID second) {
    static_cast<World*>(data)->collidePair(first, second);
}

namespace {
dBodyID bodyOf(const Geometry* geometry) {
    return geometry->getBody() ? geometry->getBody()->getBodyID() : nullptr;
}

bool isDynamic(dBodyID body) {
    return body && !dBodyIsKinematic(body);
}

bool canMove(dBodyID body) {
    if (!body || !dBodyIsEnabled(body)) return false;
    if (!dBodyIsKinematic(body)) return true;
    const dReal* v = dBodyGetLinearVel(body);
    const dReal* w = dBodyGetAngularVel(body);
    return v[0] != 0 || v[1] != 0 || v[2] != 0 || w[0] != 0 || w[1] != 0 || w[2] != 0;
}
}  // namespace

void World::collidePair(dGeomID first, dGeomID second) {
    Geometry* firstGeometry = Geometry::fromGeomID(first);
    Geometry* secondGeometry = Geometry::fromGeomID(second);
    // Geometries deleted during this search are gone for the game; after a
    // listener failure the search only runs out.
    if (!firstGeometry || !secondGeometry || mListenerError) return;

    // Nothing can move: static geometries, sleeping bodies and kinematic
    // bodies standing still. Resting piles and the ground cost nothing.
    dBodyID firstBody = bodyOf(firstGeometry);
    dBodyID secondBody = bodyOf(secondGeometry);
    if (!canMove(firstBody) && !canMove(secondBody)) return;

    dContact contacts[64];
    const int count = dCollide(first, second, mMaxContacts, &contacts[0].geom, sizeof(dContact));
    for (int i = 0; i < count; ++i) {
        dContact& point = contacts[i];
        // A plain surface: no friction, bounce or slip unless the listener
        // asks for them. Overlaps are pushed apart at a fifth of the depth per
        // step: correcting all of it at once (the world's error reduction of
        // 1) gives the body back the speed it came in with, and everything
        // that lands would keep hopping.
        point.surface = dSurfaceParameters();
        point.surface.mode = dContactSoftERP;
        point.surface.soft_erp = ContactErrorReduction;
        Contact contact(&point, firstGeometry, secondGeometry);
        if (mListener) {
            bool accepted = false;
            try {
                accepted = mListener->collision(&contact);
            } catch (...) {
                // An exception must not unwind through ODE's contact search,
                // which would stay locked; it is thrown again after it.
                mListenerError = std::current_exception();
                return;
            }
            if (!accepted) continue;
        }
        // The listener may have deleted either geometry or body.
        if (!Geometry::fromGeomID(first) || !Geometry::fromGeomID(second)) return;
        firstBody = bodyOf(firstGeometry);
        secondBody = bodyOf(secondGeometry);
        // Nothing to push: static or kinematic on both sides.
        if (!isDynamic(firstBody) && !isDynamic(secondBody)) continue;
        dJointID joint = dJointCreateContact(mWorld, mContactGroup, &point);
        dJointAttach(joint, firstBody, secondBody);
    }
}

void World::_addBody(Body* body) {
    mBodies.insert(body);
}
void World::_removeBody(Body* body) {
    mBodies.erase(body);
}
void World::_addGeometry(Geometry* geometry) {
    mGeometries.insert(geometry);
}
void World::_removeGeometry(Geometry* geometry) {
    mGeometries.erase(geometry);
    mEnableAfterSearch.erase(
        std::remove(mEnableAfterSearch.begin(), mEnableAfterSearch.end(), geometry),
        mEnableAfterSearch.end());
}

void World::_enableAfterSearch(Geometry* geometry) {
    mEnableAfterSearch.push_back(geometry);
}

void World::_destroyBodyID(dBodyID body) {
    if (mColliding) {
        dBodyDisable(body);
        mDeferredBodies.push_back(body);
    } else {
        dBodyDestroy(body);
    }
}

void World::_destroyGeomID(dGeomID geom) {
    if (mColliding) {
        dGeomDisable(geom);
        mDeferredGeoms.push_back(geom);
    } else {
        dGeomDestroy(geom);
    }
}

void World::releaseDeferred() {
    for (dGeomID geom : mDeferredGeoms) dGeomDestroy(geom);
    mDeferredGeoms.clear();
    for (dBodyID body : mDeferredBodies) dBodyDestroy(body);
    mDeferredBodies.clear();
    for (Geometry* geometry : mEnableAfterSearch) geometry->setEnabled(true);
    mEnableAfterSearch.clear();
}

}  // namespace Physics

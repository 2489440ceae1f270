#include "physics/World.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "physics/Body.h"
#include "physics/CollisionListener.h"
#include "physics/Contact.h"
#include "physics/Geometry.h"
#include "physics/RestingGrid.h"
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
    if (defaultSpaceKind == Space::SweepAndPrune) {
        mRestingSpace = dSimpleSpaceCreate(nullptr);
        dSpaceSetCleanup(mRestingSpace, 0);
        mResting.reset(new RestingGrid());
        mRestingGridUsed = true;
    }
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
    if (mRestingSpace) dSpaceDestroy(mRestingSpace);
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
    refileResting();
    mColliding = true;
    if (mRestingGridUsed) {
        collideWithResting();
    } else {
        dSpaceCollide(mDefaultSpace->getSpaceID(), this, &World::nearCallback);
    }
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
// Where ODE's sweep and prune sorts a geometry: by the lowest X of its
// bounds, as a float.
float sortKey(dGeomID geom) {
    dReal bounds[6];
    dGeomGetAABB(geom, bounds);
    return static_cast<float>(bounds[0]);
}

// What the search looks at: geometries switched on that have a volume and
// finite bounds (as ODE's space leaves out the others).
bool searched(dGeomID geom) {
    const Geometry* geometry = Geometry::fromGeomID(geom);
    return geometry && dGeomIsEnabled(geom) && !geometry->hasNoVolume();
}

bool finite(const dReal bounds[6]) {
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(bounds[i])) return false;
    }
    return true;
}
}  // namespace

void World::collectCallback(void* data, dGeomID first, dGeomID second) {
    World& world = *static_cast<World*>(data);
    world.mPairs.push_back(Pair{first, second, sortKey(first), sortKey(second)});
}

std::size_t World::getRestingGeometryCount() const {
    return mResting ? mResting->size() : 0;
}

void World::setRestingGridUsed(bool used) {
    if (!mResting || used == mRestingGridUsed) return;
    mRestingGridUsed = used;
    // Every geometry is looked at again before the next step: off, all go
    // back into ODE's space.
    for (Geometry* geometry : mGeometries) _refile(geometry);
}

void World::_refile(Geometry* geometry) {
    if (!mResting || geometry->_isRefilePending()) return;
    geometry->_setRefilePending(true);
    mRefile.push_back(geometry);
}

bool World::shouldRest(const Geometry& geometry) const {
    if (!mRestingGridUsed || geometry.getSpace() != mDefaultSpace || !geometry.getGeomID())
        return false;
    if (const Body* body = geometry.getBody()) {
        dBodyID id = body->getBodyID();
        if (!id || !dBodyIsKinematic(id) || dBodyIsEnabled(id)) return false;
    }
    dReal bounds[6];
    dGeomGetAABB(geometry.getGeomID(), bounds);
    return finite(bounds);
}

void World::refileResting() {
    std::vector<Geometry*> refile;
    refile.swap(mRefile);
    for (Geometry* geometry : refile) {
        geometry->_setRefilePending(false);
        dGeomID geom = geometry->getGeomID();
        if (!geom) continue;
        const bool rest = shouldRest(*geometry);
        if (rest != geometry->_isResting()) {
            dSpaceRemove(rest ? mDefaultSpace->getSpaceID() : mRestingSpace, geom);
            dSpaceAdd(rest ? mRestingSpace : mDefaultSpace->getSpaceID(), geom);
            geometry->_setResting(rest);
        }
        if (rest) {
            dReal bounds[6];
            dGeomGetAABB(geom, bounds);
            mResting->file(geom, bounds);
        } else {
            mResting->remove(geom);
        }
    }
}

void World::collideWithResting() {
    // The pairs among the moving geometries, in the space's order...
    mPairs.clear();
    dSpaceCollide(mDefaultSpace->getSpaceID(), this, &World::collectCallback);
    const std::size_t amongMoving = mPairs.size();
    // ...and each moving one with the resting ones near it, found by the
    // test ODE's sweep and prune makes: the one sorted first reaches the
    // other along X, and they overlap along Y and Z.
    if (mResting->size() > 0) {
        dSpaceID space = mDefaultSpace->getSpaceID();
        const int count = dSpaceGetNumGeoms(space);
        for (int i = 0; i < count; ++i) {
            dGeomID moving = dSpaceGetGeom(space, i);
            if (!searched(moving)) continue;
            dReal bounds[6];
            dGeomGetAABB(moving, bounds);
            if (!finite(bounds)) continue;
            const float movingKey = static_cast<float>(bounds[0]);
            dBodyID movingBody = dGeomGetBody(moving);
            mResting->near(bounds, [&](dGeomID resting) {
                if (!searched(resting)) return;
                if (movingBody && dGeomGetBody(resting) == movingBody) return;
                if (!(dGeomGetCategoryBits(moving) & dGeomGetCollideBits(resting)) &&
                    !(dGeomGetCategoryBits(resting) & dGeomGetCollideBits(moving)))
                    return;
                dReal other[6];
                dGeomGetAABB(resting, other);
                const float restingKey = static_cast<float>(other[0]);
                const bool movingFirst = movingKey <= restingKey;
                const dReal* a = movingFirst ? bounds : other;
                const dReal* b = movingFirst ? other : bounds;
                const float bKey = movingFirst ? restingKey : movingKey;
                if (!(bKey <= a[1])) return;
                if (!(a[2] <= b[3] && a[3] >= b[2])) return;
                if (!(a[4] <= b[5] && a[5] >= b[4])) return;
                if (movingFirst) {
                    mPairs.push_back(Pair{moving, resting, movingKey, restingKey});
                } else {
                    mPairs.push_back(Pair{resting, moving, restingKey, movingKey});
                }
            });
        }
    }
    // The whole space would have reported the pairs by the sorted order of
    // their first geometry, then of their second: the pairs with resting
    // geometries go where they would have come (among equal keys after the
    // others, whose order is kept).
    if (mPairs.size() > amongMoving) {
        std::stable_sort(mPairs.begin(), mPairs.end(), [](const Pair& a, const Pair& b) {
            if (a.firstKey != b.firstKey) return a.firstKey < b.firstKey;
            return a.secondKey < b.secondKey;
        });
    }
    for (const Pair& pair : mPairs) collidePair(pair.first, pair.second);
    mPairs.clear();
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
    _refile(geometry);
}
void World::_removeGeometry(Geometry* geometry) {
    mGeometries.erase(geometry);
    if (mResting) {
        if (geometry->getGeomID()) mResting->remove(geometry->getGeomID());
        if (geometry->_isRefilePending()) {
            mRefile.erase(std::remove(mRefile.begin(), mRefile.end(), geometry), mRefile.end());
            geometry->_setRefilePending(false);
        }
    }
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

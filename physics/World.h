// The physics world of one level: ODE's rigid-body world, its collision
// space and the contacts of the current step. Bodies and geometries register
// themselves here; the world never deletes them (their owners do), but it
// survives being deleted first: whatever is left is released with it and the
// objects become inert.
#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <set>
#include <vector>

#include "physics/Space.h"

struct dxWorld;
struct dxGeom;
struct dxSpace;
struct dxBody;
struct dxJointGroup;

namespace Physics {

class Body;
class CollisionListener;
class Geometry;
class RestingGrid;

class World {
public:
    // The share of an overlap between two touching boxes pushed apart in one
    // step (the world's error reduction still applies to other joints).
    static constexpr Ogre::Real ContactErrorReduction = 0.2f;

    explicit World(Ogre::SceneManager* sceneManager);
    World(Ogre::SceneManager* sceneManager, Space::Kind defaultSpaceKind);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    // The space every geometry goes into unless told otherwise (sweep and
    // prune unless the world was made with another Space::Kind); the world
    // tests only this space.
    //
    // In a sweep and prune world the geometries of the default space that
    // cannot move by themselves (without body, or on a kinematic body at
    // rest) are taken out of ODE's space at the start of each step and kept
    // in a grid instead: the moving ones are tested against those near
    // them, in the order the whole space would have given, and resting
    // pairs, which never make contacts, are never looked at.
    Space* getDefaultSpace() const { return mDefaultSpace; }
    // Geometries of the default space held in that grid since the last step.
    std::size_t getRestingGeometryCount() const;
    // Off: every geometry stays in ODE's space, which finds all pairs itself
    // (what the grid must match; for the tests and benches). On by default
    // in a sweep and prune world; a hash world never has the grid.
    void setRestingGridUsed(bool used);
    bool isRestingGridUsed() const { return mRestingGridUsed; }

    void setGravity(const Ogre::Vector3& gravity);
    Ogre::Vector3 getGravity() const;
    void setCFM(Ogre::Real cfm);
    Ogre::Real getCFM() const;
    void setERP(Ogre::Real erp);
    Ogre::Real getERP() const;
    // The fastest speed at which contacts push interpenetrating bodies apart.
    void setContactCorrectionVelocity(Ogre::Real velocity);
    Ogre::Real getContactCorrectionVelocity() const;
    // How deep bodies may sink into each other before contacts push back.
    void setContactSurfaceLayer(Ogre::Real layer);
    Ogre::Real getContactSurfaceLayer() const;
    // Bodies that stay still long enough fall asleep and stop costing time.
    void setAutoSleep(bool on);
    bool getAutoSleep() const;
    void setAutoSleepAverageSamplesCount(std::size_t count);
    std::size_t getAutoSleepAverageSamplesCount() const;
    // Contact points made per touching pair of geometries (at least 1).
    void setMaxContactsPerPair(int count);
    int getMaxContactsPerPair() const { return mMaxContacts; }

    // Consulted for every contact before its joint is made; not owned.
    // Without a listener every contact is accepted as it is.
    void setCollisionListener(CollisionListener* listener) { mListener = listener; }
    CollisionListener* getCollisionListener() const { return mListener; }

    // One fixed step: find contacts, ask the listener, integrate, drop the
    // contacts. The step handler calls this; quick selects ODE's iterative
    // solver. An exception from the listener ends the contact search; the
    // step is then not taken and the exception is thrown on from here.
    void step(Ogre::Real stepSize, bool quick);
    // Copies the pose of every awake body to the scene node it is attached to.
    void synchronise();

    // True while contacts are being collected: geometries and bodies deleted
    // then are released only after the collection.
    bool isColliding() const { return mColliding; }

    dxWorld* getWorldID() const { return mWorld; }
    const std::set<Body*>& getBodies() const { return mBodies; }
    const std::set<Geometry*>& getGeometries() const { return mGeometries; }

    // Registration, called by Body and Geometry.
    void _addBody(Body* body);
    void _removeBody(Body* body);
    void _addGeometry(Geometry* geometry);
    void _removeGeometry(Geometry* geometry);
    // A geometry whose body went during the search rejoins it afterwards.
    void _enableAfterSearch(Geometry* geometry);
    // The geometry, its body or its placement changed: whether it rests,
    // and where, is looked at again before the next step.
    void _refile(Geometry* geometry);
    // Releases an ODE object now, or after the current collection.
    void _destroyBodyID(dxBody* body);
    void _destroyGeomID(dxGeom* geom);

private:
    static void nearCallback(void* data, dxGeom* first, dxGeom* second);
    static void collectCallback(void* data, dxGeom* first, dxGeom* second);
    void collidePair(dxGeom* first, dxGeom* second);
    void refileResting();
    bool shouldRest(const Geometry& geometry) const;
    void collideWithResting();
    void releaseDeferred();

    Ogre::SceneManager* mSceneManager;
    dxWorld* mWorld = nullptr;
    Space* mDefaultSpace = nullptr;
    dxJointGroup* mContactGroup = nullptr;
    CollisionListener* mListener = nullptr;
    int mMaxContacts = 8;
    bool mColliding = false;
    std::exception_ptr mListenerError;
    std::set<Body*> mBodies;
    std::set<Geometry*> mGeometries;
    std::vector<dxBody*> mDeferredBodies;
    std::vector<dxGeom*> mDeferredGeoms;
    std::vector<Geometry*> mEnableAfterSearch;
    // Sweep and prune worlds: the resting geometries' ODE space (never
    // searched itself) and grid, those to look at again, and the pairs of
    // one search.
    dxSpace* mRestingSpace = nullptr;
    std::unique_ptr<RestingGrid> mResting;
    bool mRestingGridUsed = false;
    std::vector<Geometry*> mRefile;
    struct Pair {
        dxGeom* first;
        dxGeom* second;
        float firstKey;
        float secondKey;
    };
    std::vector<Pair> mPairs;
};

}  // namespace Physics

// A collision shape in a space. On a body it moves with the body (shifted by
// its offset); without a body it is static and stays where it is put. Its
// owner deletes it; deleting it also takes it off its body.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "physics/UserData.h"

struct dxGeom;

namespace Physics {

class Body;
class Space;
class World;

class Geometry {
public:
    virtual ~Geometry();
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    World* getWorld() const { return mWorld; }
    Space* getSpace() const { return mSpace; }

    // Attaches the geometry to a body (null: detach, it stays where it is).
    void setBody(Body* body);
    Body* getBody() const { return mBody; }

    // The geometry's centre relative to its body's position, in the body's
    // frame. Kept while the geometry has no body and applied on attaching.
    void setOffsetPosition(const Ogre::Vector3& offset);
    Ogre::Vector3 getOffsetPosition() const { return mOffset; }

    // Placement of a static geometry (the offset is added to the position).
    // On a body the body decides; these calls are then ignored.
    void setPosition(const Ogre::Vector3& position);
    void setOrientation(const Ogre::Quaternion& orientation);
    // Where the geometry is in the world (its centre).
    Ogre::Vector3 getPosition() const;
    Ogre::Quaternion getOrientation() const;

    // Switched-off geometries make no contacts.
    void setEnabled(bool on);
    bool isEnabled() const;
    // A shape with no volume (a box with an edge of length 0) touches
    // nothing.
    virtual bool hasNoVolume() const { return false; }

    // A link back to the game object that owns the geometry; the collision
    // listener finds its element through it. Read it back as the same type
    // it was stored as (store a LevelElement*, read getUserData<LevelElement>()).
    template <class T>
    void setUserData(T* object) {
        mUserData.set(object);
    }
    template <class T>
    T* getUserData() const {
        return mUserData.template get<T>();
    }
    void* getUserDataPointer() const { return mUserData.raw(); }

    // Null once the world has been deleted.
    dxGeom* getGeomID() const { return mGeom; }
    // The Geometry of an ODE geom made by this layer, or null.
    static Geometry* fromGeomID(dxGeom* geom);

    // Called by Body and World.
    void _notifyBodyDestroyed();
    void _notifyWorldDestroyed();
    // The world's bookkeeping of resting geometries (World::_refile).
    bool _isResting() const { return mResting; }
    void _setResting(bool resting) { mResting = resting; }
    bool _isRefilePending() const { return mRefilePending; }
    void _setRefilePending(bool pending) { mRefilePending = pending; }

protected:
    // Takes over an ODE geom already created in the space.
    Geometry(World* world, Space* space, dxGeom* geom);
    void applyStaticPlacement();
    // Tells the world that the shape changed (placement, size, body).
    void refile();

    World* mWorld;
    Space* mSpace;
    dxGeom* mGeom;
    Body* mBody = nullptr;
    Ogre::Vector3 mOffset = Ogre::Vector3::ZERO;
    Ogre::Vector3 mStaticPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion mStaticOrientation = Ogre::Quaternion::IDENTITY;
    UserData mUserData;
    bool mResting = false;
    bool mRefilePending = false;
};

}  // namespace Physics

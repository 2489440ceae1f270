// A rigid body in the world. It is an (invisible) object attached to a scene
// node: attaching it to a node takes the node's pose, setting its position or
// orientation moves the node at once, and World::synchronise moves the node
// after each step. Its owner deletes it; deleting it detaches it from the
// node and releases its geometries from it (they stay, without body).
#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMovableObject.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

#include "physics/UserData.h"

struct dxBody;

namespace Physics {

class Geometry;
class Mass;
class World;

class Body : public Ogre::MovableObject {
public:
    // The name is the movable object's name (the game names bodies after
    // their element, ending in "Body").
    Body(World* world, const Ogre::String& name = Ogre::BLANKSTRING);
    ~Body() override;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    World* getWorld() const { return mWorld; }

    // World position and orientation; also move the attached node. Values
    // that are not finite are ignored; orientations are normalised.
    void setPosition(const Ogre::Vector3& position);
    Ogre::Vector3 getPosition() const;
    void setOrientation(const Ogre::Quaternion& orientation);
    Ogre::Quaternion getOrientation() const;
    // Units per second and radians per second. Setting them does not wake a
    // sleeping dynamic body: call wake().
    void setLinearVelocity(const Ogre::Vector3& velocity);
    Ogre::Vector3 getLinearVelocity() const;
    void setAngularVelocity(const Ogre::Vector3& velocity);
    Ogre::Vector3 getAngularVelocity() const;

    void setAffectedByGravity(bool on);
    bool getAffectedByGravity() const;

    // A kinematic body moves only by its own velocity: gravity and contacts
    // never push it, while it still pushes dynamic bodies and reports its
    // contacts. Meant for things that must not give way (ground, moving
    // platforms). Switching back restores the mass set before.
    //
    // A kinematic body without velocity sleeps, whatever wake() says, and
    // one given a velocity wakes: ODE would otherwise step every resting
    // kinematic body (a level's ground, walls and crates) in every step, and
    // a sleeping one still holds up and stops whatever touches it.
    void setKinematic(bool on);
    bool isKinematic() const;

    void wake();
    void sleep();
    bool isAwake() const;

    // Degenerate masses (not positive, zero-sized boxes) are made the
    // smallest valid ones instead, so a bad value never stops the game.
    void setMass(const Mass& mass);
    Ogre::Real getMass() const;

    // A link back to the game object that owns the body.
    template <class T>
    void setUserData(T* object) {
        mUserData.set(object);
    }
    template <class T>
    T* getUserData() const {
        return mUserData.template get<T>();
    }

    // The geometries attached to this body (Geometry::setBody).
    const std::vector<Geometry*>& getGeometries() const { return mGeometries; }

    // Null once the world has been deleted.
    dxBody* getBodyID() const { return mBody; }

    // Ogre::MovableObject: a body has no bounds and renders nothing, so ray
    // queries and shadows never see it.
    const Ogre::String& getMovableType() const override;
    const Ogre::AxisAlignedBox& getBoundingBox() const override;
    Ogre::Real getBoundingRadius() const override { return 0; }
    void _updateRenderQueue(Ogre::RenderQueue*) override {}
    void visitRenderables(Ogre::Renderable::Visitor*, bool) override {}
    void _notifyAttached(Ogre::Node* parent, bool isTagPoint = false) override;

    static const Ogre::String MOVABLE_TYPE;

    // Called by the world after a step and by Geometry::setBody.
    void _synchronise();
    void _addGeometry(Geometry* geometry);
    void _removeGeometry(Geometry* geometry);
    // The world is going away: release the ODE body and become inert.
    void _notifyWorldDestroyed();

private:
    void moveNode();
    // Kinematic bodies: asleep at rest, awake while they have a velocity.
    void restIfKinematic();
    // The body moved, woke or went to sleep: the world looks again at
    // whether its geometries rest.
    void refileGeometries();

    World* mWorld;
    dxBody* mBody = nullptr;
    UserData mUserData;
    std::vector<Geometry*> mGeometries;
};

}  // namespace Physics

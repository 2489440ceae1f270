// A representation living in the scene (a node, and an entity when it has a
// model) and in the physics world (a box body and geometry when it has a
// hitbox). Made from an unbuilt representation; turned back into one by
// copying (UnbuiltRepresentation(const IRepresentation&)) before it is
// destroyed. Never stored.
//
// The entity's user object is the owner element: ray queries find the element
// through entity->getUserObjectBindings().getUserAny(), an Ogre::Any holding
// a LevelElement*. The geometry's and body's user data are the owner too.
#pragma once

#include <OgreMaterial.h>
#include <OgrePrerequisites.h>

#include "model/IRepresentation.h"
#include "model/SharedMaterials.h"

namespace Ogre {
class SceneManager;
}
namespace Physics {
class World;
class BoxGeometry;
}  // namespace Physics
class LevelElement;

class BuiltRepresentation : public IRepresentation {
public:
    // Builds the scene and physics objects from data. Without a world the
    // element gets no body (it keeps its hitbox setting for unbuilding).
    // Throws (and leaves nothing behind in the scene) when the mesh or
    // material cannot be found.
    BuiltRepresentation(const IRepresentation& data, Ogre::SceneManager* sceneManager,
                        Physics::World* world, LevelElement* owner);
    ~BuiltRepresentation() override;
    BuiltRepresentation(const BuiltRepresentation&) = delete;
    BuiltRepresentation& operator=(const BuiltRepresentation&) = delete;

    bool isBuilt() const override { return true; }
    std::string getName() const override { return mName; }
    // The name the scene objects were given at build time (a renamed element
    // keeps its node, entity and body names).
    const std::string& getBuildName() const { return mBuildName; }
    std::string getModelName() const override;
    std::string getMaterialName() const override { return mMaterialName; }
    Ogre::Vector3 getPosition() const override;
    Ogre::Vector3 getScale() const override;
    Ogre::Quaternion getOrientation() const override;
    Ogre::Vector2 getTextureTiling() const override;
    Ogre::Vector3 getVelocity() const override;
    bool isAffectedByGravity() const override;
    bool isVisible() const override;
    float getMass() const override { return mMass; }
    bool hasHitbox() const override;
    Ogre::Vector3 getHitboxOffset() const override;

    const IAnimation& getAnimation(const std::string& name) const override;
    IAnimation& getAnimation(const std::string& name) override;
    AnimationMap::const_iterator animationsBegin() const override { return mAnimations.begin(); }
    AnimationMap::iterator animationsBegin() override { return mAnimations.begin(); }
    AnimationMap::const_iterator animationsEnd() const override { return mAnimations.end(); }
    AnimationMap::iterator animationsEnd() override { return mAnimations.end(); }

    void setName(const std::string& name) override { mName = name; }
    void setModelName(const std::string& name) override;
    void setMaterialName(const std::string& name) override;
    // Position and orientation move the body (which moves the node); an
    // element without body moves its node directly.
    void setPosition(const Ogre::Vector3& position) override;
    void setScale(const Ogre::Vector3& scale) override;
    void setOrientation(const Ogre::Quaternion& orientation) override;
    void setTextureTiling(const Ogre::Vector2& tiling) override;
    void setVelocity(const Ogre::Vector3& velocity) override;
    void setAffectedByGravity(bool affected) override;
    void setVisible(bool visible) override;
    void setMass(float mass) override;
    void setHasHitbox(bool hitbox) override;
    void setHitboxOffset(const Ogre::Vector3& offset) override;

    Ogre::SceneNode* getNode() const override { return mNode; }
    Ogre::Entity* getEntity() const override { return mEntity; }
    Physics::Body* getBody() const override { return mBody; }
    Physics::Geometry* getGeom() const override;
    Ogre::Vector3 getSize() const override;

    // The name of the copy of its material the entity shows ("" when none):
    // shared with the other built elements of the same material and tiling,
    // or the element's own when its owner changes its material.
    const std::string& getMaterialCopyName() const;

private:
    void createEntity(const std::string& modelName, bool visible);
    void giveMaterialCopy(const std::string& materialName, const Ogre::Vector2& tiling);
    void releaseMaterialCopy();
    bool ownsItsCopy() const;
    void wrapAnimations();
    void createHitbox(const Ogre::Vector3& velocity, const Ogre::Vector3& offset);
    bool movesOnlyByCode() const;
    void removeHitbox();
    void release();

    std::string mName;
    std::string mBuildName;
    LevelElement* mOwner;
    Ogre::SceneManager* mSceneManager;
    Physics::World* mWorld;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::Entity* mEntity = nullptr;
    Physics::BoxGeometry* mGeom = nullptr;
    Physics::Body* mBody = nullptr;
    float mMass;
    std::string mMaterialName;
    MaterialCopy mMaterialCopy;
    // The material mMaterialCopy is a copy of.
    std::string mCopiedFrom;
    AnimationMap mAnimations;
    // Kept for when there is no body to hold them.
    bool mAffectedByGravity;
    bool mHitboxWithoutWorld = false;
};

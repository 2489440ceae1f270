// A representation as plain data: what level and prototype files hold, and
// what an element keeps while it is not in a scene.
#pragma once

#include "model/IRepresentation.h"

// Each getter returns its stored field and each setter overwrites it with no check; the
// scene-bound getters throw, since none of those objects exist until the element is built.
class UnbuiltRepresentation : public IRepresentation {
public:
    // The defaults of a new element: unit scale, identity orientation, tiling
    // (1, 1), visible, mass 5, with hitbox, not affected by gravity.
    UnbuiltRepresentation();
    // Copies the data of any representation, built or not; its animations
    // become UnbuiltAnimations.
    explicit UnbuiltRepresentation(const IRepresentation& other);
    // Copies animations into new UnbuiltAnimations, so changing the copy's animations leaves the
    // source's alone; with assignment deleted, a representation is only ever copied into a new
    // object.
    UnbuiltRepresentation(const UnbuiltRepresentation& other);
    UnbuiltRepresentation& operator=(const UnbuiltRepresentation&) = delete;

    // Always false, which lets callers tell this data form from a built one before they touch the
    // scene-bound getters below.
    bool isBuilt() const override { return false; }
    std::string getName() const override { return mName; }
    std::string getModelName() const override { return mModelName; }
    std::string getMaterialName() const override { return mMaterialName; }
    Ogre::Vector3 getPosition() const override { return mPosition; }
    Ogre::Vector3 getScale() const override { return mScale; }
    Ogre::Quaternion getOrientation() const override { return mOrientation; }
    Ogre::Vector2 getTextureTiling() const override { return mTextureTiling; }
    Ogre::Vector3 getVelocity() const override { return mVelocity; }
    bool isAffectedByGravity() const override { return mAffectedByGravity; }
    bool isVisible() const override { return mVisible; }
    // No range check: a zero or negative mass is stored as it comes.
    float getMass() const override { return mMass; }
    bool hasHitbox() const override { return mHasHitbox; }
    Ogre::Vector3 getHitboxOffset() const override { return mHitboxOffset; }

    const IAnimation& getAnimation(const std::string& name) const override;
    // Throws invalid_argument for an unknown name; the reference stays usable only while the map
    // still holds that animation.
    IAnimation& getAnimation(const std::string& name) override;
    AnimationMap::const_iterator animationsBegin() const override { return mAnimations.begin(); }
    // The non-const iterators let callers change stored animations in place, or replace the
    // pointers themselves.
    AnimationMap::iterator animationsBegin() override { return mAnimations.begin(); }
    AnimationMap::const_iterator animationsEnd() const override { return mAnimations.end(); }
    AnimationMap::iterator animationsEnd() override { return mAnimations.end(); }
    // Adds or replaces a stored animation.
    void addAnimation(const AnimationPtr& animation);

    // Setters store exactly what they are given and affect nothing outside this object.
    void setName(const std::string& name) override { mName = name; }
    void setModelName(const std::string& name) override { mModelName = name; }
    void setMaterialName(const std::string& name) override { mMaterialName = name; }
    void setPosition(const Ogre::Vector3& position) override { mPosition = position; }
    void setScale(const Ogre::Vector3& scale) override { mScale = scale; }
    void setOrientation(const Ogre::Quaternion& orientation) override {
        mOrientation = orientation;
    }
    void setTextureTiling(const Ogre::Vector2& tiling) override { mTextureTiling = tiling; }
    void setVelocity(const Ogre::Vector3& velocity) override { mVelocity = velocity; }
    void setAffectedByGravity(bool affected) override { mAffectedByGravity = affected; }
    void setVisible(bool visible) override { mVisible = visible; }
    void setMass(float mass) override { mMass = mass; }
    void setHasHitbox(bool hitbox) override { mHasHitbox = hitbox; }
    void setHitboxOffset(const Ogre::Vector3& offset) override { mHitboxOffset = offset; }

    // Each of these five throws runtime_error, because an unbuilt representation has no node,
    // entity, body, geometry or measured size; check isBuilt first.
    Ogre::SceneNode* getNode() const override;
    Ogre::Entity* getEntity() const override;
    Physics::Body* getBody() const override;
    Physics::Geometry* getGeom() const override;
    Ogre::Vector3 getSize() const override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string mName;
    std::string mModelName;
    std::string mMaterialName;
    Ogre::Vector3 mPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 mScale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion mOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector2 mTextureTiling = Ogre::Vector2(1, 1);
    Ogre::Vector3 mVelocity = Ogre::Vector3::ZERO;
    bool mAffectedByGravity = false;
    bool mVisible = true;
    float mMass = 5;
    bool mHasHitbox = true;
    Ogre::Vector3 mHitboxOffset = Ogre::Vector3::ZERO;
    // Owned through shared pointers; copying never shares them, but addAnimation stores the very
    // pointer it gets, so a caller that keeps it can still change the stored animation.
    AnimationMap mAnimations;
};

BOOST_CLASS_EXPORT_KEY2(UnbuiltRepresentation, "UnbuiltRepresentation")

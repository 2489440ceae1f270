// An element's name, look, placement and physics settings, either as plain
// data (UnbuiltRepresentation: stored, copied, edited without a scene) or
// living in the scene and the physics world (BuiltRepresentation).
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <map>
#include <string>

#include "model/IAnimation.h"
#include "model/Pointers.h"

namespace Ogre {
class SceneNode;
class Entity;
}  // namespace Ogre
namespace Physics {
class Body;
class Geometry;
}  // namespace Physics

typedef std::map<std::string, AnimationPtr> AnimationMap;

class IRepresentation {
public:
    virtual ~IRepresentation() = default;

    virtual bool isBuilt() const = 0;
    virtual std::string getName() const = 0;
    virtual std::string getModelName() const = 0;
    virtual std::string getMaterialName() const = 0;
    virtual Ogre::Vector3 getPosition() const = 0;
    virtual Ogre::Vector3 getScale() const = 0;
    virtual Ogre::Quaternion getOrientation() const = 0;
    virtual Ogre::Vector2 getTextureTiling() const = 0;
    virtual Ogre::Vector3 getVelocity() const = 0;
    virtual bool isAffectedByGravity() const = 0;
    virtual bool isVisible() const = 0;
    virtual float getMass() const = 0;
    virtual bool hasHitbox() const = 0;
    virtual Ogre::Vector3 getHitboxOffset() const = 0;

    // The animation of that name; throws std::invalid_argument naming it when
    // the element has no such animation (check with hasAnimation first).
    virtual const IAnimation& getAnimation(const std::string& name) const = 0;
    virtual IAnimation& getAnimation(const std::string& name) = 0;
    virtual AnimationMap::const_iterator animationsBegin() const = 0;
    virtual AnimationMap::iterator animationsBegin() = 0;
    virtual AnimationMap::const_iterator animationsEnd() const = 0;
    virtual AnimationMap::iterator animationsEnd() = 0;

    virtual void setName(const std::string& name) = 0;
    virtual void setModelName(const std::string& name) = 0;
    virtual void setMaterialName(const std::string& name) = 0;
    virtual void setPosition(const Ogre::Vector3& position) = 0;
    virtual void setScale(const Ogre::Vector3& scale) = 0;
    virtual void setOrientation(const Ogre::Quaternion& orientation) = 0;
    virtual void setTextureTiling(const Ogre::Vector2& tiling) = 0;
    virtual void setVelocity(const Ogre::Vector3& velocity) = 0;
    virtual void setAffectedByGravity(bool affected) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setMass(float mass) = 0;
    virtual void setHasHitbox(bool hitbox) = 0;
    virtual void setHitboxOffset(const Ogre::Vector3& offset) = 0;

    // The scene and physics objects; an unbuilt representation has none and
    // throws std::runtime_error. Entity, body and geometry may be null.
    virtual Ogre::SceneNode* getNode() const = 0;
    virtual Ogre::Entity* getEntity() const = 0;
    virtual Physics::Body* getBody() const = 0;
    virtual Physics::Geometry* getGeom() const = 0;
    // The entity's bounding size times the node's scale; zero without entity.
    virtual Ogre::Vector3 getSize() const = 0;

    bool hasAnimation(const std::string& name) const;

private:
    friend class boost::serialization::access;
    // Stores nothing of its own.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(IRepresentation)
BOOST_CLASS_EXPORT_KEY2(IRepresentation, "IRepresentation")

/*
 * Holds a representation's data outside any scene and reads and writes it through XML archives.
 * Copying from any representation, built or not, turns every animation into a new
 * UnbuiltAnimation, so a copy never shares an animation object with its source. Calls that need a
 * scene object (node, entity, body, geometry, size) throw runtime_error instead of returning.
 * SharedPointerLoading.h is included so that animation pointers read from a damaged file go
 * through its loader, which deletes a half-read animation before the error goes on.
 */
#include "model/UnbuiltRepresentation.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <stdexcept>

#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/UnbuiltAnimation.h"

namespace {

// Each value becomes a fresh UnbuiltAnimation under the same key, so the source map must hold no
// null pointers; the loader below drops those.
AnimationMap copyAnimations(AnimationMap::const_iterator begin, AnimationMap::const_iterator end) {
    AnimationMap copies;
    for (auto it = begin; it != end; ++it) {
        copies[it->first] = AnimationPtr(new UnbuiltAnimation(*it->second));
    }
    return copies;
}

// Being noreturn lets the scene-bound getters below end without a return statement.
[[noreturn]] void unbuiltMisuse(const char* what) {
    throw std::runtime_error(std::string("Tried to get the ") + what +
                             " from an unbuilt representation!");
}

}  // namespace

UnbuiltRepresentation::UnbuiltRepresentation() = default;

UnbuiltRepresentation::UnbuiltRepresentation(const IRepresentation& other)
    : mName(other.getName()),
      mModelName(other.getModelName()),
      mMaterialName(other.getMaterialName()),
      mPosition(other.getPosition()),
      mScale(other.getScale()),
      mOrientation(other.getOrientation()),
      mTextureTiling(other.getTextureTiling()),
      mVelocity(other.getVelocity()),
      mAffectedByGravity(other.isAffectedByGravity()),
      mVisible(other.isVisible()),
      mMass(other.getMass()),
      mHasHitbox(other.hasHitbox()),
      mHitboxOffset(other.getHitboxOffset()),
      mAnimations(copyAnimations(other.animationsBegin(), other.animationsEnd())) {}

// Goes through the IRepresentation constructor so the animations are copied deeply; a member-wise
// copy of the map would share the same animation objects.
UnbuiltRepresentation::UnbuiltRepresentation(const UnbuiltRepresentation& other)
    : UnbuiltRepresentation(static_cast<const IRepresentation&>(other)) {}

// An unknown name throws invalid_argument naming both sides, e.g. "'Door' has no animation
// 'Open'".
const IAnimation& UnbuiltRepresentation::getAnimation(const std::string& name) const {
    auto it = mAnimations.find(name);
    if (it == mAnimations.end()) {
        throw std::invalid_argument("'" + mName + "' has no animation '" + name + "'");
    }
    return *it->second;
}

// Reuses the const lookup; casting the constness away is sound because *this is not const in this
// overload.
IAnimation& UnbuiltRepresentation::getAnimation(const std::string& name) {
    return const_cast<IAnimation&>(
        static_cast<const UnbuiltRepresentation&>(*this).getAnimation(name));
}

// The key is the animation's name at the time of the call; the pointer must not be null.
void UnbuiltRepresentation::addAnimation(const AnimationPtr& animation) {
    mAnimations[animation->getName()] = animation;
}

Ogre::SceneNode* UnbuiltRepresentation::getNode() const {
    unbuiltMisuse("Node");
}
Ogre::Entity* UnbuiltRepresentation::getEntity() const {
    unbuiltMisuse("Entity");
}
Physics::Body* UnbuiltRepresentation::getBody() const {
    unbuiltMisuse("Body");
}
Physics::Geometry* UnbuiltRepresentation::getGeom() const {
    unbuiltMisuse("Geom");
}
Ogre::Vector3 UnbuiltRepresentation::getSize() const {
    unbuiltMisuse("size");
}

template <class Archive>
void UnbuiltRepresentation::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "UnbuiltRepresentation");
    ar& make_nvp("IRepresentation", boost::serialization::base_object<IRepresentation>(*this));
    ar& make_nvp("Name", mName);
    ar& make_nvp("ModelName", mModelName);
    ar& make_nvp("MaterialName", mMaterialName);
    ar& make_nvp("Position", mPosition);
    ar& make_nvp("Scale", mScale);
    ar& make_nvp("Orientation", mOrientation);
    ar& make_nvp("TextureTiling", mTextureTiling);
    ar& make_nvp("Velocity", mVelocity);
    ar& make_nvp("AffectedByGravity", mAffectedByGravity);
    ar& make_nvp("IsVisible", mVisible);
    ar& make_nvp("Mass", mMass);
    ar& make_nvp("HasHitbox", mHasHitbox);
    ar& make_nvp("HitboxOffset", mHitboxOffset);
    ar& make_nvp("Animations", mAnimations);
    if (Archive::is_loading::value) {
        // A damaged file may hold an empty animation pointer; drop it rather
        // than let every caller trip over it.
        for (auto it = mAnimations.begin(); it != mAnimations.end();) {
            // erase returns the entry after the removed one, so the walk never touches an erased
            // iterator.
            it = it->second ? std::next(it) : mAnimations.erase(it);
        }
    }
}

template void UnbuiltRepresentation::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void UnbuiltRepresentation::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(UnbuiltRepresentation)

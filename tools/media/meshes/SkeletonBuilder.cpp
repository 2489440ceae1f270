/*
 * Builds one OGRE skeleton in a fixed order: bones first, then finishBones, then for each
 * animation a call to animation followed by keys for its bones, and lastly write. mPositions keeps
 * each bone's scaled absolute position so that later children can be placed relative to it.
 */
#include "tools/media/meshes/SkeletonBuilder.h"

#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>

#include <stdexcept>

namespace bwmedia {

SkeletonBuilder::SkeletonBuilder(const std::string& name, float scale)
    : mName(name), mScale(scale) {
    mSkeleton = Ogre::SkeletonManager::getSingleton().create(name, "General", true);
}

// Handles run 0, 1, 2 in creation order, so a parent must already exist. With scale 2, a parent at
// (0, 1, 0) and a child at (0, 1.5, 0) are stored at (0, 2, 0) and (0, 3, 0), the child local (0,
// 1, 0).
int SkeletonBuilder::bone(const std::string& name, int parent, const Ogre::Vector3& unscaled) {
    const Ogre::Vector3 position = unscaled * mScale;
    const auto handle = static_cast<unsigned short>(mPositions.size());
    Ogre::Bone* b = mSkeleton->createBone(name, handle);
    if (parent >= 0) {
        mSkeleton->getBone(static_cast<unsigned short>(parent))->addChild(b);
        b->setPosition(position - mPositions[parent]);
    } else {
        b->setPosition(position);
    }
    mPositions.push_back(position);
    return handle;
}

void SkeletonBuilder::finishBones() {
    mSkeleton->setBindingPose();
}

void SkeletonBuilder::animation(const std::string& name, float length) {
    mAnimation = mSkeleton->createAnimation(name, length);
}

// Each call adds a new track for this bone to the most recently created animation.
void SkeletonBuilder::keys(int bone, const Ogre::Vector3& axis, const std::vector<BoneKey>& keys) {
    if (!mAnimation) throw std::logic_error("keys before animation");
    const auto handle = static_cast<unsigned short>(bone);
    Ogre::NodeAnimationTrack* track =
        mAnimation->createNodeTrack(handle, mSkeleton->getBone(handle));
    for (const BoneKey& k : keys) {
        Ogre::TransformKeyFrame* frame = track->createNodeKeyFrame(k.time);
        frame->setRotation(Ogre::Quaternion(Ogre::Degree(k.degrees), axis));
        frame->setTranslate(k.offset * mScale);
    }
}

void SkeletonBuilder::write(const std::string& directory) {
    Ogre::SkeletonSerializer serializer;
    serializer.exportSkeleton(mSkeleton.get(), directory + "/" + mName);
}

}  // namespace bwmedia

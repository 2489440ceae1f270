// Builds an OGRE skeleton from bones placed in mesh space (no bind rotations,
// so every bone's axes are the mesh's) and keyframed animations, and writes it.
#pragma once

#include <OgreSkeleton.h>
#include <OgreVector.h>

#include <string>
#include <vector>

namespace bwmedia {

// One key of a bone: time, rotation (axis and degrees) and offset from the
// bind pose.
struct BoneKey {
    float time;
    float degrees;
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
};

class SkeletonBuilder {
public:
    // scale: bone positions and key offsets are multiplied by it (for a
    // model resized with MeshBuilder::setOverallScale).
    explicit SkeletonBuilder(const std::string& name, float scale = 1);

    // A bone at an absolute mesh-space position; parent -1 makes the root.
    int bone(const std::string& name, int parent, const Ogre::Vector3& position);
    // Call once all bones exist.
    void finishBones();

    void animation(const std::string& name, float length);
    // Keys of one bone in the current animation, all rotating about `axis`.
    void keys(int bone, const Ogre::Vector3& axis, const std::vector<BoneKey>& keys);

    const Ogre::SkeletonPtr& skeleton() const { return mSkeleton; }
    void write(const std::string& directory);

private:
    std::string mName;
    float mScale;
    Ogre::SkeletonPtr mSkeleton;
    std::vector<Ogre::Vector3> mPositions;
    Ogre::Animation* mAnimation = nullptr;
};

}  // namespace bwmedia

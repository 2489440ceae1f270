// Measures an entity's mesh from its vertices (the mesh's own bounds carry
// padding), optionally through a transform such as the node's scale.
#pragma once

#include <OgreMatrix4.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstddef>

namespace Physics {

class EntityInformer {
public:
    // A null entity measures zero.
    explicit EntityInformer(Ogre::Entity* entity,
                            const Ogre::Matrix4& transform = Ogre::Matrix4::IDENTITY);

    // Edge lengths of the box around every vertex.
    Ogre::Vector3 getSize() const { return mMax - mMin; }
    Ogre::Vector3 getCenter() const { return (mMax + mMin) * 0.5f; }
    Ogre::Vector3 getMinimum() const { return mMin; }
    Ogre::Vector3 getMaximum() const { return mMax; }
    std::size_t getVertexCount() const { return mVertexCount; }

    // What is remembered of a mesh between measurements.
    struct Extent {
        Ogre::Vector3 min;
        Ogre::Vector3 max;
        std::size_t vertices;
        bool hasPoints;
    };

private:
    void setExtent(const Extent& extent, const Ogre::Matrix4& transform);
    void addVertexData(const Ogre::VertexData* data, const Ogre::Matrix4& transform);
    void addPoint(const Ogre::Vector3& point);

    Ogre::Vector3 mMin = Ogre::Vector3::ZERO;
    Ogre::Vector3 mMax = Ogre::Vector3::ZERO;
    std::size_t mVertexCount = 0;
    bool mHasPoints = false;
};

}  // namespace Physics

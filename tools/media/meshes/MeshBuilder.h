// Collects closed primitives (boxes, solids of revolution, prisms, tubes) into
// submeshes and writes them as an OGRE mesh with edge lists, ready for the
// game's stencil shadows. Every primitive is a closed solid on its own, so a
// model made of them casts clean shadow volumes.
#pragma once

#include <OgreMatrix4.h>
#include <OgreMesh.h>
#include <OgreSkeleton.h>
#include <OgreVector.h>

#include <map>
#include <string>
#include <vector>

#include "tools/media/common/Atlas.h"

namespace bwmedia {

// A point of a lathe profile: distance from the axis and height.
struct ProfilePoint {
    float r, y;
};

// A placement: translation, rotation and scale, in that order of importance.
inline Ogre::Matrix4 place(const Ogre::Vector3& t,
                           const Ogre::Quaternion& q = Ogre::Quaternion::IDENTITY,
                           const Ogre::Vector3& s = Ogre::Vector3::UNIT_SCALE) {
    Ogre::Matrix4 m;
    m.makeTransform(t, s, q);
    return m;
}
inline Ogre::Quaternion degreesAbout(float degrees, const Ogre::Vector3& axis) {
    return Ogre::Quaternion(Ogre::Degree(degrees), axis);
}

class MeshBuilder {
public:
    // The state below applies to every primitive added after it is set.
    void setMaterial(const std::string& material) { mMaterial = material; }
    void setBone(int bone) { mBone = bone; }
    void setUv(const UvRect& uv) { mUv = uv; }
    void setTransform(const Ogre::Matrix4& transform) { mTransform = transform; }
    void resetTransform() { mTransform = Ogre::Matrix4::IDENTITY; }
    // Scales the whole model about its origin, on top of every transform, so
    // that a model can be resized without touching its measurements.
    void setOverallScale(float scale) { mOverallScale = scale; }

    // An axis-aligned box; every face shows the whole UV cell.
    void box(const Ogre::Vector3& centre, const Ogre::Vector3& size);
    // A box whose faces take texture coordinates from their position, one
    // texture repeat every `tile` units, so stretched blocks keep square stones.
    void tiledBox(const Ogre::Vector3& centre, const Ogre::Vector3& size, float tile);
    // A solid of revolution about the local Y axis. The profile runs from the
    // bottom up along the outside; ends with r > 0 are capped flat.
    void lathe(const std::vector<ProfilePoint>& profile, int segments, bool smooth,
               float phase = 0.0f);
    void cylinder(float radius, float y0, float y1, int segments);
    void sphere(const Ogre::Vector3& centre, float radius, int rings, int segments);
    // A polygon in the XY plane (counter-clockwise seen from +Z), extruded
    // from z = -depth/2 to +depth/2.
    void prism(const std::vector<Ogre::Vector2>& polygon, float depth);
    // A closed tube along a closed path, with one frame (normal, binormal)
    // per path point.
    void tube(const std::vector<Ogre::Vector3>& path, const std::vector<Ogre::Vector3>& normals,
              const std::vector<Ogre::Vector3>& binormals, float radius, int segments);

    // Builds the mesh in the engine (optionally bound to a skeleton) and
    // writes it as `directory/name`.
    Ogre::MeshPtr build(const std::string& name, const Ogre::SkeletonPtr& skeleton);
    void write(const std::string& directory, const std::string& name,
               const Ogre::SkeletonPtr& skeleton = Ogre::SkeletonPtr());

    Ogre::AxisAlignedBox bounds() const;

private:
    struct Vertex {
        Ogre::Vector3 position;
        Ogre::Vector3 normal;
        Ogre::Vector2 uv;
        int bone;
    };
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<Ogre::uint32> indices;
    };

    // Adds one vertex (transformed) to the current material's part.
    Ogre::uint32 vertex(const Ogre::Vector3& p, const Ogre::Vector3& n, float u, float v);
    // Maps cell-local texture coordinates into the current cell.
    Ogre::Vector2 cellUv(float u, float v) const;
    void triangle(Ogre::uint32 a, Ogre::uint32 b, Ogre::uint32 c);
    void quad(Ogre::uint32 a, Ogre::uint32 b, Ogre::uint32 c, Ogre::uint32 d);
    Part& part() {
        if (!mParts.count(mMaterial)) mOrder.push_back(mMaterial);
        return mParts[mMaterial];
    }

    std::map<std::string, Part> mParts;
    std::vector<std::string> mOrder;
    std::string mMaterial = "BaseWhite";
    int mBone = -1;
    UvRect mUv;
    Ogre::Matrix4 mTransform = Ogre::Matrix4::IDENTITY;
    float mOverallScale = 1;
};

}  // namespace bwmedia

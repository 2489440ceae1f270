/*
 * Measures an entity's mesh as the axis-aligned box around its vertex positions after a transform,
 * falling back on the mesh's own bounds. addVertexData feeds each position to addPoint, which
 * grows mMin and mMax. When the transform only scales and translates, the untransformed extent is
 * stored per mesh handle in a process-wide cache. Later measurements of that mesh then only
 * transform its two corners through setExtent.
 */
#include "physics/EntityInformer.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>
#include <OgreVertexIndexData.h>

#include <algorithm>
#include <unordered_map>

namespace Physics {

namespace {
// Vertex extents per mesh, so that measuring the same mesh again (enemies
// ask for their size every update) does not read vertex buffers again.
std::unordered_map<Ogre::ResourceHandle, EntityInformer::Extent>& extentCache() {
    static std::unordered_map<Ogre::ResourceHandle, EntityInformer::Extent> cache;
    return cache;
}

// Scale and translation only: boxes then transform exactly.
bool isAxisAligned(const Ogre::Matrix4& m) {
    // A nonzero off-diagonal entry in the upper 3x3 means rotation or shear, and then the box
    // around the transformed vertices differs from the transformed box.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row != column && m[row][column] != 0) return false;
        }
    }
    return m[3][0] == 0 && m[3][1] == 0 && m[3][2] == 0 && m[3][3] == 1;
}
}  // namespace

EntityInformer::EntityInformer(Ogre::Entity* entity, const Ogre::Matrix4& transform) {
    if (!entity || !entity->getMesh()) return;
    const Ogre::MeshPtr& mesh = entity->getMesh();

    // Transforms that rotate are measured vertex by vertex each time and are never cached.
    const bool cacheable = isAxisAligned(transform);
    if (cacheable) {
        auto found = extentCache().find(mesh->getHandle());
        if (found != extentCache().end()) {
            setExtent(found->second, transform);
            return;
        }
    }

    // Measure untransformed when the result can be kept for later.
    const Ogre::Matrix4& measureWith = cacheable ? Ogre::Matrix4::IDENTITY : transform;
    if (mesh->sharedVertexData) addVertexData(mesh->sharedVertexData, measureWith);
    for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(i);
        if (!sub->useSharedVertices && sub->vertexData) addVertexData(sub->vertexData, measureWith);
    }
    if (!mHasPoints) {
        // No readable vertices: fall back on the mesh's own (padded) bounds.
        const Ogre::AxisAlignedBox& bounds = mesh->getBounds();
        if (bounds.isFinite()) {
            addPoint(measureWith * bounds.getMinimum());
            addPoint(measureWith * bounds.getMaximum());
        }
    }
    if (cacheable) {
        // Stored before the transform is applied, so the same entry serves any later axis-aligned
        // transform.
        const Extent extent{mMin, mMax, mVertexCount, mHasPoints};
        extentCache()[mesh->getHandle()] = extent;
        setExtent(extent, transform);
    }
}

void EntityInformer::setExtent(const Extent& extent, const Ogre::Matrix4& transform) {
    mHasPoints = false;
    mMin = mMax = Ogre::Vector3::ZERO;
    mVertexCount = extent.vertices;
    // A mesh that gave no points measures zero but keeps its vertex count.
    if (!extent.hasPoints) return;
    // Corners go through the transform separately: a mirroring scale swaps them.
    addPoint(transform * extent.min);
    addPoint(transform * extent.max);
}

void EntityInformer::addPoint(const Ogre::Vector3& point) {
    if (!mHasPoints) {
        // The first point sets both corners, so the starting zero corners never widen the box.
        mMin = mMax = point;
        mHasPoints = true;
    } else {
        mMin.makeFloor(point);
        mMax.makeCeil(point);
    }
}

void EntityInformer::addVertexData(const Ogre::VertexData* data, const Ogre::Matrix4& transform) {
    if (!data || data->vertexCount == 0) return;
    const Ogre::VertexElement* element =
        data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Only three-float positions are read; any other position format leaves this vertex data out
    // of both the measurement and the count.
    if (!element || element->getType() != Ogre::VET_FLOAT3) return;
    Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    if (!buffer) return;

    const std::size_t stride = buffer->getVertexSize();
    auto* base = static_cast<unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    // vertexStart counts vertices, so it is scaled by the stride: with a stride of 32 and a start
    // of 10, reading begins 320 bytes in.
    base += data->vertexStart * stride;
    for (std::size_t i = 0; i < data->vertexCount; ++i, base += stride) {
        float* position = nullptr;
        element->baseVertexPointerToElement(base, &position);
        addPoint(transform * Ogre::Vector3(position[0], position[1], position[2]));
    }
    mVertexCount += data->vertexCount;
    buffer->unlock();
}

}  // namespace Physics

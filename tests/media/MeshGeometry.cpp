/*
 * Reads back the geometry of meshes loaded through the headless engine, straight from their vertex
 * buffers and edge lists rather than from the bounds the engine stores. meshVertices walks each
 * submesh's vertex data and decodes position and texture coordinates from locked buffers;
 * vertexBounds is built only on its output. openEdgeCount inspects the mesh's first edge list,
 * generatedMeshNames lists the mesh files of the media folder, and loadMesh makes sure the engine
 * is running before it asks the mesh manager for a mesh. Vertices come out grouped by submesh, in
 * buffer order within each.
 */
#include "media/MeshGeometry.h"

#include <OgreEdgeListBuilder.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <filesystem>

#include "support/HeadlessOgre.h"

namespace bwtest {

std::vector<MeshVertex> meshVertices(const Ogre::MeshPtr& mesh) {
    std::vector<MeshVertex> out;
    for (unsigned short s = 0; s < mesh->getNumSubMeshes(); ++s) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(s);
        const Ogre::VertexData* data =
            sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
        const auto* posElem = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        const auto* uvElem =
            data->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES);
        // The element's source index chooses which bound buffer holds the positions.
        auto posBuf = data->vertexBufferBinding->getBuffer(posElem->getSource());
        // The lock is released when the guard goes out of scope at the end of this submesh's
        // iteration, so each buffer is read only while mapped.
        Ogre::HardwareBufferLockGuard posLock(posBuf, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* posBase = static_cast<const unsigned char*>(posLock.pData);
        // A null UV base means the submesh has no texture coordinates, and every vertex keeps the
        // zero UV set below.
        const unsigned char* uvBase = nullptr;
        size_t uvStride = 0;
        Ogre::HardwareVertexBufferSharedPtr uvBuf;
        if (uvElem) {
            uvBuf = data->vertexBufferBinding->getBuffer(uvElem->getSource());
            uvStride = uvBuf->getVertexSize();
        }
        // Position and texture coordinates share one buffer in our meshes;
        // read the second only when it is a different one.
        Ogre::HardwareBufferLockGuard uvLock;
        if (uvElem) {
            // When both elements live in the same buffer, the pointer already mapped for the
            // positions is reused instead of locking that buffer a second time.
            if (uvBuf == posBuf) {
                uvBase = posBase;
            } else {
                uvLock.lock(uvBuf.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);
                uvBase = static_cast<const unsigned char*>(uvLock.pData);
            }
        }
        // The stride is the whole vertex size in bytes: with position, normal and UV as floats it
        // is 32, so vertex 3's position starts 96 bytes plus the element offset into the buffer.
        const size_t stride = posBuf->getVertexSize();
        // The index runs from vertexStart up to, but not including, vertexStart + vertexCount, and
        // is used as an offset from the start of the locked buffer.
        for (size_t i = data->vertexStart; i < data->vertexStart + data->vertexCount; ++i) {
            MeshVertex v;
            const auto* p =
                reinterpret_cast<const float*>(posBase + i * stride + posElem->getOffset());
            v.position = Ogre::Vector3(p[0], p[1], p[2]);
            v.uv = Ogre::Vector2::ZERO;
            if (uvBase) {
                const auto* t =
                    reinterpret_cast<const float*>(uvBase + i * uvStride + uvElem->getOffset());
                v.uv = Ogre::Vector2(t[0], t[1]);
            }
            v.submesh = s;
            out.push_back(v);
        }
    }
    return out;
}

Ogre::AxisAlignedBox vertexBounds(const Ogre::MeshPtr& mesh) {
    Ogre::AxisAlignedBox box;
    // The box starts empty and the first merge makes it that single point, so a mesh with no
    // vertices yields an empty box.
    for (const MeshVertex& v : meshVertices(mesh)) box.merge(v.position);
    return box;
}

size_t openEdgeCount(const Ogre::MeshPtr& mesh) {
    // Only the edge list of the first level of detail is inspected.
    const Ogre::EdgeData* edges = mesh->getEdgeList(0);
    // A mesh without an edge list returns the largest size_t, so a comparison against zero fails
    // instead of passing.
    if (!edges) return size_t(-1);
    size_t open = 0;
    for (const auto& group : edges->edgeGroups) {
        for (const auto& edge : group.edges) {
            // Degenerate edges of the engine's edge data are the ones with only one triangle; they
            // are counted across every edge group.
            if (edge.degenerate) ++open;
        }
    }
    return open;
}

std::vector<std::string> generatedMeshNames() {
    std::vector<std::string> names;
    const std::filesystem::path dir = HeadlessOgre::mediaDir() + "/meshes";
    // A missing meshes folder yields an empty list rather than an error; the callers decide
    // whether that is a failure.
    if (!std::filesystem::is_directory(dir)) return names;
    // Only the folder itself is listed, not its subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".mesh") names.push_back(entry.path().filename().string());
    }
    // Sorting fixes the order, so failures name meshes in the same order on every platform.
    std::sort(names.begin(), names.end());
    return names;
}

Ogre::MeshPtr loadMesh(const std::string& name) {
    // Starting the headless engine first guarantees that the mesh manager and the "General"
    // group's locations exist before the load.
    HeadlessOgre::instance();
    return Ogre::MeshManager::getSingleton().load(name, "General");
}

}  // namespace bwtest

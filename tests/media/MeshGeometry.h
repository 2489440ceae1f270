// Reads back what a loaded mesh really contains: exact vertex bounds (the
// engine pads its own), vertices per submesh, and whether its edge list is
// closed (what stencil shadows need).
#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreMesh.h>

#include <string>
#include <vector>

namespace bwtest {

struct MeshVertex {
    Ogre::Vector3 position;
    Ogre::Vector2 uv;
    unsigned short submesh;
};

// Every vertex of every submesh, in bind pose.
std::vector<MeshVertex> meshVertices(const Ogre::MeshPtr& mesh);
Ogre::AxisAlignedBox vertexBounds(const Ogre::MeshPtr& mesh);
// Number of edges of the mesh's edge list that border only one triangle.
size_t openEdgeCount(const Ogre::MeshPtr& mesh);
// Every file of the media's meshes folder with the extension ".mesh".
std::vector<std::string> generatedMeshNames();
Ogre::MeshPtr loadMesh(const std::string& name);

}  // namespace bwtest

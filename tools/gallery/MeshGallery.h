// Renders meshes one by one with the game's renderer (OpenGL, stencil
// shadows) into a small window and hands each picture to a contact sheet.
#pragma once

#include <OgreRoot.h>

#include <string>
#include <vector>

#include "tools/gallery/ContactSheet.h"

namespace bwgallery {

// How a mesh is shown: turned to face the viewer's right like in play, and
// which animation frame (empty: bind pose).
struct MeshShot {
    std::string mesh;
    float yawDegrees = 0;
    std::string animation;
    float time = 0;
};

class MeshGallery {
public:
    MeshGallery(const std::string& mediaDir, const std::string& pluginDir,
                const std::string& ogreMediaDir, const std::string& logFile, int cellSize);
    ~MeshGallery();
    MeshGallery(const MeshGallery&) = delete;
    MeshGallery& operator=(const MeshGallery&) = delete;

    // Renders every shot into consecutive cells; throws when a mesh fails to
    // load or renders as nothing.
    void render(const std::vector<MeshShot>& shots, ContactSheet& sheet);

private:
    void renderOne(const MeshShot& shot, std::vector<Ogre::uchar>& pixels);

    Ogre::LogManager* mLog = nullptr;
    Ogre::Root* mRoot = nullptr;
    Ogre::RenderWindow* mWindow = nullptr;
    Ogre::SceneManager* mScene = nullptr;
    Ogre::Camera* mCamera = nullptr;
    Ogre::SceneNode* mFloor = nullptr;
    int mCell;
};

}  // namespace bwgallery

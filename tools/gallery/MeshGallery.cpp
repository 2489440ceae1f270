/*
 * Renders each requested mesh alone in a fixed, lit scene into a square window and copies the
 * pixels into a contact sheet cell captioned with the mesh name. The constructor starts the
 * engine, registers the media folders, and builds the scene, two directional lights, the camera
 * and a floor, all of which stay for every shot. render checks that the sheet's cells match the
 * window, then calls renderOne for each shot, so shot i fills cell i. renderOne adds an entity,
 * frames it, grabs the view with and without it, and removes it again before checking that it
 * changed enough pixels.
 */
#include "tools/gallery/MeshGallery.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/gallery/GalleryRenderer.h"

namespace bwgallery {

namespace {
const Ogre::ColourValue kClear(0.16f, 0.17f, 0.26f);
}

MeshGallery::MeshGallery(const std::string& mediaDir, const std::string& pluginDir,
                         const std::string& ogreMediaDir, const std::string& logFile, int cellSize)
    : mCell(cellSize) {
    const GalleryRenderer engine = startGalleryRenderer(pluginDir, logFile);
    mLog = engine.log;
    mRoot = engine.root;
    // The window is one cell square, so one grab fills one cell. Because it is not auto-updated,
    // it renders only when grab asks.
    mWindow = mRoot->createRenderWindow("Brindlewick gallery", unsigned(cellSize),
                                        unsigned(cellSize), false);
    mWindow->setAutoUpdated(false);

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The media root and its subfolders all go into the General group, where createEntity and
    // setMaterialName look.
    for (const char* sub : {"", "/meshes", "/materials", "/textures", "/gui"}) {
        groups.addResourceLocation(mediaDir + sub, "FileSystem", "General");
    }
    // The engine looks for its shadow volume programs in the default group.
    groups.addResourceLocation(ogreMediaDir + "/ShadowVolume", "FileSystem", "General");
    // The resource scripts in these locations are parsed here, before the scene uses them.
    groups.initialiseAllResourceGroups();

    mScene = mRoot->createSceneManager();
    mScene->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
    mScene->setAmbientLight(Ogre::ColourValue(0.42f, 0.42f, 0.48f));
    Ogre::Light* key = mScene->createLight("Key");
    key->setType(Ogre::Light::LT_DIRECTIONAL);
    key->setDiffuseColour(1.0f, 0.93f, 0.82f);
    key->setSpecularColour(0.6f, 0.6f, 0.6f);
    mScene->getRootSceneNode()
        ->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY)
        ->attachObject(key);
    // The key light points mostly downward and casts the shadows; the fill light below has no
    // specular colour and casts no shadows.
    key->getParentSceneNode()->setDirection(Ogre::Vector3(-0.5f, -1.0f, -0.45f).normalisedCopy(),
                                            Ogre::Node::TS_WORLD);
    Ogre::Light* fill = mScene->createLight("Fill");
    fill->setType(Ogre::Light::LT_DIRECTIONAL);
    fill->setDiffuseColour(0.25f, 0.3f, 0.42f);
    fill->setSpecularColour(0, 0, 0);
    fill->setCastShadows(false);
    mScene->getRootSceneNode()->createChildSceneNode()->attachObject(fill);
    fill->getParentSceneNode()->setDirection(Ogre::Vector3(0.6f, -0.2f, 0.7f).normalisedCopy(),
                                             Ogre::Node::TS_WORLD);

    mCamera = mScene->createCamera("GalleryCamera");
    mCamera->setNearClipDistance(0.1f);
    mCamera->setFarClipDistance(500.0f);
    mCamera->setFOVy(Ogre::Degree(40));
    mCamera->setAspectRatio(1.0f);
    Ogre::SceneNode* cameraNode = mScene->getRootSceneNode()->createChildSceneNode("CameraNode");
    cameraNode->attachObject(mCamera);
    mWindow->addViewport(mCamera)->setBackgroundColour(kClear);

    // A 1 by 1 plane facing +Y, with its texture repeated 3 times each way. The node scales it to
    // 24 by 24, well past the 10-unit model.
    Ogre::MeshManager::getSingleton().createPlane("GalleryFloor", "General",
                                                  Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 1, 1, 1, 1,
                                                  true, 1, 3, 3, Ogre::Vector3::UNIT_Z);
    Ogre::Entity* floor = mScene->createEntity("Floor", "GalleryFloor");
    floor->setMaterialName("Stones_Limestone");
    floor->setCastShadows(false);
    mFloor = mScene->getRootSceneNode()->createChildSceneNode();
    mFloor->attachObject(floor);
    mFloor->setScale(24, 1, 24);
}

MeshGallery::~MeshGallery() {
    delete mRoot;
    delete mLog;
}

void MeshGallery::renderOne(const MeshShot& shot, std::vector<Ogre::uchar>& pixels) {
    Ogre::Entity* entity = mScene->createEntity(shot.mesh);
    if (!shot.animation.empty()) {
        // Holds the pose at shot.time with looping off.
        Ogre::AnimationState* state = entity->getAnimationState(shot.animation);
        state->setEnabled(true);
        state->setLoop(false);
        state->setTimePosition(shot.time);
    }
    Ogre::SceneNode* node = mScene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(entity);
    node->yaw(Ogre::Degree(shot.yawDegrees));

    // Fit the model into a 10-unit box standing on the floor.
    Ogre::AxisAlignedBox box = entity->getBoundingBox();
    // The mesh's local bounds rotated by the yaw alone, so size and centre describe the model as
    // it faces the camera, before scaling.
    box.transform(Ogre::Matrix4(node->getOrientation()));
    const Ogre::Vector3 size = box.getSize();
    // The largest side becomes 10 units, and the 1e-3 floor avoids dividing by zero for empty
    // bounds. A size of (2,4,1) gives scale 2.5, so the model is 5 × 10 × 2.5.
    const float scale = 10.0f / std::max({size.x, size.y, size.z, 1e-3f});
    node->setScale(Ogre::Vector3(scale));
    // Centres the model on x and z and puts its lowest point at y = 0, on the floor.
    node->setPosition(-box.getCenter().x * scale, -box.getMinimum().y * scale,
                      -box.getCenter().z * scale);
    const Ogre::Vector3 target(0, size.y * scale * 0.5f, 0);
    // The radius is half the diagonal of the scaled box, and the distance fits a sphere of that
    // radius into the 40° view with 2% to spare. For 5 × 10 × 2.5 the diagonal is about 11.46, the
    // radius 5.73 and the distance 5.73 / 0.342 × 1.02 ≈ 17.1.
    const float radius = 0.5f * (size * scale).length();
    const float distance = radius / std::sin(Ogre::Degree(20).valueRadians()) * 1.02f;
    Ogre::SceneNode* cameraNode = mCamera->getParentSceneNode();
    cameraNode->setPosition(target + Ogre::Vector3(0.55f, 0.4f, 1.0f).normalisedCopy() * distance);
    cameraNode->lookAt(target, Ogre::Node::TS_WORLD);

    auto grab = [&](std::vector<Ogre::uchar>& out) {
        // Renders without swapping buffers, then reads the frame back as packed RGB.
        mWindow->update(false);
        out.assign(size_t(mCell) * mCell * 3, 0);
        const auto side = static_cast<Ogre::uint32>(mCell);
        Ogre::PixelBox box(side, side, 1, Ogre::PF_BYTE_RGB, out.data());
        mWindow->copyContentsToMemory(box, box);
    };
    grab(pixels);
    // The same view without the model: what differs is the model and its
    // shadow. A mesh that draws nothing fails here.
    std::vector<Ogre::uchar> empty;
    entity->setVisible(false);
    grab(empty);

    // Node and entity are removed before the coverage check, so a mesh that throws leaves the
    // scene as it was.
    node->detachAllObjects();
    mScene->destroySceneNode(node);
    mScene->destroyEntity(entity);

    size_t changed = 0;
    // A pixel counts as changed when its summed channel differences exceed 24, so the model's
    // shadow on the floor counts too.
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int d = std::abs(pixels[i] - empty[i]) + std::abs(pixels[i + 1] - empty[i + 1]) +
                      std::abs(pixels[i + 2] - empty[i + 2]);
        if (d > 24) ++changed;
    }
    // Needs at least one fiftieth of the pixels changed: a 256-pixel cell needs 65536 / 50 = 1310.
    if (changed < size_t(mCell) * mCell / 50) {
        throw std::runtime_error("'" + shot.mesh + "' rendered as nothing");
    }
}

void MeshGallery::render(const std::vector<MeshShot>& shots, ContactSheet& sheet) {
    // With a different cell size, putPixels would read a buffer of the wrong length.
    if (sheet.cellWidth() != mCell || sheet.cellHeight() != mCell) {
        throw std::invalid_argument("contact sheet cells do not match the gallery window");
    }
    std::vector<Ogre::uchar> pixels;
    // One pixel buffer serves every shot; if a shot throws, earlier cells stay filled and later
    // ones stay untouched.
    for (size_t i = 0; i < shots.size(); ++i) {
        renderOne(shots[i], pixels);
        sheet.putPixels(int(i), pixels.data());
        sheet.label(int(i), shots[i].mesh);
    }
}

}  // namespace bwgallery

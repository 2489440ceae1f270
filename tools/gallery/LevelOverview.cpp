#include "tools/gallery/LevelOverview.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "gameplay/GamePhysics.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "physics/World.h"
#include "platform/HeadlessEngine.h"
#include "tools/gallery/ContactSheet.h"
#include "tools/gallery/GalleryRenderer.h"

namespace bwgallery {

namespace {

const Ogre::ColourValue kClear(0.16f, 0.17f, 0.26f);
// A narrow view: little perspective, so the level reads like a plan of its
// side; camera-following layers still fill it at this angle.
const float kFovYDegrees = 20;
// Room around the level's elements, a fraction of each side.
const float kMargin = 0.05f;
// Below this share of changed pixels the level counts as drawing nothing.
const double kLeastCovered = 0.002;

bool isBackground(const LevelElement& element) {
    return element.getTypeName() == "BackgroundLayer";
}

// The world bounds of every visible element that has a look, background
// layers aside (they follow the camera); beams are no level elements.
Ogre::AxisAlignedBox levelBounds(const Level& level) {
    Ogre::AxisAlignedBox box;
    for (const auto& entry : level.getElements()) {
        const LevelElement& element = *entry.second;
        if (isBackground(element)) continue;
        const IRepresentation& look = *element.getRepresentation();
        Ogre::Entity* entity = look.getEntity();
        if (!entity || !look.isVisible()) continue;
        box.merge(entity->getWorldBoundingBox(true));
    }
    return box;
}

// Every element's update once, with no time passing: emitters and mirrors
// cast their beams, camera-following layers take their place.
void settle(Level& level) {
    std::vector<ElementPtr> elements;
    for (const auto& entry : level.getElements()) elements.push_back(entry.second);
    for (const ElementPtr& element : elements) element->update(0);
}

}  // namespace

LevelOverview::LevelOverview(const std::string& mediaDir, const std::string& pluginDir,
                             const std::string& ogreMediaDir, const std::string& logFile, int width,
                             int minHeight, int maxHeight)
    : mWidth(width), mMinHeight(minHeight), mMaxHeight(maxHeight) {
    const GalleryRenderer engine = startGalleryRenderer(pluginDir, logFile);
    mLog = engine.log;
    mRoot = engine.root;
    // The window only carries the renderer; pictures are drawn off screen,
    // so they may be larger than the display.
    Ogre::RenderWindow* window =
        mRoot->createRenderWindow("Brindlewick level overview", 64, 64, false);
    window->setAutoUpdated(false);

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const std::string& folder : HeadlessEngine::mediaFolders(mediaDir)) {
        groups.addResourceLocation(folder, "FileSystem", "General");
    }
    // The engine looks for its shadow volume programs in the default group.
    groups.addResourceLocation(ogreMediaDir + "/ShadowVolume", "FileSystem", "General");
    groups.initialiseAllResourceGroups();
}

LevelOverview::~LevelOverview() {
    delete mRoot;
    delete mLog;
}

OverviewResult LevelOverview::render(const std::string& levelFile, const std::string& caption,
                                     const std::string& picture) {
    std::unique_ptr<Level> level;
    try {
        level = Level::load(levelFile);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot load level '" + levelFile + "': " + e.what());
    }

    const std::string id = std::to_string(++mCount);
    Ogre::SceneManager* scene = mRoot->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "Overview" + id);
    std::unique_ptr<Physics::World> world;
    Ogre::TexturePtr texture;
    // Undone in this order whatever happens: the level leaves the scene
    // before the world and the scene go.
    struct Teardown {
        std::function<void()> run;
        ~Teardown() { run(); }
    } teardown{[&] {
        if (level) {
            try {
                level->setBuilt(false);
            } catch (...) {
            }
            level.reset();
        }
        world.reset();
        if (texture) Ogre::TextureManager::getSingleton().remove(texture);
        mRoot->destroySceneManager(scene);
    }};

    // The game's light: its ambient and its sun from the upper right front.
    scene->setAmbientLight(Ogre::ColourValue(0.7125f, 0.7125f, 0.6375f, 1.0f));
    scene->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
    Ogre::Light* sun = scene->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    sun->setSpecularColour(Ogre::ColourValue(0.95f, 0.95f, 0.85f));
    Ogre::SceneNode* sunNode = scene->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(Ogre::Vector3(-0.4f, -0.4f, -1.0f), Ogre::Node::TS_WORLD);

    // The name the camera-following layers look for.
    Ogre::Camera* camera = scene->createCamera("Default Camera");
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    camera->setFOVy(Ogre::Degree(kFovYDegrees));

    try {
        world = std::make_unique<Physics::World>(scene);
        GamePhysics::configure(*world);
        level->setEnvironment(scene, world.get(), nullptr);
        level->setBuilt(true);
        level->linkControllers();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot build level '" + levelFile + "': " + e.what());
    }

    const Ogre::AxisAlignedBox bounds = levelBounds(*level);
    if (bounds.isNull()) throw std::runtime_error("level '" + levelFile + "' has nothing to show");
    const Ogre::Vector3 size = bounds.getSize();
    const float framedWidth = std::max(size.x, 1.0f) * (1 + 2 * kMargin);
    const float framedHeight = std::max(size.y, 1.0f) * (1 + 2 * kMargin);
    int height = int(std::lround(mWidth * framedHeight / framedWidth));
    height = std::clamp(height, mMinHeight, mMaxHeight) / 2 * 2;
    const float aspect = float(mWidth) / float(height);

    // Back far enough from the level's front that both its width and its
    // height fit the view.
    const float tanY = std::tan(Ogre::Degree(kFovYDegrees * 0.5f).valueRadians());
    const float distance =
        std::max(framedHeight * 0.5f / tanY, framedWidth * 0.5f / (tanY * aspect));
    const Ogre::Vector3 centre = bounds.getCenter();
    cameraNode->setPosition(centre.x, centre.y, bounds.getMaximum().z + distance);
    camera->setAspectRatio(aspect);
    camera->setNearClipDistance(std::max(1.0f, distance * 0.25f));
    camera->setFarClipDistance(distance + size.z + 2000);

    try {
        // Twice: a beam cast before the mirror it strikes was placed is
        // reflected on the second pass.
        settle(*level);
        settle(*level);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot set up level '" + levelFile + "': " + e.what());
    }

    texture = Ogre::TextureManager::getSingleton().createManual(
        "OverviewPicture" + id, "General", Ogre::TEX_TYPE_2D, Ogre::uint(mWidth),
        Ogre::uint(height), 0, Ogre::PF_X8R8G8B8, Ogre::TU_RENDERTARGET, nullptr, false, 4);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    target->setAutoUpdated(false);
    Ogre::Viewport* viewport = target->addViewport(camera);
    viewport->setBackgroundColour(kClear);
    viewport->setOverlaysEnabled(false);

    const size_t pixelCount = size_t(mWidth) * size_t(height);
    auto grab = [&](std::vector<Ogre::uchar>& out) {
        target->update();
        out.assign(pixelCount * 3, 0);
        Ogre::PixelBox box(Ogre::uint32(mWidth), Ogre::uint32(height), 1, Ogre::PF_BYTE_RGB,
                           out.data());
        target->copyContentsToMemory(box, box);
    };
    std::vector<Ogre::uchar> pixels, scenery;
    grab(pixels);
    // The same view with the elements hidden: what differs is the level.
    for (const auto& entry : level->getElements()) {
        if (isBackground(*entry.second)) continue;
        if (Ogre::Entity* entity = entry.second->getRepresentation()->getEntity())
            entity->setVisible(false);
    }
    grab(scenery);
    target->removeAllViewports();

    size_t changed = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        const int d = std::abs(pixels[i] - scenery[i]) + std::abs(pixels[i + 1] - scenery[i + 1]) +
                      std::abs(pixels[i + 2] - scenery[i + 2]);
        if (d > 24) ++changed;
    }
    OverviewResult result;
    result.width = mWidth;
    result.height = height;
    result.coveredFraction = double(changed) / double(pixelCount);
    if (result.coveredFraction < kLeastCovered)
        throw std::runtime_error("level '" + levelFile + "' draws nothing");

    ContactSheet sheet(1, 1, mWidth, height);
    sheet.putPixels(0, pixels.data());
    sheet.label(0, caption, 4);
    sheet.save(picture);
    return result;
}

}  // namespace bwgallery

#include "support/HeadlessOgre.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BuildPaths.h"

namespace bwtest {

namespace {
// The engine lives until the test process ends. It is not torn down in an
// exit handler: plug-ins that tests load themselves (the image codec) and
// the GUI may already be gone by then, and their shutdown crashes.
HeadlessOgre* gInstance = nullptr;
void destroyInstance() { gInstance = nullptr; }
}  // namespace

HeadlessOgre& HeadlessOgre::instance() {
    if (!gInstance) {
        gInstance = new HeadlessOgre();
        std::atexit(destroyInstance);
    }
    return *gInstance;
}

std::string HeadlessOgre::mediaDir() { return BW_MEDIA_DIR; }

HeadlessOgre::HeadlessOgre() {
    const std::string logDir = std::string(BW_BINARY_DIR) + "/test-logs";
    std::filesystem::create_directories(logDir);
    auto* logManager = new Ogre::LogManager();
    logManager->createLog(logDir + "/headless-" + std::to_string(::getpid()) + ".log", true, false,
                          false);
    mRoot = new Ogre::Root("", "", "");
    new Ogre::DefaultHardwareBufferManager();
    // Material scripts name their textures while parsing; without a render
    // system a texture manager that loads nothing stands in.
    new Ogre::DefaultTextureManager();
    Ogre::MaterialManager::getSingleton().initialise();

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::string media = mediaDir();
    for (const char* sub : {"", "/meshes", "/materials", "/textures", "/sounds", "/music", "/gui",
                            "/fonts"}) {
        const std::string path = media + sub;
        if (std::filesystem::is_directory(path)) {
            groups.addResourceLocation(path, "FileSystem", "General");
        }
    }
    groups.initialiseAllResourceGroups();
}

HeadlessOgre::~HeadlessOgre() {
    // The texture manager unregisters itself from the resource groups, which
    // the root owns.
    delete Ogre::TextureManager::getSingletonPtr();
    delete mRoot;
    delete Ogre::HardwareBufferManager::getSingletonPtr();
    delete Ogre::LogManager::getSingletonPtr();
}

Ogre::SceneManager* HeadlessOgre::createSceneManager() {
    return mRoot->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                     "HeadlessScene" + std::to_string(++mSceneCounter));
}

void HeadlessOgre::destroySceneManager(Ogre::SceneManager* sceneManager) {
    if (sceneManager) mRoot->destroySceneManager(sceneManager);
}

}  // namespace bwtest

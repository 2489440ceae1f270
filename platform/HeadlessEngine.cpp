/*
 * Builds, once per process, an engine that loads media and makes scenes but never renders, and
 * hands out scene managers from it. start makes the single instance through the private
 * constructor, and get returns it. The constructor sets up the log, the Root, software buffers,
 * the texture and material managers and then the media, in that order. The destructor undoes this,
 * the texture manager first.
 */
#include "platform/HeadlessEngine.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>

#include <filesystem>

namespace {
HeadlessEngine* gEngine = nullptr;
}  // namespace

HeadlessEngine& HeadlessEngine::start(const std::string& logFile,
                                      const std::vector<std::string>& mediaFolders) {
    if (!gEngine) gEngine = new HeadlessEngine(logFile, mediaFolders);
    return *gEngine;
}

HeadlessEngine* HeadlessEngine::get() {
    return gEngine;
}

std::vector<std::string> HeadlessEngine::mediaFolders(const std::string& mediaDir) {
    std::vector<std::string> folders;
    // The empty entry puts mediaDir itself first: "/m" gives "/m", "/m/meshes" and so on, eight
    // folders in all.
    for (const char* sub :
         {"", "/meshes", "/materials", "/textures", "/sounds", "/music", "/gui", "/fonts"})
        folders.push_back(mediaDir + sub);
    return folders;
}

HeadlessEngine::HeadlessEngine(const std::string& logFile,
                               const std::vector<std::string>& mediaFolders) {
    std::filesystem::create_directories(std::filesystem::path(logFile).parent_path());
    auto* logManager = new Ogre::LogManager();
    logManager->createLog(logFile, true, false, false);
    // Empty plug-in, config and log names, so no plug-ins or config file are read, and the log
    // manager made above is the one in use.
    mRoot = new Ogre::Root("", "", "");
    // Made with new and not kept: each registers itself as its singleton, and the destructor finds
    // it again through getSingletonPtr.
    new Ogre::DefaultHardwareBufferManager();
    // Material scripts name their textures while parsing; without a render
    // system a texture manager that loads nothing stands in.
    new Ogre::DefaultTextureManager();
    Ogre::MaterialManager::getSingleton().initialise();

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const std::string& folder : mediaFolders) {
        if (std::filesystem::is_directory(folder))
            groups.addResourceLocation(folder, "FileSystem", "General");
    }
    // Parses the scripts, materials among them, in every location added above, so it must come
    // after the loop.
    groups.initialiseAllResourceGroups();
}

HeadlessEngine::~HeadlessEngine() {
    // The texture manager unregisters itself from the resource groups, which
    // the root owns.
    delete Ogre::TextureManager::getSingletonPtr();
    delete mRoot;
    delete Ogre::HardwareBufferManager::getSingletonPtr();
    delete Ogre::LogManager::getSingletonPtr();
    // Cleared so that get() reports null after teardown and start can build a new engine.
    if (gEngine == this) gEngine = nullptr;
}

Ogre::SceneManager* HeadlessEngine::createSceneManager() {
    // The counter only grows, so every scene gets its own name (HeadlessScene1, then
    // HeadlessScene2), even after the first is destroyed.
    return mRoot->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                     "HeadlessScene" + std::to_string(++mSceneCounter));
}

void HeadlessEngine::destroySceneManager(Ogre::SceneManager* sceneManager) {
    if (sceneManager) mRoot->destroySceneManager(sceneManager);
}

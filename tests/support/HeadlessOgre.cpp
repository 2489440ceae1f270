/*
 * Keeps the process's one headless engine, started on first use with the build's media folders and
 * a log file named by process id, and hands out its root and scene managers.
 */
#include "support/HeadlessOgre.h"

#include <unistd.h>

#include "BuildPaths.h"
#include "platform/HeadlessEngine.h"

namespace bwtest {

HeadlessOgre& HeadlessOgre::instance() {
    // Never deleted, so the engine lasts until the process ends.
    static HeadlessOgre* instance = new HeadlessOgre();
    return *instance;
}

std::string HeadlessOgre::mediaDir() {
    return BW_MEDIA_DIR;
}

HeadlessOgre::HeadlessOgre()
    : mEngine(&HeadlessEngine::start(
          std::string(BW_BINARY_DIR) + "/test-logs/headless-" + std::to_string(::getpid()) + ".log",
          HeadlessEngine::mediaFolders(mediaDir()))) {}

Ogre::Root& HeadlessOgre::root() {
    return mEngine->root();
}

Ogre::SceneManager* HeadlessOgre::createSceneManager() {
    return mEngine->createSceneManager();
}

void HeadlessOgre::destroySceneManager(Ogre::SceneManager* sceneManager) {
    mEngine->destroySceneManager(sceneManager);
}

}  // namespace bwtest

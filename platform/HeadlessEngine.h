// The engine without a display: a Root with no render system, software
// hardware buffers, a texture manager that loads nothing, and the game's
// media in the resource group "General". Scenes, meshes, ray queries and
// animations all work; nothing is drawn. The headless play of the level tool
// and the tests run on it.
#pragma once

#include <string>
#include <vector>

namespace Ogre {
class Root;
class SceneManager;
}  // namespace Ogre

class HeadlessEngine {
public:
    // The one engine of this process, made by the first call: its log goes
    // to logFile and its media come from the folders (missing ones are
    // skipped). Later calls return it as it is. It lives until the process
    // ends: plug-ins and the GUI may be gone by the time exit handlers run,
    // and shutting down then crashes.
    static HeadlessEngine& start(const std::string& logFile,
                                 const std::vector<std::string>& mediaFolders);
    // Null until started.
    static HeadlessEngine* get();

    // The game's media folders under the build's media folder.
    static std::vector<std::string> mediaFolders(const std::string& mediaDir);

    Ogre::Root& root() { return *mRoot; }
    // A fresh, empty scene manager; destroy it with destroySceneManager.
    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

    // Tears the engine down (for a process that wants to end cleanly).
    ~HeadlessEngine();

private:
    HeadlessEngine(const std::string& logFile, const std::vector<std::string>& mediaFolders);
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Ogre::Root* mRoot = nullptr;
    int mSceneCounter = 0;
};

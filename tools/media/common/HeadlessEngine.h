// The engine as the media generators need it: no window, no render system,
// software buffers, a quiet log, and optionally the PNG codec.
#pragma once

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <memory>
#include <string>

namespace bwmedia {

class HeadlessEngine {
public:
    // pluginDir: where Codec_STBI lives; empty when no images are written.
    explicit HeadlessEngine(const std::string& pluginDir = "") {
        // Failures reach the generators as exceptions; the log stays in memory.
        mLog = new Ogre::LogManager();
        mLog->createLog("generator.log", true, false, true);
        mRoot = new Ogre::Root("", "", "");
        if (!pluginDir.empty()) mRoot->loadPlugin(pluginDir + "/Codec_STBI");
        mBuffers = new Ogre::DefaultHardwareBufferManager();
    }
    ~HeadlessEngine() {
        delete mRoot;
        delete mBuffers;
        delete mLog;
    }
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

private:
    Ogre::LogManager* mLog = nullptr;
    Ogre::Root* mRoot = nullptr;
    Ogre::DefaultHardwareBufferManager* mBuffers = nullptr;
};

}  // namespace bwmedia

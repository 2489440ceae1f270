/*
 * Starts Ogre for the gallery tools: a log manager writing to logFile, a root with no plug-in,
 * config or log file of its own, the OpenGL render system and the STBI codec loaded from
 * pluginDir, windowed and without vertical sync, initialised without creating a window.
 */
#include "tools/gallery/GalleryRenderer.h"

#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <stdexcept>

GalleryRenderer startGalleryRenderer(const std::string& pluginDir, const std::string& logFile) {
    GalleryRenderer engine;
    engine.log = new Ogre::LogManager();
    engine.log->createLog(logFile, true, false, false);
    engine.root = new Ogre::Root("", "", "");
    engine.root->loadPlugin(pluginDir + "/RenderSystem_GL");
    engine.root->loadPlugin(pluginDir + "/Codec_STBI");
    Ogre::RenderSystem* rs = engine.root->getRenderSystemByName("OpenGL Rendering Subsystem");
    // The caller never receives these objects on failure, so both are deleted here before
    // throwing.
    if (!rs) {
        delete engine.root;
        delete engine.log;
        throw std::runtime_error("the OpenGL render system is missing");
    }
    rs->setConfigOption("Full Screen", "No");
    rs->setConfigOption("VSync", "No");
    engine.root->setRenderSystem(rs);
    engine.root->initialise(false);
    return engine;
}

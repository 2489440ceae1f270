// The engine as the gallery's pictures need it: a log to a file, the OpenGL
// render system and the image codec loaded from the plug-in folder, not full
// screen, no vertical sync. Both the mesh sheet and the level overviews start
// it this way; the caller owns (and deletes, root first) what it returns.
#pragma once

#include <string>

namespace Ogre {
class LogManager;
class Root;
}  // namespace Ogre

struct GalleryRenderer {
    Ogre::LogManager* log = nullptr;
    Ogre::Root* root = nullptr;
};

// Throws std::runtime_error when the OpenGL render system is missing.
GalleryRenderer startGalleryRenderer(const std::string& pluginDir, const std::string& logFile);

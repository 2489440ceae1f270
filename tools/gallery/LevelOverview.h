// Pictures of whole levels: each level file is read and built into a scene
// with the game's own code (Level::load, the elements' setBuilt, and their
// updates with no time passing, so that beams are cast and camera-following
// background layers fill the view), seen from the side by a camera far enough
// back to take in every element, rendered off screen with the game's renderer
// and written as one PNG with the level's name on it.
#pragma once

#include <OgreRoot.h>

#include <string>

namespace bwgallery {

// What one overview became: the picture's size and how much of it the
// level's elements cover (the rest is background).
struct OverviewResult {
    int width = 0, height = 0;
    double coveredFraction = 0;
};

class LevelOverview {
public:
    // Pictures are `width` pixels wide and as high as the level's shape asks,
    // between minHeight and maxHeight.
    LevelOverview(const std::string& mediaDir, const std::string& pluginDir,
                  const std::string& ogreMediaDir, const std::string& logFile, int width = 1600,
                  int minHeight = 400, int maxHeight = 1000);
    ~LevelOverview();
    LevelOverview(const LevelOverview&) = delete;
    LevelOverview& operator=(const LevelOverview&) = delete;

    // Renders the level file into `picture`, captioned `caption`. Throws
    // std::runtime_error naming the level file when it cannot be read or
    // built, has no element to show, or its elements draw nothing; no picture
    // is written then.
    OverviewResult render(const std::string& levelFile, const std::string& caption,
                          const std::string& picture);

private:
    Ogre::LogManager* mLog = nullptr;
    Ogre::Root* mRoot = nullptr;
    int mWidth, mMinHeight, mMaxHeight;
    int mCount = 0;
};

}  // namespace bwgallery

// The engine without a display: a Root with no render system, software
// hardware buffers, and our media in the resource groups. Gameplay, model and
// media tests build scenes with it and never open a window.
#pragma once

#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include <string>

namespace bwtest {

class HeadlessOgre {
public:
    // The one engine of this test process, made on first use.
    static HeadlessOgre& instance();

    Ogre::Root& root() { return *mRoot; }

    // A fresh, empty scene manager; destroy it with destroySceneManager.
    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

    // Where the build put the generated media.
    static std::string mediaDir();

    ~HeadlessOgre();

private:
    HeadlessOgre();
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

    Ogre::Root* mRoot = nullptr;
    int mSceneCounter = 0;
};

// A scene manager per test, torn down after it.
class HeadlessSceneTest : public ::testing::Test {
protected:
    void SetUp() override { sceneManager = HeadlessOgre::instance().createSceneManager(); }
    void TearDown() override { HeadlessOgre::instance().destroySceneManager(sceneManager); }

    Ogre::SceneManager* sceneManager = nullptr;
};

}  // namespace bwtest

// The game's headless engine (platform/HeadlessEngine.h) with the build's
// media, its log in build/test-logs. Gameplay, model and media tests build
// scenes with it and never open a window.
#pragma once

#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include <string>

class HeadlessEngine;

namespace bwtest {

class HeadlessOgre {
public:
    // The one engine of this test process, made on first use.
    static HeadlessOgre& instance();

    Ogre::Root& root();

    // A fresh, empty scene manager; destroy it with destroySceneManager.
    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

    // Where the build put the generated media.
    static std::string mediaDir();

private:
    HeadlessOgre();
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

    HeadlessEngine* mEngine;
};

// A scene manager per test, torn down after it.
class HeadlessSceneTest : public ::testing::Test {
protected:
    void SetUp() override { sceneManager = HeadlessOgre::instance().createSceneManager(); }
    void TearDown() override { HeadlessOgre::instance().destroySceneManager(sceneManager); }

    Ogre::SceneManager* sceneManager = nullptr;
};

}  // namespace bwtest

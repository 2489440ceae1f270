// What the player hears during a level: the listener sits on the in-game
// state's camera node and is moved once per frame, by the frame loop.
#include <AL/al.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>

#include <memory>

#include "InGameTestSupport.h"
#include "app/SoundManager.h"
#include "app/StateDelegatorListener.h"
#include "gameplay/InGame.h"

namespace {

class InGameSound : public bwtest::InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        manager = std::make_unique<SoundManager>();
        manager->Initialize(SoundOutput::Loopback);
        context.soundManager = manager.get();
    }
    void TearDown() override {
        std::vector<OgreListener*> left;
        if (delegator) left = delegator->getStateStack();
        delegator.reset();
        for (auto it = left.rbegin(); it != left.rend(); ++it) delete *it;
        InGameTest::TearDown();
        manager.reset();
    }

    // The game as the new-game screen starts it, under the frame loop.
    InGame& play(const std::string& levelFilename) {
        InGame* inGame = nullptr;
        delegator = std::make_unique<StateDelegatorListener>(
            nullptr, nullptr, nullptr, context.camera, context.sceneManager, context.guiSystem,
            manager.get(), context.gameOptions, [&](StateContext& c) {
                inGame = new InGame(c, Game(levelFilename, "Tess"));
                return inGame;
            });
        return *inGame;
    }

    void loopFrame() {
        Ogre::FrameEvent evt;
        evt.timeSinceLastEvent = evt.timeSinceLastFrame = dt;
        delegator->frameStarted(evt);
        delegator->frameEnded(evt);
    }

    static Ogre::Vector3 listener(ALenum what) {
        Ogre::Vector3 v;
        alGetListener3f(what, &v.x, &v.y, &v.z);
        return v;
    }

    const float dt = 1.0f / 60;
    std::unique_ptr<SoundManager> manager;
    std::unique_ptr<StateDelegatorListener> delegator;
};

}  // namespace

TEST_F(InGameSound, TheListenerFollowsTheCameraNodeOnceAFrame) {
    saveLevel(*makeFlatLevel("Heard.level"));
    InGame& inGame = play("Heard.level");
    for (int i = 0; i < 30; ++i) loopFrame();
    delegator->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RIGHT, 0));

    Ogre::SceneNode* camera = inGame.getCameraNode();
    const float startX = camera->_getDerivedPosition().x;
    Ogre::Vector3 before = camera->_getDerivedPosition();
    for (int i = 0; i < 60; ++i) {
        const Ogre::Vector3 previous = before;
        before = camera->_getDerivedPosition();
        loopFrame();
        // Heard where the camera was when the frame began, moving as far as
        // the camera did in the frame before.
        ASSERT_NEAR(before.x, listener(AL_POSITION).x, 1e-3) << "frame " << i;
        ASSERT_NEAR(before.y, listener(AL_POSITION).y, 1e-3) << "frame " << i;
        ASSERT_NEAR((before.x - previous.x) / dt, listener(AL_VELOCITY).x, 0.05f) << "frame " << i;
    }
    EXPECT_GT(camera->_getDerivedPosition().x - startX, 5) << "the camera did not follow a run";
    EXPECT_GT(listener(AL_VELOCITY).x, 5);
}

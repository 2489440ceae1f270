// Sound keeps going whatever screen is up: the state delegator updates the
// sound manager once per frame, with the listener at the camera. On a sound
// card a stream that is not refilled stops after its queued buffers (about
// 0.74 s); the loopback device plays the same way, so the tests hear it.
#include <AL/al.h>
#include <OgreCamera.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/MenuScreen.h"
#include "app/SoundManager.h"
#include "app/StateDelegatorListener.h"
#include "sound/SoundSystem.h"
#include "support/HeadlessOgre.h"

namespace {

const int kRate = 44100;
const float kFrameTime = 1.0f / 60;

// A tone of that length in a folder of resource group "General".
std::string writeTone(const std::string& name, double seconds) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bw-app-sounds";
    std::filesystem::create_directories(folder);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceLocationExists(folder.string(), "General"))
        groups.addResourceLocation(folder.string(), "FileSystem", "General");
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = kRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open((folder / name).c_str(), SFM_WRITE, &info);
    EXPECT_NE(nullptr, file);
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / kRate));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return name;
}

// Stands in for the in-game state at the end of a level: in its first frame
// it starts the effect and opens a menu screen above itself, which from then
// on runs alone. Every frame it is current it moves its camera node one unit
// to the right, as the in-game state's camera follows a running player.
class LevelStandIn : public OgreListener {
public:
    LevelStandIn(StateContext& context, int sound, bool opensScreen)
        : context(context), sound(sound), opensScreen(opensScreen) {}
    bool frameStarted(const Ogre::FrameEvent&) override {
        ++framesStarted;
        if (framesStarted == 1 && sound != 0) {
            context.soundManager->PlaySound(sound, nullptr, &channel);
            if (opensScreen) context.stateStack->push_back(new MenuScreen(context));
        }
        return true;
    }
    bool frameEnded(const Ogre::FrameEvent&) override {
        if (Ogre::SceneNode* node = context.camera->getParentSceneNode())
            node->translate(Ogre::Vector3::UNIT_X);
        return true;
    }
    StateContext& context;
    int sound;
    bool opensScreen;
    int channel = -1;
    int framesStarted = 0;
};

class SoundEveryFrame : public bwtest::HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        manager = std::make_unique<SoundManager>();
        manager->Initialize(SoundOutput::Loopback);
        camera = sceneManager->createCamera("Camera");
    }
    void TearDown() override {
        std::vector<OgreListener*> left;
        if (delegator) left = delegator->getStateStack();
        delegator.reset();
        for (auto it = left.rbegin(); it != left.rend(); ++it) delete *it;
        manager.reset();
        HeadlessSceneTest::TearDown();
    }

    LevelStandIn& start(int sound, bool opensScreen) {
        LevelStandIn* level = nullptr;
        delegator = std::make_unique<StateDelegatorListener>(
            nullptr, nullptr, nullptr, camera, sceneManager, nullptr, manager.get(), GameOptions(),
            [&](StateContext& context) {
                level = new LevelStandIn(context, sound, opensScreen);
                return level;
            });
        return *level;
    }

    // Frames of 1/60 s: the sound card plays its share, then the frame runs.
    // Returns the mix of the last frame.
    std::vector<float> frames(int count) {
        std::vector<float> mix(2 * 735);
        Ogre::FrameEvent evt;
        evt.timeSinceLastEvent = evt.timeSinceLastFrame = kFrameTime;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(SoundResult::Ok, manager->getSoundSystem()->renderSamples(mix.data(), 735));
            delegator->frameStarted(evt);
            delegator->frameEnded(evt);
        }
        return mix;
    }

    SoundChannel* channel(int index) {
        SoundChannel* result = nullptr;
        manager->getSoundSystem()->getChannel(index, &result);
        return result;
    }

    static Ogre::Vector3 listener(ALenum what) {
        Ogre::Vector3 v;
        alGetListener3f(what, &v.x, &v.y, &v.z);
        return v;
    }

    std::unique_ptr<SoundManager> manager;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<StateDelegatorListener> delegator;
};

}  // namespace

TEST_F(SoundEveryFrame, AStreamedEffectPlaysOnUnderAMenuScreen) {
    const int sound = manager->CreateSound(writeTone("long_effect.wav", 3.0), SOUND_TYPE_STREAM);
    ASSERT_NE(0, sound);
    LevelStandIn& level = start(sound, true);
    frames(1);
    ASSERT_GE(level.channel, 0);
    ASSERT_EQ(2u, delegator->getStateStack().size());

    const std::vector<float> lastFrame = frames(120);
    EXPECT_EQ(1, level.framesStarted) << "the menu screen was not the only state running";
    SoundChannel* playing = channel(level.channel);
    ASSERT_NE(nullptr, playing);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_GT(playing->getPositionFrames(), 2 * kRate * 95 / 100);
    double sum = 0;
    for (float s : lastFrame) sum += double(s) * s;
    EXPECT_GT(std::sqrt(sum / lastFrame.size()), 0.05) << "the effect fell silent";
}

TEST_F(SoundEveryFrame, TheListenerFollowsTheCameraNodeOnceAFrameAndStaysWithoutOne) {
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    start(0, false);
    frames(10);
    // Updated at the start of each frame: where the node was before this
    // frame's move, at one unit per frame. A second update in the same frame
    // would read a standing listener.
    EXPECT_NEAR(9, listener(AL_POSITION).x, 1e-4);
    EXPECT_NEAR(60, listener(AL_VELOCITY).x, 1e-2);

    node->detachObject(camera);
    frames(5);
    EXPECT_NEAR(9, listener(AL_POSITION).x, 1e-4);
}

// The sound manager's bookkeeping: slots, lookups, log lines, the channel
// variable rules that keep level music running without restarting it.
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include "SoundTestSupport.h"
#include "sound/SoundSystem.h"

using namespace soundtest;

namespace {

class SoundManagerSlots : public SoundManagerTest {};

// Index 0 means "no sound", so slots are handed out starting from 1.
TEST_F(SoundManagerSlots, FirstSoundGetsIndexOneAndSameNameAndTypeIsReused) {
    const std::string jump = writeTone("jump", 0.1);
    EXPECT_EQ(1, manager->CreateSound(jump, SOUND_TYPE_STREAM));
    // The same name and type return the existing slot instead of taking a new one.
    EXPECT_EQ(1, manager->CreateSound(jump, SOUND_TYPE_STREAM));
    EXPECT_EQ(1, manager->FindSound(jump, SOUND_TYPE_STREAM));
    // Another type is another slot.
    EXPECT_EQ(2, manager->CreateSound(jump, SOUND_TYPE_3D));
    // FindSound only looks things up: an unused type or an unknown name gives 0 and takes no slot.
    EXPECT_EQ(0, manager->FindSound(jump, SOUND_TYPE_STREAM_LOOP));
    EXPECT_EQ(0, manager->FindSound("bwtest_never_registered.wav", SOUND_TYPE_STREAM));
    // Slots are allocated in advance: 100 exist before any growth.
    EXPECT_EQ(100, manager->getSoundInstanceCount());
}

TEST_F(SoundManagerSlots, HundredthDistinctSoundGrowsSlotsTo120AndLogsIt) {
    std::vector<std::string> names;
    // 101 distinct names are needed because a repeated name and type would reuse its slot; ten
    // frames at 8000 Hz keep the files tiny.
    for (int i = 0; i < 101; ++i) names.push_back(writeFrames("many", 10, 1, FileKind::Wav, 8000));
    const std::string growth =
        "SoundManager::IncrementNextSoundInstanceIndex increasing size of soundInstanceVector to ";
    for (int i = 0; i < 99; ++i) {
        ASSERT_EQ(i + 1, manager->CreateSound(names[i], SOUND_TYPE_STREAM));
    }
    // Indices 1 to 99 fit in the first 100 slots without growing them.
    EXPECT_EQ(100, manager->getSoundInstanceCount());
    EXPECT_EQ(0, log->count(growth));

    // Handing out index 100 grows the slot count from 100 to 120 and logs the new size once.
    EXPECT_EQ(100, manager->CreateSound(names[99], SOUND_TYPE_STREAM));
    EXPECT_EQ(120, manager->getSoundInstanceCount());
    EXPECT_EQ(1, log->count(growth + "120"));
    // Index 101 fits inside the 120 slots, so the growth message count stays at one; count matches
    // lines that contain the prefix, whatever size follows.
    EXPECT_EQ(101, manager->CreateSound(names[100], SOUND_TYPE_STREAM));
    EXPECT_EQ(1, log->count(growth));

    // The slots taken over keep their sounds.
    EXPECT_EQ(1, manager->FindSound(names[0], SOUND_TYPE_STREAM));
    int c = -1;
    // Slot 1, filled before the growth, still plays after the slots were enlarged.
    manager->PlaySound(1, nullptr, &c);
    EXPECT_NE(-1, c);
    EXPECT_TRUE(channel(c)->isPlaying());
}

TEST_F(SoundManagerSlots, UnknownNameIsLoggedEveryCallAndGivesZero) {
    EXPECT_EQ(0, manager->CreateSound("bwtest_missing.wav", SOUND_TYPE_STREAM));
    // Every failed lookup logs again; nothing marks the name as already reported.
    EXPECT_EQ(0, manager->CreateSound("bwtest_missing.wav", SOUND_TYPE_STREAM));
    EXPECT_EQ(2, log->count("SoundManager::CreateSound could not find sound 'bwtest_missing.wav'"));
    // The lookup is case-sensitive, and nothing was taken.
    const std::string name = writeTone("CaseName", 0.05);
    std::string upper = name;
    // The uppercased name differs from the file on disk only in case.
    for (char& ch : upper) ch = (char)std::toupper((unsigned char)ch);
    EXPECT_EQ(0, manager->CreateSound(upper, SOUND_TYPE_STREAM));
    // Getting index 1 here shows that none of the failed calls above took a slot.
    EXPECT_EQ(1, manager->CreateSound(name, SOUND_TYPE_STREAM));
}

TEST_F(SoundManagerSlots, PlayingIndexZeroDoesNothing) {
    int c = -1;
    // Index 0 is a no-op: the caller's variable keeps its -1 and no channel starts.
    manager->PlaySound(0, nodeAt(Ogre::Vector3::ZERO), &c);
    EXPECT_EQ(-1, c);
    manager->PlaySound(0, nullptr, nullptr);
    EXPECT_EQ(0, manager->getSoundSystem()->getChannelsPlaying());
}

TEST_F(SoundManagerSlots, InvalidTypeIsLoggedAndItsSlotStaysTaken) {
    const std::string name = writeTone("badtype", 0.05);
    // Type 7 is outside the known sound types, so loading is refused and logged.
    EXPECT_EQ(0, manager->CreateSound(name, 7));
    EXPECT_EQ(1, log->count("SoundManager::CreateSound could not load sound '" + name +
                            "' (invalid soundType)"));
    // The slot for that name and type was still taken, so FindSound finds it at 1.
    EXPECT_EQ(1, manager->FindSound(name, 7));
    // Asking again must not hand out the empty slot as a playable sound.
    EXPECT_EQ(0, manager->CreateSound(name, 7));
    // A valid type is a different key, so it takes the next slot, 2.
    EXPECT_EQ(2, manager->CreateSound(name, SOUND_TYPE_STREAM));
}

TEST_F(SoundManagerSlots, FileThatIsNotSoundIsLoggedWithTheErrorText) {
    const std::string name = writeBytes("bwtest_not_a_sound.wav", "RIFF this is no wave at all");
    EXPECT_EQ(0, manager->CreateSound(name, SOUND_TYPE_STREAM));
    // The expected line has two spaces before "FMOD Error:" and ends with the text for FileBad.
    EXPECT_EQ(1, log->count("SoundManager::CreateSound could not load sound '" + name +
                            "'  FMOD Error:" + soundErrorString(SoundResult::FileBad)));
    // The STREAM slot already exists, so this call logs nothing new and again returns 0.
    EXPECT_EQ(0, manager->CreateSound(name, SOUND_TYPE_STREAM));
    // The 3D type takes slot 2 and fails to load as well.
    EXPECT_EQ(0, manager->CreateSound(name, SOUND_TYPE_3D));
    // The failed slots stay taken; the next good sound comes after them.
    EXPECT_EQ(3, manager->CreateSound(writeTone("after_bad", 0.05), SOUND_TYPE_STREAM));
}

TEST_F(SoundManagerSlots, InitializeLogsAndSetsUpTheSystem) {
    // The fixture made one manager; a second one after it logs again.
    EXPECT_EQ(1, log->count("SoundManager Initialized"));
    // The fixture's manager is deleted before the new one is made, so only one manager exists when
    // the replacement becomes the singleton.
    delete manager;
    manager = nullptr;
    manager = new SoundManager();
    manager->Initialize(SoundOutput::Loopback);
    EXPECT_EQ(2, log->count("SoundManager Initialized"));
    EXPECT_EQ(MAX_SOUND_CHANNELS, manager->getSoundSystem()->getNumChannels());
    // 0.5 matches the roll-off used in the distance test above.
    EXPECT_FLOAT_EQ(0.5f, manager->getSoundSystem()->rolloffScale());
    EXPECT_EQ(manager, SoundManager::getSingletonPtr());
    EXPECT_EQ(manager, &SoundManager::getSingleton());
}

TEST_F(SoundManagerSlots, DefaultOutputWorksWithOrWithoutASoundCard) {
    delete manager;
    manager = nullptr;
    manager = new SoundManager();
    manager->Initialize();
    const std::string fallback = "SoundManager::Initialize could not open a sound output device";
    // Without a usable device the system falls back to silent output and logs once; with one, the
    // fallback message never appears.
    if (manager->getSoundSystem()->fellBackToSilent()) {
        EXPECT_TRUE(manager->isSilent());
        EXPECT_EQ(1, log->count(fallback));
    } else {
        EXPECT_EQ(0, log->count(fallback));
    }
    // Everything works as usual either way.
    int c = -1;
    const int index = manager->CreateSound(writeTone("default_out", 2.0), SOUND_TYPE_STREAM);
    ASSERT_EQ(1, index);
    manager->PlaySound(index, nodeAt(Ogre::Vector3(1, 0, 0)), &c);
    ASSERT_NE(-1, c);
    // One Update has to succeed on either kind of output before the channel is checked.
    manager->Update(listener, kFrameTime);
    EXPECT_TRUE(channel(c)->isPlaying());
    manager->StopSound(&c);
    EXPECT_EQ(-1, c);
    // The count is two: the fixture's manager and this one.
    EXPECT_EQ(2, log->count("SoundManager Initialized"));
}

class SoundManagerChannels : public SoundManagerTest {};

TEST_F(SoundManagerChannels, SameNodeEveryFrameStartsOnceThenRestartsWhenEnded) {
    const int index = manager->CreateSound(writeTone("music_like", 0.25), SOUND_TYPE_STREAM);
    ASSERT_EQ(1, index);
    Ogre::SceneNode* node = nodeAt(Ogre::Vector3(2, 0, 0));
    int c = -1;
    manager->PlaySound(index, node, &c);
    // The first channel handed out is 0, so 0 is a valid channel and not a "none" value.
    ASSERT_EQ(0, c);
    for (int frame = 0; frame < 6; ++frame) {
        runFrames(1);
        // Passing the same node and the variable that already holds a playing channel leaves that
        // channel alone; this is what keeps level music from restarting every frame.
        manager->PlaySound(index, node, &c);
        EXPECT_EQ(0, c);
    }
    // Six frames in: still the first start.
    EXPECT_GT(channel(c)->getPositionFrames(), 5 * kRate / 60);
    EXPECT_EQ(1, manager->getSoundSystem()->getChannelsPlaying());

    // Let it end (0.25 s), calling every frame as the game does: it starts again.
    bool ended = false;
    // At most 30 frames, about half a second, is plenty for a 0.25 s sound to end.
    for (int frame = 0; frame < 30 && !ended; ++frame) {
        runFrames(1);
        ended = !channel(c)->isPlaying();
    }
    ASSERT_TRUE(ended);
    // Once the channel has ended, the same call starts the sound again on the same channel number.
    manager->PlaySound(index, node, &c);
    EXPECT_EQ(0, c);
    EXPECT_TRUE(channel(c)->isPlaying());
    // A position under one sixtieth of a second shows the sound started from the beginning.
    EXPECT_LT(channel(c)->getPositionFrames(), kRate / 60);
    std::vector<float> out = runFrames(2);
    EXPECT_GT(rms(out, 0), 0.05);
}

TEST_F(SoundManagerChannels, ChannelVariableWithoutNodeRestartsEveryCall) {
    const int index = manager->CreateSound(writeTone("no_node", 1.0), SOUND_TYPE_STREAM);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    ASSERT_NE(-1, c);
    for (int frame = 0; frame < 4; ++frame) {
        runFrames(1);
        // Before each call the channel has advanced past half a frame's worth of samples.
        EXPECT_GT(channel(c)->getPositionFrames(), kRate / 120);
        manager->PlaySound(index, nullptr, &c);
        // Without a node there is nothing to compare, so each call restarts the sound from the
        // start.
        EXPECT_LT(channel(c)->getPositionFrames(), 64);
    }
}

TEST_F(SoundManagerChannels, AnotherNodeStartsTheSoundAgain) {
    const int index = manager->CreateSound(writeTone("two_nodes", 1.0), SOUND_TYPE_3D);
    int c = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(1, 0, 0)), &c);
    const int first = c;
    runFrames(1);
    // A different node counts as a new start: a second channel is taken and the first keeps
    // playing.
    manager->PlaySound(index, nodeAt(Ogre::Vector3(-1, 0, 0)), &c);
    EXPECT_NE(first, c);
    EXPECT_EQ(2, manager->getSoundSystem()->getChannelsPlaying());
}

TEST_F(SoundManagerChannels, StopSoundWithMinusOneDoesNothing) {
    const int index = manager->CreateSound(writeTone("keep", 1.0), SOUND_TYPE_STREAM);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    int none = -1;
    // -1 means "no channel", so this call must not touch any playing channel.
    manager->StopSound(&none);
    EXPECT_EQ(-1, none);
    EXPECT_TRUE(channel(c)->isPlaying());
}

TEST_F(SoundManagerChannels, ChannelZeroCanBeStopped) {
    const int index = manager->CreateSound(writeTone("zero", 1.0), SOUND_TYPE_STREAM_LOOP);
    int c = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3::ZERO), &c);
    // This asserts that the channel is 0, so the test covers channel 0 being treated as a real
    // channel.
    ASSERT_EQ(0, c);
    runFrames(2);
    manager->StopSound(&c);
    EXPECT_EQ(-1, c);
    EXPECT_FALSE(channel(0)->isPlaying());
    EXPECT_LT(rms(runFrames(2), 0, 256), 1e-4);
}

#ifdef NDEBUG
// Release builds carry no assertions: garbage in a caller's variable or an
// index that was never handed out must not corrupt memory.
TEST_F(SoundManagerChannels, OutOfRangeIndicesAreHarmlessInReleaseBuilds) {
    const int index = manager->CreateSound(writeTone("range", 1.0), SOUND_TYPE_STREAM);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    // Values at or above the channel count, and negative ones, are all reset to -1 without
    // touching real channels.
    for (int garbage : {200, 12345, -7}) {
        int stray = garbage;
        manager->StopSound(&stray);
        EXPECT_EQ(-1, stray);
    }
    int other = 3;
    // Sound indices that were never handed out, too large or negative, also leave the variable at
    // -1.
    manager->PlaySound(100000, nullptr, &other);
    EXPECT_EQ(-1, other);
    manager->PlaySound(-4, nullptr, &other);
    EXPECT_EQ(-1, other);
    EXPECT_TRUE(channel(c)->isPlaying());
}
#endif

TEST_F(SoundManagerChannels, FailedPlayGivesMinusOne) {
    // A slot whose sound never loaded: the play fails, is logged, and the
    // caller's variable says so.
    const std::string name = writeBytes("bwtest_broken.wav", "not a sound");
    EXPECT_EQ(0, manager->CreateSound(name, SOUND_TYPE_STREAM));
    // Presetting 5 shows that a failed play overwrites the variable instead of leaving it
    // unchanged.
    int c = 5;
    manager->PlaySound(1, nullptr, &c);
    EXPECT_EQ(-1, c);
    // The logged line has two spaces before "FMOD Error:".
    EXPECT_EQ(1, log->count("SoundManager::PlaySound could not play sound  FMOD Error:"));
}

TEST_F(SoundManagerChannels, NodeDestroyedWhileItsSoundPlaysIsLetGo) {
    struct Recorder : Ogre::Node::Listener {
        int destroyed = 0;
        void nodeDestroyed(const Ogre::Node*) override { ++destroyed; }
    } recorder;
    const int index = manager->CreateSound(writeTone("enemy_death", 1.0), SOUND_TYPE_3D);
    Ogre::SceneNode* node = nodeAt(Ogre::Vector3(3, 0, 0));
    // The recorder is set before PlaySound, which replaces the node's listener with its own.
    node->setListener(&recorder);
    int c = -1;
    manager->PlaySound(index, node, &c);
    runFrames(2);
    sceneManager->destroySceneNode(node);
    // The recorder still hears about the destruction, so the manager's listener passes the event
    // on to the listener it replaced.
    EXPECT_EQ(1, recorder.destroyed);
    // The game goes on: updates must not touch the node, the sound plays out.
    runFrames(3);
    // The channel outlives its node and keeps playing.
    EXPECT_TRUE(channel(c)->isPlaying());
    manager->StopSound(&c);
}

TEST_F(SoundManagerChannels, NodeListenerIsGivenBackWhenTheChannelIsCleared) {
    struct Recorder : Ogre::Node::Listener {
    } recorder;
    const int index = manager->CreateSound(writeTone("lever", 1.0), SOUND_TYPE_3D);
    Ogre::SceneNode* node = nodeAt(Ogre::Vector3(3, 0, 0));
    node->setListener(&recorder);
    int c = -1;
    manager->PlaySound(index, node, &c);
    // While the channel is tracked, the node's listener is the manager's, not the recorder.
    EXPECT_NE(&recorder, node->getListener());
    manager->StopSound(&c);
    // Clearing the channel puts the replaced listener back on the node.
    EXPECT_EQ(&recorder, node->getListener());
    node->setListener(nullptr);  // the recorder dies before the scene
}

TEST_F(SoundManagerChannels, TeardownLeavesNoListenerOnLiveNodes) {
    const int index = manager->CreateSound(writeTone("teardown", 1.0), SOUND_TYPE_3D);
    Ogre::SceneNode* node = nodeAt(Ogre::Vector3(3, 0, 0));
    int c = -1;
    manager->PlaySound(index, node, &c);
    // A playing 3D channel puts the manager's listener on its node.
    EXPECT_NE(nullptr, node->getListener());
    delete manager;
    manager = nullptr;
    // Deleting the manager removes its listener from nodes that are still alive, so no node is
    // left pointing at a deleted object.
    EXPECT_EQ(nullptr, node->getListener());
    // And a second manager can be made afterwards.
    manager = new SoundManager();
    manager->Initialize(SoundOutput::Loopback);
    EXPECT_EQ(1, manager->CreateSound(writeTone("teardown2", 0.1), SOUND_TYPE_STREAM));
}

}  // namespace

// Listening to the mix: the loopback device renders what a player would hear,
// faster than real time and the same every run.
#include <OgreSceneNode.h>

#include "SoundTestSupport.h"
#include "sound/SoundSystem.h"

using namespace soundtest;

namespace {

class SoundListening : public SoundManagerTest {};

const int kLeft = 0;
const int kRight = 1;

TEST_F(SoundListening, PlayedToneIsHeardAtItsPitchAndStopSoundSilencesIt) {
    const int index = manager->CreateSound(writeTone("tone", 1.0, 440.0), SOUND_TYPE_STREAM);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    // Half a second of a 440 Hz tone holds 220 periods, so about 440 sign changes are expected on
    // each side; the tolerance of 6 absorbs the partial periods at the ends.
    std::vector<float> heard = render(0.5);
    // Both sides must carry the unpositioned sound at a clear level.
    EXPECT_GT(rms(heard, kLeft), 0.1);
    EXPECT_GT(rms(heard, kRight), 0.1);
    // 440 Hz: two zero crossings per period.
    EXPECT_NEAR(440, zeroCrossings(heard, kLeft), 6);

    // StopSound takes the caller's variable by pointer and writes -1 into it, so the same variable
    // can be passed to PlaySound again.
    manager->StopSound(&c);
    EXPECT_EQ(-1, c);
    std::vector<float> after = render(0.1);
    // Measuring from frame 256 leaves out whatever the mixer still outputs just after the stop;
    // the rest of the block must be near silence.
    EXPECT_LT(rms(after, kLeft, 256), 1e-4);
    EXPECT_LT(rms(after, kRight, 256), 1e-4);
}

TEST_F(SoundListening, OggToneIsHeardToo) {
    // Two channels, written through the Vorbis encoder, check that Ogg decoding gives the same
    // pitch as WAV.
    const int index = manager->CreateSound(writeTone("ogg_tone", 1.0, 440.0, 2, FileKind::Ogg),
                                           SOUND_TYPE_STREAM);
    // Every test gets a fresh manager, so the first sound created takes index 1.
    ASSERT_EQ(1, index);
    int c = -1;
    manager->PlaySound(index, nullptr, &c);
    std::vector<float> heard = render(0.5);
    EXPECT_GT(rms(heard, kLeft), 0.1);
    EXPECT_NEAR(440, zeroCrossings(heard, kLeft), 6);
}

TEST_F(SoundListening, MonoSoundAtNodeToTheRightIsLouderOnTheRight) {
    const int index = manager->CreateSound(writeTone("right", 2.0), SOUND_TYPE_3D);
    Ogre::SceneNode* node = nodeAt(Ogre::Vector3(5, 0, 0));
    int c = -1;
    manager->PlaySound(index, node, &c);
    // runFrames renders each block before calling Update, so these ten frames hear the channel at
    // its node's position.
    std::vector<float> heard = runFrames(10);
    EXPECT_GT(rms(heard, kRight), 0.02);
    // Requiring twice the level on the right shows panning, not just a change in loudness.
    EXPECT_GT(rms(heard, kRight), 2.0 * rms(heard, kLeft));

    // The channel follows its node: moved to the left, the left side leads.
    node->setPosition(-5, 0, 0);
    // These two frames are thrown away: the first of them was rendered before Update saw the
    // node's new position.
    runFrames(2);
    heard = runFrames(10);
    EXPECT_GT(rms(heard, kLeft), 2.0 * rms(heard, kRight));
}

TEST_F(SoundListening, ListenerTurnedAroundHearsSidesSwapped) {
    const int index = manager->CreateSound(writeTone("turned", 2.0), SOUND_TYPE_3D);
    // Turning the listener node half a circle puts a source at +x on its left side.
    listener->yaw(Ogre::Degree(180));
    int c = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(5, 0, 0)), &c);
    std::vector<float> heard = runFrames(10);
    EXPECT_GT(rms(heard, kLeft), 2.0 * rms(heard, kRight));
}

TEST_F(SoundListening, DistantSoundIsQuieterByHalfRollOff) {
    // Inverse distance, clamped at 1, roll-off 0.5: gain 1 / (1 + 0.5 (d - 1)).
    const std::string name = writeTone("distance", 2.0);
    const int index = manager->CreateSound(name, SOUND_TYPE_3D);
    // At distance 1 the inverse-distance gain is 1; at distance 11 it is 1 / (1 + 0.5 × 10) = 1/6,
    // hence the expected ratio of 6.
    int near = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(0, 0, -1)), &near);
    // One discarded frame lets Update place the channel before the level is measured.
    runFrames(1);
    const double nearLevel = rms(runFrames(10), kLeft);
    // The near channel is stopped so the far measurement hears only the far sound.
    manager->StopSound(&near);

    int far = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(0, 0, -11)), &far);
    runFrames(1);
    const double farLevel = rms(runFrames(10), kLeft);
    // This guard keeps the ratio below from dividing by zero.
    ASSERT_GT(farLevel, 0.0);
    EXPECT_NEAR(6.0, nearLevel / farLevel, 0.3);
}

TEST_F(SoundListening, UnpositionedSoundIgnoresDistance) {
    // A looping stream is a 2D type: the node 500 units away must change neither its loudness nor
    // its balance.
    const int index = manager->CreateSound(writeTone("music2d", 2.0), SOUND_TYPE_STREAM_LOOP);
    int c = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(500, 0, 0)), &c);
    std::vector<float> heard = runFrames(10);
    EXPECT_GT(rms(heard, kLeft), 0.1);
    EXPECT_NEAR(rms(heard, kLeft), rms(heard, kRight), 0.01);
}

TEST_F(SoundListening, MusicTypeLoopsPastItsLength) {
    const int music = manager->CreateSound(writeTone("music", 0.5), SOUND_TYPE_STREAM_LOOP);
    const int effect = manager->CreateSound(writeTone("effect", 0.5), SOUND_TYPE_STREAM);
    int musicChannel = -1;
    int effectChannel = -1;
    manager->PlaySound(music, nullptr, &musicChannel);
    manager->PlaySound(effect, nullptr, &effectChannel);
    // The effect, also 0.5 s long, has ended by now; the loop has not.
    runFrames(90);  // 1.5 s: three times the music's length
    EXPECT_TRUE(channel(musicChannel)->isPlaying());
    EXPECT_FALSE(channel(effectChannel)->isPlaying());
    // Stopping the ended effect makes sure the tail below can only come from the music.
    manager->StopSound(&effectChannel);
    std::vector<float> tail = runFrames(6);
    EXPECT_GT(rms(tail, kLeft), 0.1);
}

TEST_F(SoundListening, PositionedLoopLoopsToo) {
    const int index = manager->CreateSound(writeTone("hum", 0.3), SOUND_TYPE_3D_LOOP);
    int c = -1;
    manager->PlaySound(index, nodeAt(Ogre::Vector3(0, 0, -1)), &c);
    // Sixty frames run well past the 0.3 s length, so the channel can only still be playing if it
    // looped.
    runFrames(60);
    EXPECT_TRUE(channel(c)->isPlaying());
    EXPECT_GT(rms(runFrames(6), kLeft), 0.05);
}

TEST_F(SoundListening, StopAllSoundsSilencesEverything) {
    const int a = manager->CreateSound(writeTone("all_a", 2.0, 300.0), SOUND_TYPE_3D);
    const int b = manager->CreateSound(writeTone("all_b", 2.0, 500.0), SOUND_TYPE_STREAM);
    const int m = manager->CreateSound(writeTone("all_m", 2.0, 200.0), SOUND_TYPE_STREAM_LOOP);
    int ca = -1, cb = -1, cm = -1;
    manager->PlaySound(a, nodeAt(Ogre::Vector3(1, 0, 0)), &ca);
    manager->PlaySound(b, nullptr, &cb);
    manager->PlaySound(m, nullptr, &cm);
    // A null channel variable still plays the sound; it is simply not tracked, but it counts among
    // the four playing channels.
    manager->PlaySound(a, nodeAt(Ogre::Vector3(-1, 0, 0)), nullptr);
    EXPECT_GT(rms(runFrames(5), kLeft), 0.1);
    EXPECT_EQ(4, manager->getSoundSystem()->getChannelsPlaying());

    manager->StopAllSounds();
    // StopAllSounds stops every channel at once, including the untracked one.
    EXPECT_EQ(0, manager->getSoundSystem()->getChannelsPlaying());
    std::vector<float> after = runFrames(5);
    EXPECT_LT(rms(after, kLeft, 256), 1e-4);
    EXPECT_LT(rms(after, kRight, 256), 1e-4);
    // The callers' variables are theirs: stopping them again is harmless.
    manager->StopSound(&ca);
    // ca still holds its old channel number after StopAllSounds, and stopping it now resets it to
    // -1 without any effect on other channels.
    EXPECT_EQ(-1, ca);
}

}  // namespace

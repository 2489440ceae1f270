// One numbered playback channel (an OpenAL source made up front). A channel
// plays one sound at a time; streams are fed to it in queued chunks by the
// system's update.
#pragma once

#include <AL/al.h>

#include <vector>

#include "sound/SoundResult.h"
#include "sound/SoundVector.h"

class Sound;
class SoundSystem;

class SoundChannel {
public:
    int getIndex() const { return mIndex; }
    Sound* getCurrentSound() const { return mSound; }

    SoundResult setPaused(bool paused);
    bool getPaused() const { return mPaused; }
    SoundResult setVolume(float volume);
    float getVolume() const { return mVolume; }
    // Left-handed position and velocity (see SoundVector); either may be null.
    // Needs3D for a channel that plays a 2D sound.
    SoundResult set3DAttributes(const SoundVector* position, const SoundVector* velocity);
    SoundResult setLooping(bool looping);
    bool getLooping() const { return mLooping; }

    // Playing means started and not yet ended or stopped: a paused channel
    // is playing.
    bool isPlaying() const;
    SoundResult stop();
    // Frames of the current sound played so far (wraps when looping).
    long long getPositionFrames() const;

private:
    friend class SoundSystem;
    static const int kStreamBuffers = 4;
    static const int kStreamChunkFrames = 8192;

    SoundChannel(SoundSystem& system, int index, ALuint source);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    SoundResult start(Sound* sound, bool paused, unsigned long long serial);
    // Refills and requeues the chunks a stream has played.
    void pump();
    // Decodes the next chunk of the stream into buffer; false at its end.
    bool fillChunk(ALuint buffer, int slot);
    void applySpatial();
    void detach();

    SoundSystem& mSystem;
    int mIndex;
    ALuint mSource;
    Sound* mSound = nullptr;
    bool mPaused = false;
    bool mLooping = false;
    float mVolume = 1.0f;
    unsigned long long mSerial = 0;  // when it was started, for stealing the oldest

    // Streaming state.
    ALuint mBuffers[kStreamBuffers] = {0, 0, 0, 0};
    int mBufferFrames[kStreamBuffers] = {0, 0, 0, 0};
    int mQueueHead = 0;  // slot of the oldest queued chunk
    int mQueued = 0;
    bool mStreamEnded = false;
    long long mFramesDone = 0;  // frames of chunks already played
    std::vector<short> mScratch;
};

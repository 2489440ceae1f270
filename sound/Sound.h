// One sound of the sound system: either decoded whole into one buffer, or a
// stream that is decoded chunk by chunk while it plays.
#pragma once

#include <AL/al.h>

#include <memory>

#include "sound/SoundDecoder.h"

class SoundChannel;

// Mode flags of createSound / createStream.
enum SoundMode : unsigned int {
    SOUND_MODE_DEFAULT = 0,  // plays once, not positioned
    SOUND_MODE_LOOP = 1,     // loops until stopped
    SOUND_MODE_3D = 2,       // positioned: stereo files are mixed down to mono
};

class Sound {
public:
    ~Sound();

    bool isStream() const { return mStream; }
    bool loops() const { return (mMode & SOUND_MODE_LOOP) != 0; }
    bool is3D() const { return (mMode & SOUND_MODE_3D) != 0; }
    unsigned int mode() const { return mMode; }
    int sampleRate() const { return mSampleRate; }
    // Channels as played (1 for 3D sounds).
    int channels() const { return mChannels; }
    long long lengthFrames() const { return mFrames; }

private:
    friend class SoundSystem;
    friend class SoundChannel;

    Sound(unsigned int mode, bool stream) : mMode(mode), mStream(stream) {}
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Decodes a whole file into mBuffer.
    SoundResult loadWhole(SoundDecoder& decoder);
    // Reads up to frameCount frames as played (mixed down when 3D); returns
    // the number of frames written.
    long long readFrames(short* out, long long frameCount);
    ALenum format() const { return mChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

    unsigned int mMode;
    bool mStream;
    ALuint mBuffer = 0;
    std::unique_ptr<SoundDecoder> mDecoder;  // streams keep their file open
    std::unique_ptr<short[]> mMixScratch;    // for mixing stereo streams down
    long long mMixScratchFrames = 0;
    int mSampleRate = 0;
    int mChannels = 0;
    long long mFrames = 0;
    SoundChannel* mStreamChannel = nullptr;  // a stream plays on one channel at a time
};

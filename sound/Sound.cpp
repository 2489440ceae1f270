/*
 * Holds one sound's decoded audio and OpenAL buffer. A whole sound is decoded in one pass into a
 * single buffer; a stream keeps its decoder and hands frames out through readFrames. Both paths
 * mix stereo down to mono by averaging when the file has two channels but the sound plays with
 * one.
 */
#include "sound/Sound.h"

#include <vector>

Sound::~Sound() {
    // A buffer name of 0 means no buffer was made, as for a stream or a failed load.
    if (mBuffer) alDeleteBuffers(1, &mBuffer);
}

long long Sound::readFrames(short* out, long long frameCount) {
    if (!mDecoder) return 0;
    if (mDecoder->channels() == mChannels) return mDecoder->read(out, frameCount);
    // Stereo file, positioned sound: average the two sides.
    if (mMixScratchFrames < frameCount) {
        mMixScratch.reset(new short[frameCount * 2]);
        mMixScratchFrames = frameCount;
    }
    const long long got = mDecoder->read(mMixScratch.get(), frameCount);
    for (long long i = 0; i < got; ++i) {
        // The sum is taken in int so that loud samples do not wrap: 30000 and 30000 average to
        // 30000. Only the case of two file channels and one played channel reaches here.
        out[i] = (short)(((int)mMixScratch[2 * i] + (int)mMixScratch[2 * i + 1]) / 2);
    }
    return got;
}

SoundResult Sound::loadWhole(SoundDecoder& decoder) {
    std::vector<short> samples;
    const long long chunk = 16384;
    std::vector<short> block(chunk * decoder.channels());
    long long total = 0;
    for (;;) {
        const long long got = decoder.read(block.data(), chunk);
        if (got <= 0) break;
        if (decoder.channels() == mChannels) {
            // got counts frames, so a stereo block adds got * 2 samples.
            samples.insert(samples.end(), block.begin(), block.begin() + got * mChannels);
        } else {
            for (long long i = 0; i < got; ++i) {
                samples.push_back((short)(((int)block[2 * i] + (int)block[2 * i + 1]) / 2));
            }
        }
        total += got;
    }
    mFrames = total;
    // Clears any earlier error so that the check below reports only alGenBuffers.
    alGetError();
    alGenBuffers(1, &mBuffer);
    if (alGetError() != AL_NO_ERROR) {
        mBuffer = 0;
        return SoundResult::Memory;
    }
    // An empty file still gets a (silent) buffer so that it plays and ends.
    const short silence[2] = {0, 0};
    const short* data = samples.empty() ? silence : samples.data();
    // An empty file gets a single frame of zeros: mChannels * 2 bytes.
    const ALsizei bytes = samples.empty() ? (ALsizei)(mChannels * sizeof(short))
                                          : (ALsizei)(samples.size() * sizeof(short));
    alBufferData(mBuffer, format(), data, bytes, mSampleRate);
    if (alGetError() != AL_NO_ERROR) return SoundResult::OpenAl;
    return SoundResult::Ok;
}

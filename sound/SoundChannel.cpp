/*
 * Drives one OpenAL source. start binds a whole sound's buffer, or claims a stream and queues up
 * to four decoded chunks. For streams, pump must then be called regularly: it returns played
 * chunks in queue order, refills them with fillChunk and restarts a starved source. detach undoes
 * all of this and is run before every start, at stop and at destruction. mFramesDone and
 * mBufferFrames keep the position count for streams.
 */
#include "sound/SoundChannel.h"

#include "sound/Sound.h"
#include "sound/SoundSystem.h"

SoundChannel::SoundChannel(SoundSystem& system, int index, ALuint source)
    : mSystem(system), mIndex(index), mSource(source) {}

SoundChannel::~SoundChannel() {
    detach();
    // The stream buffers are made together on the first stream start, so a nonzero mBuffers[0]
    // means all four exist.
    if (mBuffers[0]) alDeleteBuffers(kStreamBuffers, mBuffers);
}

// The source is stopped before its buffer is cleared. The sound's stream claim is dropped only if
// this channel holds it. mPaused is left as it is; stop clears it.
void SoundChannel::detach() {
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);  // unqueues everything
    if (mSound && mSound->mStreamChannel == this) mSound->mStreamChannel = nullptr;
    mSound = nullptr;
    mQueued = 0;
    mQueueHead = 0;
    mStreamEnded = false;
    mFramesDone = 0;
}

// A 3D sound is placed in world space, with rolloff scaled by the system. A 2D sound is pinned to
// the listener, with no rolloff or velocity. Both start at the origin until set3DAttributes moves
// them.
void SoundChannel::applySpatial() {
    if (mSound && mSound->is3D()) {
        alSourcei(mSource, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(mSource, AL_ROLLOFF_FACTOR, mSystem.rolloffScale());
    } else {
        alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(mSource, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(mSource, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    }
    alSource3f(mSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

SoundResult SoundChannel::start(Sound* sound, bool paused, unsigned long long serial) {
    detach();
    mSound = sound;
    mSerial = serial;
    mPaused = paused;
    mLooping = sound->loops();
    // Each start resets volume and pitch, so nothing carries over from the channel's previous
    // sound.
    mVolume = 1.0f;
    alSourcef(mSource, AL_GAIN, 1.0f);
    alSourcef(mSource, AL_PITCH, 1.0f);
    applySpatial();

    if (!sound->isStream()) {
        alSourcei(mSource, AL_LOOPING, mLooping ? AL_TRUE : AL_FALSE);
        // A whole sound's buffer is only bound here, so several channels can play one Sound at
        // once.
        alSourcei(mSource, AL_BUFFER, (ALint)sound->mBuffer);
    } else {
        alSourcei(mSource, AL_LOOPING, AL_FALSE);  // the stream loops itself
        if (!mBuffers[0]) {
            alGetError();
            alGenBuffers(kStreamBuffers, mBuffers);
            // On failure mBuffers[0] is zeroed again, so the next stream start retries and the
            // destructor deletes nothing.
            if (alGetError() != AL_NO_ERROR) {
                mBuffers[0] = 0;
                mSound = nullptr;
                return SoundResult::Memory;
            }
        }
        // The claim is made before rewinding, so that detach on a failed rewind releases it.
        sound->mStreamChannel = this;
        if (!sound->mDecoder->rewind()) {
            detach();
            return SoundResult::FileBad;
        }
        // A short stream may fill fewer than four slots. Slots are filled in order 0 to 3,
        // matching mQueueHead starting at 0.
        for (int slot = 0; slot < kStreamBuffers && !mStreamEnded; ++slot) {
            if (!fillChunk(mBuffers[slot], slot)) break;
            alSourceQueueBuffers(mSource, 1, &mBuffers[slot]);
            ++mQueued;
        }
        if (mQueued == 0) {
            // Nothing to play at all: queue one frame of silence so the
            // channel starts and ends like any other.
            const short silence[2] = {0, 0};
            alBufferData(mBuffers[0], sound->format(), silence,
                         (ALsizei)(sound->channels() * sizeof(short)), sound->sampleRate());
            // Zero frames, so this silent frame adds nothing to the position once it has played.
            mBufferFrames[0] = 0;
            alSourceQueueBuffers(mSource, 1, &mBuffers[0]);
            mQueued = 1;
            mStreamEnded = true;
        }
    }
    // One check for the setup calls above. It catches an error left by any of them, not just the
    // last.
    if (alGetError() != AL_NO_ERROR) {
        detach();
        return SoundResult::OpenAl;
    }
    // A channel started paused leaves the source in AL_INITIAL; isPlaying counts that as playing
    // through mPaused.
    if (!paused) alSourcePlay(mSource);
    return SoundResult::Ok;
}

bool SoundChannel::fillChunk(ALuint buffer, int slot) {
    Sound* sound = mSound;
    const int channels = sound->channels();
    mScratch.resize((size_t)kStreamChunkFrames * channels);
    long long filled = 0;
    bool rewound = false;
    // The loop runs until the chunk holds kStreamChunkFrames frames or the stream ends; a looping
    // stream crosses its end and goes on from the start within the same chunk.
    while (filled < kStreamChunkFrames) {
        const long long got =
            sound->readFrames(mScratch.data() + filled * channels, kStreamChunkFrames - filled);
        if (got > 0) {
            filled += got;
            // Cleared after real data, so every pass through the file may rewind once. A file that
            // gives nothing right after a rewind ends the stream rather than spinning.
            rewound = false;
            continue;
        }
        // End of the file: go round again when looping (but not forever on a
        // file with nothing in it).
        if (mLooping && !rewound && sound->mDecoder->rewind()) {
            rewound = true;
            continue;
        }
        mStreamEnded = true;
        break;
    }
    // A chunk with no frames leaves the buffer untouched and is not queued.
    if (filled == 0) return false;
    alBufferData(buffer, sound->format(), mScratch.data(),
                 (ALsizei)(filled * channels * sizeof(short)), sound->sampleRate());
    // Stored per slot so that pump can add the chunk's length to mFramesDone once it has played.
    mBufferFrames[slot] = (int)filled;
    return true;
}

// Processed buffers come back oldest first, so the ring index mQueueHead names each one's slot.
// For example, with the head at 3, the chunk returned is slot 3 and the head wraps to 0.
void SoundChannel::pump() {
    if (!mSound || !mSound->isStream()) return;
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        const int slot = mQueueHead;
        mQueueHead = (mQueueHead + 1) % kStreamBuffers;
        --mQueued;
        mFramesDone += mBufferFrames[slot];
        // Once the stream has ended, played chunks are not requeued, so mQueued falls to 0 as the
        // last ones finish.
        if (!mStreamEnded && fillChunk(buffer, slot)) {
            alSourceQueueBuffers(mSource, 1, &buffer);
            ++mQueued;
        }
    }
    // The queue ran dry before we came back (a long frame): carry on.
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    // The source is restarted only if something is still queued and the player has not paused it.
    if (state == AL_STOPPED && mQueued > 0 && !mPaused) alSourcePlay(mSource);
}

SoundResult SoundChannel::setPaused(bool paused) {
    if (!mSound) return SoundResult::InvalidHandle;
    // Asking for the state already held makes no OpenAL call.
    if (paused == mPaused) return SoundResult::Ok;
    mPaused = paused;
    if (paused) {
        alSourcePause(mSource);
    } else {
        alSourcePlay(mSource);
    }
    return SoundResult::Ok;
}

SoundResult SoundChannel::setVolume(float volume) {
    // Negative volumes are clamped to 0, with no upper bound. No sound is needed, and the next
    // start resets the volume to 1.
    if (volume < 0.0f) volume = 0.0f;
    mVolume = volume;
    alSourcef(mSource, AL_GAIN, volume);
    return SoundResult::Ok;
}

SoundResult SoundChannel::set3DAttributes(const SoundVector* position,
                                          const SoundVector* velocity) {
    if (!mSound) return SoundResult::InvalidHandle;
    if (!mSound->is3D()) return SoundResult::Needs3D;
    // z is negated to turn the caller's left-handed vectors into OpenAL's right-handed ones.
    if (position) alSource3f(mSource, AL_POSITION, position->x, position->y, -position->z);
    if (velocity) alSource3f(mSource, AL_VELOCITY, velocity->x, velocity->y, -velocity->z);
    return SoundResult::Ok;
}

SoundResult SoundChannel::setLooping(bool looping) {
    if (!mSound) return SoundResult::InvalidHandle;
    mLooping = looping;
    // A stream reads mLooping in fillChunk, so the change affects only chunks decoded from now on;
    // chunks already queued play as they were decoded.
    if (!mSound->isStream()) alSourcei(mSource, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    return SoundResult::Ok;
}

bool SoundChannel::isPlaying() const {
    if (!mSound) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    // AL_INITIAL means the channel was started paused and not yet resumed.
    if (state == AL_INITIAL) return mPaused;
    // Stopped: a stream whose queue ran dry is still playing until its end.
    return mSound->isStream() && !mStreamEnded;
}

SoundResult SoundChannel::stop() {
    detach();
    // After a stop mSound is null, so setPaused reports InvalidHandle until the next start.
    mPaused = false;
    return SoundResult::Ok;
}

long long SoundChannel::getPositionFrames() const {
    if (!mSound) return 0;
    ALint offset = 0;
    // For a stream the offset counts only within the chunks still queued, so the frames of chunks
    // already played are added. Example: 3 chunks of 8192 frames played, plus an offset of 100,
    // gives 24676. Looping with a length of 20000 gives 4676.
    alGetSourcei(mSource, AL_SAMPLE_OFFSET, &offset);
    long long position = offset;
    if (mSound->isStream()) position += mFramesDone;
    if (mSound->isStream() && mLooping && mSound->lengthFrames() > 0) {
        position %= mSound->lengthFrames();
    }
    return position;
}

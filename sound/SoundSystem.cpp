/*
 * Owns one OpenAL device and context, a fixed array of channels that each wrap one source, and the
 * sounds created on it. init opens either the sound card or a loopback device (ALC_SOFT_loopback);
 * the silent device is a mono loopback device rendered into scratch memory from update by
 * wall-clock time, so sources still advance and end. Streams are refilled only by pumpStreams,
 * from update and from each slice of silent catch-up, never from renderSamples. release tears down
 * channels, sounds, context and device in that order, and also rolls back a failed init.
 * AL_ALEXT_PROTOTYPES must be defined before alext.h is included so that the loopback functions
 * are declared.
 */
#define AL_ALEXT_PROTOTYPES
#include "sound/SoundSystem.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace {
// The silent device mixes at a low rate in one channel: nobody hears it, it
// only has to keep time.
const int kSilentSampleRate = 11025;
// Longest stretch the silent device catches up in one update (a longer
// stall just loses the time, as a real device would skip).
const double kSilentMaxCatchUpSeconds = 0.5;
// The silent device feeds streams at least this often while it catches up.
const int kRenderSliceFrames = 1024;
}  // namespace

SoundSystem::SoundSystem() = default;

// Releasing here frees every channel, sound, context and device when the system goes out of scope.
SoundSystem::~SoundSystem() {
    release();
}

// A context that was created but could not be made current stays in mContext, so release still
// destroys it.
SoundResult SoundSystem::makeContext(const int* attributes) {
    mContext = alcCreateContext(mDevice, attributes);
    if (!mContext) return SoundResult::ContextFailed;
    if (!alcMakeContextCurrent(mContext)) return SoundResult::ContextFailed;
    return SoundResult::Ok;
}

// Fails with DeviceFailed when the extension is absent, no loopback device opens, or float output
// at this rate and channel layout is unsupported; mDevice may be left set, and the caller's
// release closes it.
SoundResult SoundSystem::openLoopback(int channelsFormat, int sampleRate, int maxChannels) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return SoundResult::DeviceFailed;
    mDevice = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!mDevice) return SoundResult::DeviceFailed;
    if (!alcIsRenderFormatSupportedSOFT(mDevice, sampleRate, channelsFormat, ALC_FLOAT_SOFT)) {
        return SoundResult::DeviceFailed;
    }
    // Float samples at the given rate and layout, with maxChannels requested for mono and for
    // stereo sources alike and HRTF turned off.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              channelsFormat,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              sampleRate,
                              ALC_MONO_SOURCES,
                              maxChannels,
                              ALC_STEREO_SOURCES,
                              maxChannels,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              0};
    mSampleRate = sampleRate;
    return makeContext(attributes);
}

// The device picks its own mixing rate, so it is read back after the context exists and is
// reported by sampleRate().
SoundResult SoundSystem::openDevice(int maxChannels) {
    mDevice = alcOpenDevice(nullptr);
    if (!mDevice) return SoundResult::DeviceFailed;
    const int attributes[] = {ALC_MONO_SOURCES, maxChannels, ALC_STEREO_SOURCES, maxChannels, 0};
    SoundResult result = makeContext(attributes);
    if (result == SoundResult::Ok) {
        ALCint rate = 0;
        alcGetIntegerv(mDevice, ALC_FREQUENCY, 1, &rate);
        mSampleRate = rate;
    }
    return result;
}

SoundResult SoundSystem::makeChannels(int maxChannels) {
    // Clears any earlier error so the check after each alGenSources sees only that call's error.
    alGetError();
    for (int i = 0; i < maxChannels; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        // Channels made so far stay in mChannels on failure, and init's release deletes them.
        // Index i is the number getChannel looks up.
        if (alGetError() != AL_NO_ERROR) return SoundResult::OutOfSources;
        mChannels.push_back(new SoundChannel(*this, i, source));
    }
    return SoundResult::Ok;
}

// Default tries the sound card and, on any failure, records the reason, releases everything and
// continues as Silent. Silent opens a mono loopback device at 11025 Hz, and Loopback opens a
// stereo one at sampleRate. sampleRate is used only for Loopback.
SoundResult SoundSystem::init(int maxChannels, SoundOutput output, int sampleRate) {
    // A non-null mDevice is what marks the system as initialised.
    if (mDevice) return SoundResult::Initialized;
    if (maxChannels <= 0 || sampleRate <= 0) return SoundResult::InvalidParam;
    mFallbackReason.clear();
    mOutput = output;

    SoundResult result = SoundResult::DeviceFailed;
    if (output == SoundOutput::Default) {
        result = openDevice(maxChannels);
        if (result == SoundResult::Ok) result = makeChannels(maxChannels);
        if (result != SoundResult::Ok) {
            mFallbackReason = soundErrorString(result);
            release();
            mOutput = SoundOutput::Silent;
        }
    }
    // Starting the clock here makes the first update measure time from init.
    if (mOutput == SoundOutput::Silent) {
        result = openLoopback(ALC_MONO_SOFT, kSilentSampleRate, maxChannels);
        mSilentClock = std::chrono::steady_clock::now();
    } else if (mOutput == SoundOutput::Loopback) {
        result = openLoopback(ALC_STEREO_SOFT, sampleRate, maxChannels);
    }
    // Channels are made here only when the Default path did not already make them; after a
    // fallback, release has emptied mChannels.
    if (result == SoundResult::Ok && mChannels.empty()) result = makeChannels(maxChannels);
    if (result != SoundResult::Ok) {
        // Keeps the fallback reason across the rollback so the caller can still read why the card
        // failed.
        const std::string reason = mFallbackReason;
        release();
        mFallbackReason = reason;
        return result;
    }
    // Inverse distance, clamped, is the model that the roll-off scale of set3DSettings acts on.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return SoundResult::Ok;
}

SoundResult SoundSystem::release() {
    // Making the context current makes alDeleteSources act on this system's sources.
    if (mContext) alcMakeContextCurrent(mContext);
    // Channels first: their sources must let go of the buffers.
    for (SoundChannel* channel : mChannels) {
        // The source id is copied first because the channel object no longer exists after delete.
        ALuint source = channel->mSource;
        delete channel;
        alDeleteSources(1, &source);
    }
    mChannels.clear();
    mSounds.clear();
    // The context is detached before it is destroyed.
    if (mContext) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (mDevice) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
    }
    // A second call finds every pointer null and the vectors empty, and still returns Ok.
    return SoundResult::Ok;
}

SoundResult SoundSystem::set3DSettings(float dopplerScale, float distanceFactor,
                                       float rolloffScale) {
    if (!mDevice) return SoundResult::Uninitialized;
    if (dopplerScale < 0.0f || distanceFactor <= 0.0f || rolloffScale < 0.0f) {
        return SoundResult::InvalidParam;
    }
    alDopplerFactor(dopplerScale);
    // distanceFactor is world units per metre: 100 (centimetres) gives a speed of sound of 34330
    // units per second.
    alSpeedOfSound(343.3f * distanceFactor);
    mRolloffScale = rolloffScale;
    // Only channels playing a 3D sound get the new roll-off now; the value is also kept for
    // rolloffScale().
    for (SoundChannel* channel : mChannels) {
        if (channel->mSound && channel->mSound->is3D()) {
            alSourcef(channel->mSource, AL_ROLLOFF_FACTOR, rolloffScale);
        }
    }
    return SoundResult::Ok;
}

// All four callbacks are required here, and only sounds created afterwards use them.
SoundResult SoundSystem::setFileSystem(const SoundFileCallbacks& callbacks, int blockAlign) {
    if (!callbacks.open || !callbacks.close || !callbacks.read || !callbacks.seek ||
        blockAlign <= 0) {
        return SoundResult::InvalidParam;
    }
    mCallbacks = callbacks;
    mBlockAlign = (unsigned int)blockAlign;
    return SoundResult::Ok;
}

SoundResult SoundSystem::createSoundImpl(const char* name, unsigned int mode, bool stream,
                                         Sound** sound) {
    // *sound is cleared before any other check, so it is null on every failure after this point.
    if (!sound) return SoundResult::InvalidParam;
    *sound = nullptr;
    if (!mDevice) return SoundResult::Uninitialized;
    if (!mCallbacks.open) return SoundResult::NoFileSystem;
    // Making the context current means any AL work done while loading lands in this system's
    // context.
    alcMakeContextCurrent(mContext);

    std::unique_ptr<SoundDecoder> decoder;
    SoundResult result = SoundDecoder::open(mCallbacks, name, mBlockAlign, &decoder);
    if (result != SoundResult::Ok) return result;

    std::unique_ptr<Sound> created(new Sound(mode, stream));
    created->mSampleRate = decoder->sampleRate();
    // A 3D sound reports one channel whatever the file has.
    created->mChannels = created->is3D() ? 1 : decoder->channels();
    created->mFrames = decoder->frames();
    if (stream) {
        // A stream keeps its decoder, and so its open file, for as long as the sound exists.
        created->mDecoder = std::move(decoder);
    } else {
        result = created->loadWhole(*decoder);
        decoder.reset();  // closes the file
        if (result != SoundResult::Ok) return result;
    }
    *sound = created.get();
    mSounds.push_back(std::move(created));
    return SoundResult::Ok;
}

SoundResult SoundSystem::createSound(const char* name, unsigned int mode, Sound** sound) {
    return createSoundImpl(name, mode, false, sound);
}

SoundResult SoundSystem::createStream(const char* name, unsigned int mode, Sound** sound) {
    return createSoundImpl(name, mode, true, sound);
}

SoundResult SoundSystem::releaseSound(Sound* sound) {
    auto it = std::find_if(mSounds.begin(), mSounds.end(),
                           [sound](const std::unique_ptr<Sound>& s) { return s.get() == sound; });
    // A pointer that this system did not create, including null, gives InvalidHandle.
    if (it == mSounds.end()) return SoundResult::InvalidHandle;
    for (SoundChannel* channel : mChannels) {
        // Channels playing the sound are stopped first, so none keeps a pointer to the freed
        // sound.
        if (channel->mSound == sound) channel->stop();
    }
    mSounds.erase(it);
    return SoundResult::Ok;
}

SoundResult SoundSystem::playSound(Sound* sound, bool paused, SoundChannel** channel) {
    if (channel) *channel = nullptr;
    if (!mDevice) return SoundResult::Uninitialized;
    if (!sound) return SoundResult::InvalidParam;
    alcMakeContextCurrent(mContext);

    // A stream goes back onto its own channel, so playing it again restarts it there; other sounds
    // take the first idle channel in index order.
    SoundChannel* chosen = sound->isStream() ? sound->mStreamChannel : nullptr;
    if (!chosen) {
        for (SoundChannel* candidate : mChannels) {
            if (!candidate->isPlaying()) {
                chosen = candidate;
                break;
            }
        }
    }
    if (!chosen) {
        // All busy: take over the oldest one-shot channel, else the oldest.
        for (SoundChannel* candidate : mChannels) {
            // Same looping state: the lower serial, that is the older start, wins; otherwise the
            // candidate wins only when the current pick loops. Serials 5 looping, 7 one-shot and 3
            // looping choose the channel with serial 7.
            if (!chosen ||
                (candidate->mLooping == chosen->mLooping ? candidate->mSerial < chosen->mSerial
                                                         : chosen->mLooping)) {
                chosen = candidate;
            }
        }
    }
    // Each play gets a fresh serial, which later steals compare; on failure *channel stays null.
    SoundResult result = chosen->start(sound, paused, ++mPlaySerial);
    if (result != SoundResult::Ok) return result;
    if (channel) *channel = chosen;
    return SoundResult::Ok;
}

SoundResult SoundSystem::getChannel(int index, SoundChannel** channel) {
    if (!channel) return SoundResult::InvalidParam;
    *channel = nullptr;
    if (!mDevice) return SoundResult::Uninitialized;
    // Valid indices run from 0 to getNumChannels() minus 1.
    if (index < 0 || index >= (int)mChannels.size()) return SoundResult::InvalidParam;
    *channel = mChannels[index];
    return SoundResult::Ok;
}

int SoundSystem::getChannelsPlaying() const {
    int playing = 0;
    for (const SoundChannel* channel : mChannels) {
        if (channel->isPlaying()) ++playing;
    }
    return playing;
}

SoundResult SoundSystem::set3DListenerAttributes(const SoundVector* position,
                                                 const SoundVector* velocity,
                                                 const SoundVector* forward,
                                                 const SoundVector* up) {
    if (!mDevice) return SoundResult::Uninitialized;
    alcMakeContextCurrent(mContext);
    // Negating Z turns the left-handed vectors of SoundVector into OpenAL's right-handed space. A
    // null vector leaves that attribute as it was.
    if (position) alListener3f(AL_POSITION, position->x, position->y, -position->z);
    if (velocity) alListener3f(AL_VELOCITY, velocity->x, velocity->y, -velocity->z);
    // Orientation is set only when both vectors are given.
    if (forward && up) {
        const float orientation[6] = {forward->x, forward->y, -forward->z, up->x, up->y, -up->z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    return SoundResult::Ok;
}

void SoundSystem::pumpStreams() {
    for (SoundChannel* channel : mChannels) {
        if (channel->mSound && channel->mSound->isStream()) channel->pump();
    }
}

// Renders the wall-clock time since the last update, at most 0.5 s, in slices of up to 1024
// frames, feeding streams after each slice. At 11025 Hz, 0.2 s gives 2205 frames as 1024, 1024 and
// 157; a 2 s stall renders only 5512 frames. Mono output means one float per frame, so the scratch
// holds 1024 floats.
void SoundSystem::advanceSilentDevice() {
    const auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - mSilentClock).count();
    mSilentClock = now;
    seconds = std::min(seconds, kSilentMaxCatchUpSeconds);
    int frames = (int)(seconds * mSampleRate);
    mSilentScratch.resize(kRenderSliceFrames);
    while (frames > 0) {
        const int slice = std::min(frames, kRenderSliceFrames);
        alcRenderSamplesSOFT(mDevice, mSilentScratch.data(), slice);
        pumpStreams();
        frames -= slice;
    }
}

SoundResult SoundSystem::update() {
    if (!mDevice) return SoundResult::Uninitialized;
    alcMakeContextCurrent(mContext);
    // The silent device catches up first; then streams are topped up once more for the time ahead.
    if (mOutput == SoundOutput::Silent) advanceSilentDevice();
    pumpStreams();
    return SoundResult::Ok;
}

SoundResult SoundSystem::renderSamples(float* out, int frameCount) {
    if (!mDevice) return SoundResult::Uninitialized;
    // frameCount 0 is allowed and renders nothing; out must hold frameCount times 2 floats, since
    // the loopback output is stereo float.
    if (mOutput != SoundOutput::Loopback || !out || frameCount < 0) {
        return SoundResult::InvalidParam;
    }
    // Like a sound card, the mix plays on without feeding streams: they are
    // refilled by update() alone, so a test hears a stream run dry when the
    // game stops calling it.
    alcMakeContextCurrent(mContext);
    alcRenderSamplesSOFT(mDevice, out, frameCount);
    return SoundResult::Ok;
}

// The sound system: one output device with its mixer, a fixed set of numbered
// channels made up front, the sounds created on it, the 3D settings and the
// listener. Everything runs on the caller's thread: streams are fed and the
// silent device is advanced from update(), which must be called every frame.
#pragma once

#include <AL/alc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundFileCallbacks.h"
#include "sound/SoundOutput.h"
#include "sound/SoundVector.h"

class SoundSystem {
public:
    SoundSystem();
    ~SoundSystem();

    // Opens the output and makes maxChannels channels. With Default, a
    // machine without a usable sound card gets the silent device instead
    // (fellBackToSilent() then tells why). sampleRate applies to Loopback.
    SoundResult init(int maxChannels, SoundOutput output = SoundOutput::Default,
                     int sampleRate = 44100);
    // Stops everything, frees every sound and closes the device.
    SoundResult release();

    bool isInitialized() const { return mDevice != nullptr; }
    SoundOutput output() const { return mOutput; }
    // True when nothing reaches a sound card (silent device).
    bool isSilent() const { return mOutput == SoundOutput::Silent; }
    bool fellBackToSilent() const { return !mFallbackReason.empty(); }
    const std::string& fallbackReason() const { return mFallbackReason; }
    int sampleRate() const { return mSampleRate; }

    // Doppler scale, world units per metre (scales the speed of sound) and
    // roll-off scale of 3D channels (inverse distance, clamped).
    SoundResult set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    float rolloffScale() const { return mRolloffScale; }
    // The only way files are read. Reads go in blocks of blockAlign bytes.
    SoundResult setFileSystem(const SoundFileCallbacks& callbacks, int blockAlign);

    // Decodes a whole file into memory.
    SoundResult createSound(const char* name, unsigned int mode, Sound** sound);
    // Opens a file for decoding while it plays. A stream plays on one channel
    // at a time: playing it again restarts it on that channel.
    SoundResult createStream(const char* name, unsigned int mode, Sound** sound);
    SoundResult releaseSound(Sound* sound);

    // Plays on the lowest free channel (or takes over the oldest one when
    // all are busy).
    SoundResult playSound(Sound* sound, bool paused, SoundChannel** channel);
    SoundResult getChannel(int index, SoundChannel** channel);
    int getNumChannels() const { return (int)mChannels.size(); }
    int getChannelsPlaying() const;

    // Left-handed vectors (see SoundVector); any may be null.
    SoundResult set3DListenerAttributes(const SoundVector* position, const SoundVector* velocity,
                                        const SoundVector* forward, const SoundVector* up);

    // Once per frame: feeds streams, and advances the silent device by the
    // time that passed.
    SoundResult update();
    // Loopback output only: mixes frameCount frames of interleaved stereo
    // float into out. As on a sound card, streams are not fed meanwhile:
    // only update() refills them.
    SoundResult renderSamples(float* out, int frameCount);

private:
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    SoundResult openLoopback(int channelsFormat, int sampleRate, int maxChannels);
    SoundResult openDevice(int maxChannels);
    SoundResult makeContext(const int* attributes);
    SoundResult makeChannels(int maxChannels);
    SoundResult createSoundImpl(const char* name, unsigned int mode, bool stream, Sound** sound);
    void pumpStreams();
    void advanceSilentDevice();

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    SoundOutput mOutput = SoundOutput::Default;
    std::string mFallbackReason;
    int mSampleRate = 0;
    float mRolloffScale = 1.0f;
    SoundFileCallbacks mCallbacks;
    unsigned int mBlockAlign = 2048;
    unsigned long long mPlaySerial = 0;
    std::vector<SoundChannel*> mChannels;  // owned
    std::vector<std::unique_ptr<Sound>> mSounds;
    std::vector<float> mSilentScratch;
    std::chrono::steady_clock::time_point mSilentClock;
};

// The sound layer on its own, reading files from memory through callbacks:
// channels, pause, volume, 2D versus 3D, stealing, and the silent device.
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "SoundTestSupport.h"
#include "sound/SoundSystem.h"

using namespace soundtest;

namespace {

// A file in memory; its address is the name handed to the system.
struct MemoryFile {
    // The whole file content, read back by memRead.
    std::string bytes;
    // Read offset into bytes; memOpen resets it and memSeek sets it.
    size_t position = 0;
};

// The name passed to createSound is really the address of a MemoryFile, so it is cast back instead
// of being opened as a path.
SoundResult memOpen(const char* name, unsigned int* size, void** handle, void** userData) {
    auto* file = reinterpret_cast<MemoryFile*>(const_cast<char*>(name));
    file->position = 0;
    *size = (unsigned int)file->bytes.size();
    *handle = file;
    *userData = nullptr;
    return SoundResult::Ok;
}
SoundResult memClose(void*, void*) {
    return SoundResult::Ok;
}
SoundResult memRead(void* handle, void* buffer, unsigned int size, unsigned int* got, void*) {
    auto* file = static_cast<MemoryFile*>(handle);
    // Reads are clamped to what is left, so a read at the end copies nothing.
    const size_t n = std::min<size_t>(size, file->bytes.size() - file->position);
    std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    *got = (unsigned int)n;
    // A read of zero bytes reports FileEof; any partial read is still Ok.
    return n ? SoundResult::Ok : SoundResult::FileEof;
}
SoundResult memSeek(void* handle, unsigned int position, void*) {
    auto* file = static_cast<MemoryFile*>(handle);
    // A seek past the end is clamped to the file size instead of failing.
    file->position = std::min<size_t>(position, file->bytes.size());
    return SoundResult::Ok;
}

MemoryFile loadTone(double seconds, double frequency = 440.0) {
    // The tone is written to the test folder first, then read back whole so the system only sees
    // memory.
    const std::string name = writeTone("memory", seconds, frequency);
    std::ifstream in(soundFolder() + "/" + name, std::ios::binary);
    MemoryFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return file;
}

class SoundSystemLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // 200 channels on the loopback device at 44100 Hz; output is produced only when render
        // asks for it.
        ASSERT_EQ(SoundResult::Ok, system.init(200, SoundOutput::Loopback, 44100));
        SoundFileCallbacks callbacks;
        callbacks.open = &memOpen;
        callbacks.close = &memClose;
        callbacks.read = &memRead;
        callbacks.seek = &memSeek;
        // After this, every name given to createSound or createStream goes through the four mem
        // callbacks.
        ASSERT_EQ(SoundResult::Ok, system.setFileSystem(callbacks, 2048));
        // The last value, 0.5, is the roll-off factor.
        ASSERT_EQ(SoundResult::Ok, system.set3DSettings(1.0f, 1.0f, 0.5f));
    }
    std::vector<float> render(double seconds) {
        // The buffer is interleaved stereo: two floats per frame.
        std::vector<float> out((size_t)(seconds * 44100) * 2);
        EXPECT_EQ(SoundResult::Ok, system.renderSamples(out.data(), (int)(out.size() / 2)));
        return out;
    }
    // The address of the MemoryFile is passed as the name and recovered in memOpen.
    const char* nameOf(MemoryFile& file) { return reinterpret_cast<const char*>(&file); }

    SoundSystem system;
};

TEST_F(SoundSystemLayer, HasTwoHundredNumberedChannels) {
    EXPECT_EQ(200, system.getNumChannels());
    for (int i : {0, 1, 199}) {
        SoundChannel* channel = nullptr;
        ASSERT_EQ(SoundResult::Ok, system.getChannel(i, &channel));
        EXPECT_EQ(i, channel->getIndex());
        EXPECT_FALSE(channel->isPlaying());
    }
    // The pointer is preset to a non-null value so the test can see that a failed lookup writes
    // nullptr.
    SoundChannel* channel = reinterpret_cast<SoundChannel*>(1);
    EXPECT_EQ(SoundResult::InvalidParam, system.getChannel(200, &channel));
    EXPECT_EQ(nullptr, channel);
    EXPECT_EQ(SoundResult::InvalidParam, system.getChannel(-1, &channel));
    // A second init on the same system is refused with Initialized.
    EXPECT_EQ(SoundResult::Initialized, system.init(200, SoundOutput::Loopback));
}

TEST_F(SoundSystemLayer, ErrorsHaveCodesAndReadableTexts) {
    std::set<std::string> texts;
    // Codes 0 to 23 are all converted, and each must have non-empty text.
    for (int code = 0; code <= 23; ++code) {
        const std::string text = soundErrorString(static_cast<SoundResult>(code));
        EXPECT_FALSE(text.empty());
        texts.insert(text);
    }
    EXPECT_EQ(23, soundResultCode(SoundResult::FileNotFound));
    EXPECT_EQ(22, soundResultCode(SoundResult::FileEof));
    EXPECT_STRNE(soundErrorString(SoundResult::FileEof), soundErrorString(SoundResult::Ok));
    // At least 17 of the 24 codes must have texts of their own.
    EXPECT_GE(texts.size(), 17u);
}

TEST_F(SoundSystemLayer, ChannelStartsPausedUntilUnpaused) {
    MemoryFile file = loadTone(1.0);
    Sound* sound = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createSound(nameOf(file), SOUND_MODE_DEFAULT, &sound));
    SoundChannel* channel = nullptr;
    // Passing true starts the channel paused: it counts as playing but produces no samples.
    ASSERT_EQ(SoundResult::Ok, system.playSound(sound, true, &channel));
    EXPECT_TRUE(channel->getPaused());
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_LT(rms(render(0.1), 0), 1e-6);
    channel->setPaused(false);
    EXPECT_GT(rms(render(0.1), 0), 0.1);
}

TEST_F(SoundSystemLayer, VolumeScalesTheOutput) {
    MemoryFile file = loadTone(1.0);
    Sound* sound = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createStream(nameOf(file), SOUND_MODE_DEFAULT, &sound));
    SoundChannel* channel = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.playSound(sound, false, &channel));
    // Measuring from frame 1024 onward takes the settled level of each block.
    const double full = rms(render(0.2), 0, 1024);
    channel->setVolume(0.5f);
    EXPECT_FLOAT_EQ(0.5f, channel->getVolume());
    const double half = rms(render(0.2), 0, 1024);
    // Half the volume gives half the amplitude, so half the RMS.
    EXPECT_NEAR(0.5, half / full, 0.03);
}

TEST_F(SoundSystemLayer, TwoDChannelsRefuse3DAttributes) {
    MemoryFile file = loadTone(0.5);
    Sound* flat = nullptr;
    Sound* positioned = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createStream(nameOf(file), SOUND_MODE_LOOP, &flat));
    ASSERT_EQ(SoundResult::Ok, system.createSound(nameOf(file), SOUND_MODE_3D, &positioned));
    SoundChannel* a = nullptr;
    SoundChannel* b = nullptr;
    system.playSound(flat, true, &a);
    system.playSound(positioned, true, &b);
    SoundVector p;
    p.x = 3;
    // A channel playing a sound created without 3D mode refuses position data with Needs3D.
    EXPECT_EQ(SoundResult::Needs3D, a->set3DAttributes(&p, nullptr));
    EXPECT_EQ(SoundResult::Ok, b->set3DAttributes(&p, nullptr));
}

TEST_F(SoundSystemLayer, StreamPlaysOnOneChannelAtATime) {
    MemoryFile file = loadTone(1.0);
    Sound* stream = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createStream(nameOf(file), SOUND_MODE_DEFAULT, &stream));
    SoundChannel* first = nullptr;
    SoundChannel* second = nullptr;
    system.playSound(stream, false, &first);
    render(0.1);
    // A stream has one decoder, so playing it again restarts it on the channel it already has.
    system.playSound(stream, false, &second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, system.getChannelsPlaying());
    // A position under 64 frames shows it started over.
    EXPECT_LT(second->getPositionFrames(), 64);
}

TEST_F(SoundSystemLayer, BusySystemTakesOverTheOldestOneShot) {
    MemoryFile file = loadTone(0.5);
    Sound* loop = nullptr;
    Sound* shot = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createSound(nameOf(file), SOUND_MODE_LOOP, &loop));
    ASSERT_EQ(SoundResult::Ok, system.createSound(nameOf(file), SOUND_MODE_DEFAULT, &shot));
    SoundChannel* channel = nullptr;
    system.playSound(loop, false, &channel);  // channel 0: the music, say
    // Channel 0 holds the loop; this loop fills channels 1 to 199, so all 200 are busy.
    for (int i = 1; i < 200; ++i) system.playSound(shot, false, &channel);
    EXPECT_EQ(200, system.getChannelsPlaying());
    ASSERT_EQ(SoundResult::Ok, system.playSound(shot, false, &channel));
    // The 201st play takes over channel 1, the oldest one-shot, while the loop on channel 0 keeps
    // its sound.
    EXPECT_EQ(1, channel->getIndex());
    SoundChannel* music = nullptr;
    system.getChannel(0, &music);
    EXPECT_EQ(loop, music->getCurrentSound());
}

TEST_F(SoundSystemLayer, BadArgumentsAreRefused) {
    SoundChannel* channel = nullptr;
    EXPECT_EQ(SoundResult::InvalidParam, system.playSound(nullptr, false, &channel));
    EXPECT_EQ(SoundResult::InvalidParam, system.createSound("x", 0, nullptr));
    EXPECT_EQ(SoundResult::InvalidHandle, system.releaseSound(reinterpret_cast<Sound*>(8)));
    // A second value of 0 is refused.
    EXPECT_EQ(SoundResult::InvalidParam, system.set3DSettings(1.0f, 0.0f, 0.5f));
    SoundFileCallbacks none;
    EXPECT_EQ(SoundResult::InvalidParam, system.setFileSystem(none, 2048));
    MemoryFile garbage;
    garbage.bytes = "garbage garbage garbage garbage garbage garbage";
    // Preset non-null so the test can tell that a failed load writes nullptr.
    Sound* sound = reinterpret_cast<Sound*>(8);
    // Bytes that are not a known format give FileBad.
    EXPECT_EQ(SoundResult::FileBad, system.createSound(nameOf(garbage), 0, &sound));
    EXPECT_EQ(nullptr, sound);
}

TEST_F(SoundSystemLayer, ReleasedSoundStopsItsChannels) {
    MemoryFile file = loadTone(1.0);
    Sound* sound = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.createStream(nameOf(file), SOUND_MODE_LOOP, &sound));
    SoundChannel* channel = nullptr;
    system.playSound(sound, false, &channel);
    render(0.05);
    EXPECT_EQ(SoundResult::Ok, system.releaseSound(sound));
    // Releasing a sound also stops every channel that was playing it.
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_LT(rms(render(0.05), 0, 256), 1e-4);
}

TEST(SoundSystemDevices, SilentDeviceKeepsTimeSoSoundsEnd) {
    SoundSystem system;
    ASSERT_EQ(SoundResult::Ok, system.init(200, SoundOutput::Silent));
    EXPECT_TRUE(system.isSilent());
    EXPECT_FALSE(system.fellBackToSilent());
    MemoryFile file = loadTone(0.05);
    SoundFileCallbacks callbacks;
    callbacks.open = &memOpen;
    callbacks.close = &memClose;
    callbacks.read = &memRead;
    callbacks.seek = &memSeek;
    system.setFileSystem(callbacks, 2048);
    Sound* sound = nullptr;
    ASSERT_EQ(SoundResult::Ok,
              system.createStream(reinterpret_cast<const char*>(&file), 0, &sound));
    SoundChannel* channel = nullptr;
    ASSERT_EQ(SoundResult::Ok, system.playSound(sound, false, &channel));
    system.update();
    EXPECT_TRUE(channel->isPlaying());
    // The silent device advances with wall time, so the 0.05 s tone has to end within this
    // deadline, updated every 10 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (channel->isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system.update();
    }
    EXPECT_FALSE(channel->isPlaying());
    float ignored[2];
    // The silent device produces no samples, so render requests are refused.
    EXPECT_EQ(SoundResult::InvalidParam, system.renderSamples(ignored, 1));
}

TEST(SoundSystemDevices, DefaultOutputAlwaysGivesAWorkingSystem) {
    SoundSystem system;
    ASSERT_EQ(SoundResult::Ok, system.init(200, SoundOutput::Default));
    EXPECT_EQ(200, system.getNumChannels());
    // Default output is silent only when it had to fall back, and a fallback always gives a
    // reason.
    EXPECT_EQ(system.fellBackToSilent(), system.isSilent());
    if (system.fellBackToSilent()) {
        EXPECT_FALSE(system.fallbackReason().empty());
    }
    EXPECT_EQ(SoundResult::Ok, system.update());
    EXPECT_EQ(SoundResult::Ok, system.release());
    EXPECT_FALSE(system.isInitialized());
    // After release the system is uninitialized and update refuses to run.
    EXPECT_EQ(SoundResult::Uninitialized, system.update());
}

}  // namespace

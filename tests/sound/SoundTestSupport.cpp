/*
 * Test helpers that write generated tones and raw bytes into a temporary folder registered as an
 * Ogre resource location, capture Ogre log lines, and measure rendered stereo output. The folder
 * is made once on first use and removed at process exit; every generated file gets a numbered
 * name, so sounds from earlier tests never collide. The SoundManagerTest fixture builds a headless
 * scene, a log capture and a loopback-backed manager in that order, and runFrames drives the game
 * loop by rendering one frame of audio, then calling Update. rms and zeroCrossings read the
 * interleaved buffers those renders return.
 */
#include "SoundTestSupport.h"

#include <OgreArchive.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sound/SoundSystem.h"

namespace soundtest {

namespace {
std::string makeFolder() {
    // Ogre has to be running before its resource group manager can be used below.
    bwtest::HeadlessOgre::instance();
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-sound-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp replaces the XXXXXX with unique characters in place, which is why a writable,
    // null-terminated buffer is needed.
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
    const std::string folder(buffer.data());
    // Registering the folder under "General" lets the manager find the test files by their bare
    // names.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    // A captureless lambda is needed to pass to atexit, so the path is kept in a static the lambda
    // can reach.
    static std::string removeAtExit;
    removeAtExit = folder;
    std::atexit([] { std::filesystem::remove_all(removeAtExit); });
    return folder;
}

// Shared across all tests in the process, so every file name is new even after earlier tests.
int fileCounter = 0;

std::string uniqueName(const std::string& stem, FileKind kind) {
    // For example, the first tone named "jump" becomes "bwtest_jump_1.wav".
    return "bwtest_" + stem + "_" + std::to_string(++fileCounter) +
           (kind == FileKind::Wav ? ".wav" : ".ogg");
}

void writeSamples(const std::string& path, const std::vector<float>& samples, int channels,
                  FileKind kind, int sampleRate) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    // WAV files are 16-bit PCM, Ogg files are Vorbis.
    info.format = kind == FileKind::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                        : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // sf_strerror with a null handle reports the error from the failed open.
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // libsndfile counts frames, so the interleaved sample count is divided by the channel count.
    sf_writef_float(file, samples.data(), (sf_count_t)(samples.size() / channels));
    sf_close(file);
}
}  // namespace

const std::string& soundFolder() {
    // A function-local static makes the folder once, on first call.
    static const std::string folder = makeFolder();
    return folder;
}

Ogre::Archive* soundFolderArchive() {
    const std::string& folder = soundFolder();
    for (const auto& location :
         Ogre::ResourceGroupManager::getSingleton().getResourceLocationList("General")) {
        // Archives are matched by name, which is the folder path; nullptr means the folder is not
        // registered.
        if (location.archive->getName() == folder) return location.archive;
    }
    return nullptr;
}

std::string writeTone(const std::string& stem, double seconds, double frequency, int channels,
                      FileKind kind, int sampleRate, double amplitude) {
    const std::string name = uniqueName(stem, kind);
    // Rounded to whole frames: 0.5 s at 44100 Hz gives 22050 frames.
    const long long frames = (long long)std::llround(seconds * sampleRate);
    std::vector<float> samples((size_t)(frames * channels));
    for (long long i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / sampleRate);
        // Every channel gets the same value, interleaved frame by frame.
        for (int c = 0; c < channels; ++c) samples[(size_t)(i * channels + c)] = (float)value;
    }
    writeSamples(soundFolder() + "/" + name, samples, channels, kind, sampleRate);
    return name;
}

std::string writeFrames(const std::string& stem, long long frames, int channels, FileKind kind,
                        int sampleRate) {
    const std::string name = uniqueName(stem, kind);
    std::vector<float> samples((size_t)(frames * channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The curve steps by 0.05 radians per interleaved sample, so with more than one channel
        // the channels get successive points of it.
        samples[i] = 0.25f * (float)std::sin(0.05 * (double)i);
    }
    writeSamples(soundFolder() + "/" + name, samples, channels, kind, sampleRate);
    return name;
}

std::string writeBytes(const std::string& name, const std::string& bytes) {
    // No number is added here, so the caller's name is used exactly as given.
    std::ofstream out(soundFolder() + "/" + name, std::ios::binary);
    out << bytes;
    return name;
}

LogCapture::LogCapture() {
    // From now on, every line written to the default log is also passed to messageLogged.
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
}

LogCapture::~LogCapture() {
    Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
}

void LogCapture::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                               const Ogre::String&, bool&) {
    lines.push_back(message);
}

// Matching is by substring, so a message prefix counts every line that contains it.
int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

double rms(const std::vector<float>& stereo, int side, size_t firstFrame) {
    const size_t frames = stereo.size() / 2;
    // If no frames lie past firstFrame, the result is 0 instead of a division by zero.
    if (frames <= firstFrame) return 0.0;
    double sum = 0.0;
    for (size_t i = firstFrame; i < frames; ++i)
        sum += (double)stereo[2 * i + side] * stereo[2 * i + side];
    return std::sqrt(sum / (double)(frames - firstFrame));
}

int zeroCrossings(const std::vector<float>& stereo, int side) {
    int crossings = 0;
    for (size_t i = 1; i < stereo.size() / 2; ++i) {
        const float a = stereo[2 * (i - 1) + side];
        const float b = stereo[2 * i + side];
        // Zero counts as non-negative, so a sample that lands exactly on 0 is counted once, not
        // twice.
        if ((a < 0.0f && b >= 0.0f) || (a >= 0.0f && b < 0.0f)) ++crossings;
    }
    return crossings;
}

void SoundManagerTest::SetUp() {
    HeadlessSceneTest::SetUp();
    // The folder is registered before the manager exists, so its lookups can see the test files.
    soundFolder();
    // The capture is attached before Initialize, so the "SoundManager Initialized" line is
    // recorded.
    log = new LogCapture();
    manager = new SoundManager();
    manager->Initialize(SoundOutput::Loopback);
    // The listener is a plain node at the origin; Update reads its position and orientation.
    listener = nodeAt(Ogre::Vector3::ZERO);
}

void SoundManagerTest::TearDown() {
    // The manager is deleted while the scene still exists, so it can remove its listeners from
    // live nodes.
    delete manager;
    manager = nullptr;
    delete log;
    log = nullptr;
    HeadlessSceneTest::TearDown();
}

std::vector<float> SoundManagerTest::render(double seconds) {
    // Rounded to whole frames of interleaved stereo.
    const int frames = (int)std::lround(seconds * kRate);
    std::vector<float> out((size_t)frames * 2);
    EXPECT_EQ(SoundResult::Ok, manager->getSoundSystem()->renderSamples(out.data(), frames));
    return out;
}

// Each block is rendered before its Update, so whatever Update changes is heard only from the next
// block on.
std::vector<float> SoundManagerTest::runFrames(int frames) {
    std::vector<float> all;
    for (int i = 0; i < frames; ++i) {
        std::vector<float> block = render(kFrameTime);
        all.insert(all.end(), block.begin(), block.end());
        manager->Update(listener, kFrameTime);
    }
    return all;
}

SoundChannel* SoundManagerTest::channel(int index) {
    SoundChannel* result = nullptr;
    // Any error is ignored; result stays nullptr when the index is out of range.
    manager->getSoundSystem()->getChannel(index, &result);
    return result;
}

Ogre::SceneNode* SoundManagerTest::nodeAt(const Ogre::Vector3& position) {
    // The node is a child of the root, so the scene manager owns it and frees it at scene
    // teardown.
    return sceneManager->getRootSceneNode()->createChildSceneNode(position);
}

}  // namespace soundtest

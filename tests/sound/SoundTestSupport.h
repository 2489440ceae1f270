// Shared helpers of the sound tests: sound files written into a private
// folder of resource group "General", a log listener, and a sound manager on
// the loopback device whose mix the tests render and measure.
#pragma once

#include <OgreLog.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "sound/SoundSystem.h"
#include "support/HeadlessOgre.h"

namespace soundtest {

// The folder (added to group "General" once per process) that test files go to.
const std::string& soundFolder();
Ogre::Archive* soundFolderArchive();

enum class FileKind { Wav, Ogg };

// Writes a sine tone (or silence when frequency is 0) into the sound folder
// and returns the resource name. Names are unique per call.
std::string writeTone(const std::string& stem, double seconds, double frequency = 440.0,
                      int channels = 1, FileKind kind = FileKind::Wav, int sampleRate = 44100,
                      double amplitude = 0.5);
// Writes exact frame counts (for decoding checks).
std::string writeFrames(const std::string& stem, long long frames, int channels, FileKind kind,
                        int sampleRate);
// Writes raw bytes under the given name (for files that are not sound).
std::string writeBytes(const std::string& name, const std::string& bytes);

// Collects the lines of the engine's default log.
class LogCapture : public Ogre::LogListener {
public:
    LogCapture();
    ~LogCapture() override;
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                       const Ogre::String&, bool&) override;
    int count(const std::string& text) const;
    std::vector<std::string> lines;
};

// Root mean square of one side of an interleaved stereo block.
double rms(const std::vector<float>& stereo, int side, size_t firstFrame = 0);
// Zero crossings of one side.
int zeroCrossings(const std::vector<float>& stereo, int side);

// A sound manager on the loopback device, with a camera-like listener node
// at the origin looking down -Z, and log capture.
class SoundManagerTest : public bwtest::HeadlessSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Renders seconds of the mix (interleaved stereo).
    std::vector<float> render(double seconds);
    // Plays frames of 1/60 s: renders each and calls Update as the game does.
    std::vector<float> runFrames(int frames);
    SoundChannel* channel(int index);
    Ogre::SceneNode* nodeAt(const Ogre::Vector3& position);

    static constexpr int kRate = 44100;
    static constexpr float kFrameTime = 1.0f / 60.0f;
    SoundManager* manager = nullptr;
    Ogre::SceneNode* listener = nullptr;
    LogCapture* log = nullptr;
};

}  // namespace soundtest

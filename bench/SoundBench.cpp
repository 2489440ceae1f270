// What the sound service costs the game per frame: SoundManager::Update with
// all 200 channels following moving nodes, and registering and playing a
// short effect. Runs without a sound card (loopback and silent devices).
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundManager.h"
#include "sound/SoundSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times SoundManager::Update per frame with 200 channels started on their own moving nodes, on the
// loopback and the silent outputs. It also times registering plus playing a short effect: the
// first time, decoded whole, and once the effect is registered. main writes the test tones as
// 16-bit mono WAV files into a temporary folder of its own. It adds that folder to resource group
// "General", where CreateSound looks, and removes it at the end. Each benchmark builds its own
// SoundManager and clears the scene when done, and each prints mean, median and worst in
// microseconds.
double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// A sine at half amplitude, with frames = seconds × 44100; for example, the 1.0 s hum has 44100
// frames. libsndfile converts the float samples to the file's 16-bit PCM.
void writeTone(const std::string& path, double seconds, double frequency) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path);
    const int frames = (int)(seconds * info.samplerate);
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i) {
        samples[i] = 0.5f * (float)std::sin(2.0 * M_PI * frequency * i / info.samplerate);
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

struct Stats {
    double mean = 0, median = 0, worst = 0;
};

// Takes the vector by value, so sorting leaves the caller's copy alone. For an even count the
// median is the upper middle value: 4 values give index 2. An empty input gives all zeros.
Stats summarise(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    for (double v : values) s.mean += v;
    s.mean /= (double)values.size();
    s.median = values[values.size() / 2];
    s.worst = values.back();
    return s;
}

void print(const char* what, const Stats& s) {
    std::printf("%-62s mean %8.1f us   median %8.1f us   worst %8.1f us\n", what, s.mean, s.median,
                s.worst);
}

// Update with every channel following a node that moves every frame.
void benchUpdate(Ogre::SceneManager* scene, const std::string& loopName, SoundOutput output,
                 int frames, bool realTime, const char* label) {
    SoundManager manager;
    manager.Initialize(output);
    Ogre::SceneNode* listener = scene->getRootSceneNode()->createChildSceneNode();
    // Registered once; every PlaySound below reuses this slot.
    const int index = manager.CreateSound(loopName, SOUND_TYPE_3D_LOOP);
    std::vector<Ogre::SceneNode*> nodes;
    // Each channel variable starts at -1, so PlaySound takes a fresh channel instead of an earlier
    // one.
    std::vector<int> channels(MAX_SOUND_CHANNELS, -1);
    for (int i = 0; i < MAX_SOUND_CHANNELS; ++i) {
        // A grid of 20 nodes per row, x from -10 to 9 and y from 0 to 9. For example, i = 45 gives
        // (-5, 2, -5).
        nodes.push_back(scene->getRootSceneNode()->createChildSceneNode(
            Ogre::Vector3((float)(i % 20) - 10.0f, (float)(i / 20), -5.0f)));
        manager.PlaySound(index, nodes.back(), &channels[i]);
    }
    std::printf("  channels playing: %d of %d\n", manager.getSoundSystem()->getChannelsPlaying(),
                MAX_SOUND_CHANNELS);
    std::vector<double> times;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < frames; ++frame) {
        // Node i moves 0.01 × (i mod 7) per frame, so every seventh node stands still while the
        // rest and the listener move.
        for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->translate(0.01f * (float)(i % 7), 0, 0);
        listener->translate(0.05f, 0, 0);
        // Only Update is timed; the moves above and the sleep below are not.
        const auto start = Clock::now();
        manager.Update(listener, dt);
        times.push_back(microseconds(Clock::now() - start));
        // 16667 µs is about the 1/60 s that dt assumes, so the silent device runs at a game-like
        // pace between updates.
        if (realTime) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    print(label, summarise(times));
    manager.StopAllSounds();
    // Destroys the nodes, so the next run starts from an empty scene.
    scene->clearScene();
}

void benchCreateAndPlay(Ogre::SceneManager* scene, const std::vector<std::string>& effects) {
    SoundManager manager;
    manager.Initialize(SoundOutput::Loopback);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    std::vector<double> first, again, firstWhole;
    // Scratch output for renderSamples; its contents are never read.
    std::vector<float> mix(2 * 735);
    for (const std::string& name : effects) {
        int channel = -1;
        auto start = Clock::now();
        // The first call for a name registers it, so this timing includes finding and opening the
        // file.
        const int index = manager.CreateSound(name, SOUND_TYPE_STREAM);
        manager.PlaySound(index, node, &channel);
        first.push_back(microseconds(Clock::now() - start));
        manager.getSoundSystem()->renderSamples(mix.data(), 735);

        start = Clock::now();
        // The same file again with the type that decodes it whole, timed as its own first
        // registration. No channel variable is kept for this play.
        const int whole = manager.CreateSound(name, SOUND_TYPE_3D);
        manager.PlaySound(whole, node, nullptr);
        firstWhole.push_back(microseconds(Clock::now() - start));
        manager.getSoundSystem()->renderSamples(mix.data(), 735);
    }
    // Five more rounds over the 50 registered names, giving 250 timings: CreateSound now returns
    // the existing slot, so the timings cover lookup and play.
    for (int round = 0; round < 5; ++round) {
        for (const std::string& name : effects) {
            int channel = -1;
            const auto start = Clock::now();
            const int index = manager.CreateSound(name, SOUND_TYPE_STREAM);
            manager.PlaySound(index, node, &channel);
            again.push_back(microseconds(Clock::now() - start));
            // Renders only 64 frames between plays.
            manager.getSoundSystem()->renderSamples(mix.data(), 64);
        }
    }
    print("CreateSound + PlaySound, 0.3 s effect, type 3, first time", summarise(first));
    print("CreateSound + PlaySound, 0.3 s effect, type 1 (decoded whole)", summarise(firstWhole));
    print("CreateSound + PlaySound, 0.3 s effect, type 3, registered", summarise(again));
    manager.StopAllSounds();
    scene->clearScene();
}

}  // namespace

int main() {
    // A folder named after the process id, so that runs started at the same time do not share
    // files.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("bw-sound-bench-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(folder);

    auto* logManager = new Ogre::LogManager();
    logManager->createLog(folder + "/bench.log", true, false, false);
    auto* root = new Ogre::Root("", "", "");
    // A software buffer manager, since no render system is set up; it is deleted through its
    // singleton pointer below.
    new Ogre::DefaultHardwareBufferManager();
    Ogre::SceneManager* scene = root->createSceneManager();

    writeTone(folder + "/bench_hum.wav", 1.0, 220.0);
    std::vector<std::string> effects;
    for (int i = 0; i < 50; ++i) {
        effects.push_back("bench_effect_" + std::to_string(i) + ".wav");
        writeTone(folder + "/" + effects.back(), 0.3, 440.0 + i);
    }
    // Added after the tones are written and before the groups are initialised, so the files are
    // indexed under "General".
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "General");
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    std::printf("Sound service cost (%u hardware threads)\n", std::thread::hardware_concurrency());
    benchUpdate(scene, "bench_hum.wav", SoundOutput::Loopback, 2000, false,
                "Update, 200 channels on moving nodes, loopback (no mixing)");
    benchUpdate(scene, "bench_hum.wav", SoundOutput::Silent, 180, true,
                "Update, 200 channels, silent device at 60 fps (mixes too)");
    benchCreateAndPlay(scene, effects);

    root->destroySceneManager(scene);
    delete root;
    delete Ogre::HardwareBufferManager::getSingletonPtr();
    delete logManager;
    std::filesystem::remove_all(folder);
    return 0;
}

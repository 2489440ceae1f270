// The game's sounds: every effect and music loop resolves in the resource
// group "General", decodes, and sounds like something a player can use:
// effects mono (they are placed in 3D), loops without a click at the seam,
// nothing silent, nothing clipped.
#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "media/AudioMediaDecoder.h"
#include "support/HeadlessOgre.h"

namespace {

using bwtest::DecodedSound;
using bwtest::decodeSound;

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

double dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}

float peakOf(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Longest run of samples sitting at the same full-scale value: clipping
// flattens the tops of waves.
std::size_t longestFlatTop(const std::vector<float>& s) {
    std::size_t best = 0, run = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        run = (std::fabs(s[i]) > 0.98f && s[i] == s[i - 1]) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The step from the last sample back to the first, compared with the steps
// inside the sound: at a seamless loop it is no bigger than the large steps a
// drum or a crackle makes anyway; a loop cut in the middle of a wave jumps
// further than that.
void expectSeamless(const std::vector<float>& s, const std::string& what) {
    ASSERT_GT(s.size(), 100u) << what;
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    auto rank = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), rank, steps.end());
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, std::max(*rank, 0.002f))
        << what << ": the loop jumps by " << seam << " where it wraps around";
}

// Each file is decoded once per test run: the music takes a while.
const DecodedSound& decoded(const std::string& name) {
    static std::map<std::string, DecodedSound> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, decodeSound(name)).first;
    return found->second;
}

// Zero crossings per second in a stretch: rises and falls with the pitch.
double crossingRate(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    return crossings * double(rate) / double(to - from);
}

class AudioMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bwtest::HeadlessOgre::instance(); }
};

TEST_F(AudioMedia, EveryEffectResolvesInGeneralAndDecodesAsShortMonoWav) {
    for (const std::string& name : bwtest::effectNames()) {
        SCOPED_TRACE(name);
        DecodedSound sound;
        ASSERT_NO_THROW(sound = decodeSound(name));
        EXPECT_EQ(sound.majorFormat, SF_FORMAT_WAV);
        EXPECT_EQ(sound.channels, 1) << "3D sounds must be mono";
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_GE(sound.seconds(), 0.1);
        EXPECT_LE(sound.seconds(), 3.0) << "an effect, not a piece of music";
    }
}

TEST_F(AudioMedia, EffectsAreAudibleAndNotClipped) {
    for (const std::string& name : bwtest::effectNames()) {
        SCOPED_TRACE(name);
        const DecodedSound sound = decodeSound(name);
        const auto& s = sound.samples;
        EXPECT_GT(dbfs(rms(s, 0, s.size())), -30.0) << "too quiet to hear in play";
        EXPECT_GT(peakOf(s), 0.5f);
        EXPECT_LT(peakOf(s), 0.999f);
        EXPECT_LT(longestFlatTop(s), 3u);
        const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
        EXPECT_LT(std::fabs(mean), 0.02) << "a DC offset thumps when the sound starts";
    }
}

TEST_F(AudioMedia, OneShotEffectsStartAndEndWithoutAClick) {
    for (const std::string& name : bwtest::effectNames()) {
        if (name == "laser_damage.wav") continue;  // a loop: its ends meet instead
        SCOPED_TRACE(name);
        const DecodedSound sound = decodeSound(name);
        EXPECT_LT(std::fabs(sound.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(sound.samples.back()), 0.01f);
    }
}

TEST_F(AudioMedia, LaserDamageLoopsSeamlessly) {
    const DecodedSound sound = decodeSound("laser_damage.wav");
    expectSeamless(sound.samples, "laser_damage.wav");
    // The hum keeps its loudness across the seam: no swell or dip each second.
    const std::size_t edge = std::size_t(sound.sampleRate) / 20;
    const std::size_t n = sound.samples.size();
    EXPECT_NEAR(dbfs(rms(sound.samples, 0, edge)), dbfs(rms(sound.samples, n - edge, n)), 3.0);
    // Every quarter of the loop keeps sizzling: no gap is heard while it repeats.
    const std::size_t q = sound.samples.size() / 4;
    for (int i = 0; i < 4; ++i) EXPECT_GT(dbfs(rms(sound.samples, i * q, (i + 1) * q)), -25.0);
}

TEST_F(AudioMedia, PitchMovesTheWayEachEffectMeans) {
    struct Expectation {
        const char* name;
        bool rises;
    };
    // The jump and the laser switching on climb; shots and switching off fall.
    for (const Expectation& e :
         {Expectation{"jump.wav", true}, Expectation{"laser_on.wav", true},
          Expectation{"enemy_shoot.wav", false}, Expectation{"laser_off.wav", false}}) {
        SCOPED_TRACE(e.name);
        const DecodedSound sound = decodeSound(e.name);
        const std::size_t n = sound.frames();
        const double early = crossingRate(sound.samples, n / 20, n / 4, sound.sampleRate);
        const double late = crossingRate(sound.samples, n / 2, n * 3 / 4, sound.sampleRate);
        if (e.rises) {
            EXPECT_GT(late, early * 1.3);
        } else {
            EXPECT_LT(late, early / 1.3);
        }
    }
}

std::vector<std::string> musicNames() {
    auto names =
        Ogre::ResourceGroupManager::getSingleton().findResourceNames("General", "music_*.ogg");
    std::vector<std::string> out(names->begin(), names->end());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(AudioMedia, AtLeastThreeMusicLoopsOfAMinuteOrMore) {
    const auto names = musicNames();
    ASSERT_GE(names.size(), 3u);
    for (const char* wanted :
         {"music_tutorial.ogg", "music_caverns.ogg", "music_tower.ogg", "music_foundry.ogg"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NO_THROW(decoded(name));
        const DecodedSound& sound = decoded(name);
        EXPECT_EQ(sound.majorFormat, SF_FORMAT_OGG);
        EXPECT_GE(sound.seconds(), 60.0);
        EXPECT_LE(sound.seconds(), 300.0);
    }
}

TEST_F(AudioMedia, MusicLoopsAreSeamlessNeverSilentAndNotClipped) {
    for (const std::string& name : musicNames()) {
        SCOPED_TRACE(name);
        const DecodedSound& sound = decoded(name);
        EXPECT_LT(peakOf(sound.samples), 1.0f);
        for (int c = 0; c < sound.channels; ++c) {
            const auto s = sound.channel(c);
            expectSeamless(s, name + " channel " + std::to_string(c));
            EXPECT_LT(longestFlatTop(s), 3u);
            // No stretch of five seconds falls silent: the music plays on.
            const std::size_t window = 5 * std::size_t(sound.sampleRate);
            for (std::size_t at = 0; at + window <= s.size(); at += window)
                EXPECT_GT(dbfs(rms(s, at, at + window)), -30.0)
                    << "near second " << at / sound.sampleRate;
        }
    }
}

TEST_F(AudioMedia, MissingSoundIsReportedNotDecodedAsSilence) {
    EXPECT_THROW(decodeSound("no_such_sound.wav"), std::runtime_error);
}

// The synthesiser that made the sounds: rebuilding from the repository gives
// the same files, and a faulty song file is refused with its line number.
class AudioSynthesiser : public ::testing::Test {
protected:
    void SetUp() override {
        tool = std::string(BW_BINARY_DIR) + "/tools/media/sounds/bw_synth";
        if (!std::filesystem::exists(tool)) GTEST_SKIP() << "media generators not built";
        folder = std::filesystem::path(BW_BINARY_DIR) / "test-data" / "media" /
                 ("synth-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Runs the tool; returns its exit status and fills `output` with stderr.
    int run(const std::string& arguments, std::string& output) {
        const std::string errors = (folder / "stderr.txt").string();
        const int status = std::system((tool + " " + arguments + " 2>" + errors).c_str());
        std::ifstream in(errors);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
    }

    std::string writeSong(const std::string& text) {
        const auto path = (folder / "bad.song").string();
        std::ofstream(path) << text;
        return path;
    }

    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string tool;
    std::filesystem::path folder;
};

TEST_F(AudioSynthesiser, RebuildsTheSameEffectsByteForByte) {
    std::string errors;
    ASSERT_EQ(run("effects " + folder.string(), errors), 0) << errors;
    for (const std::string& name : bwtest::effectNames()) {
        SCOPED_TRACE(name);
        const auto built = std::filesystem::path(BW_MEDIA_DIR) / "sounds" / name;
        EXPECT_EQ(readAll(folder / name), readAll(built));
    }
}

TEST_F(AudioSynthesiser, RefusesFaultySongsNamingTheLine) {
    struct Case {
        const char* song;
        const char* message;
    };
    const Case cases[] = {
        {"tempo 120\ninstrument a wave square\npattern p C4 - - -\ntrack a p\n",
         "bad.song:3: a bar of pattern 'p' has 4 steps instead of 16"},
        {"instrument a wave square\npattern p H4 . . . . . . . . . . . . . . .\ntrack a p\n",
         "bad.song:2: 'H4' is not a note"},
        {"instrument a wave square\npattern p x . . . . . . . . . . . . . . .\ntrack b p\n",
         "bad.song:3: track for unknown instrument 'b'"},
        {"instrument a wave square\ninstrument b wave saw\npattern p x . . . . . . . . . . . . . . "
         ".\n"
         "track a p\ntrack b p*2\n",
         "bad.song:5: track is 32 steps long but the first track is 16"},
        {"instrument a wave wobble\n", "bad.song:1: unknown waveform 'wobble'"},
        {"instrument a gain loud\n", "bad.song:1: setting 'gain' needs a number, not 'loud'"},
        {"instrument a wave square\npattern p\nx . . . . . . . . . . . . . . .\n",
         "pattern 'p' has no \"end\""},
        {"tempo 120\n", "the song has no tracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        const std::string song = writeSong(c.song);
        const auto out = folder / "out.ogg";
        std::string errors;
        EXPECT_NE(run("song " + song + " " + out.string(), errors), 0);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is written for a faulty song";
    }
}

}  // namespace

// The background layers behind play: the indoor and night layers are dim
// enough that a beam of every colour shows up against each of their pixels
// and the lit player stands out, and each place has its own colours.
#include <OgreCodec.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "support/HeadlessOgre.h"

namespace {

// The layers that stand behind the light puzzles and fights.
const char* const kDimLayers[] = {"Background/Caverns", "Background/Workshop", "Background/Crystal",
                                  "Background/Furnace", "Background/Night"};

// The glow colours of the beams (tools/media/textures/Painters.h), which the
// beam materials add onto whatever lies behind them.
struct Beam {
    const char* name;
    Ogre::ColourValue glow;
};
const Beam kBeams[] = {{"red", Ogre::ColourValue(1.0f, 54 / 255.0f, 40 / 255.0f)},
                       {"green", Ogre::ColourValue(70 / 255.0f, 1.0f, 110 / 255.0f)},
                       {"blue", Ogre::ColourValue(70 / 255.0f, 140 / 255.0f, 1.0f)}};

float luminance(const Ogre::ColourValue& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// How much a beam added onto the colour changes it on screen (each channel
// stops at full brightness): a beam over a pixel already bright in its own
// colour vanishes.
float addedLight(const Ogre::ColourValue& behind, const Ogre::ColourValue& beam) {
    return (std::min(1.0f, behind.r + beam.r) - behind.r) +
           (std::min(1.0f, behind.g + beam.g) - behind.g) +
           (std::min(1.0f, behind.b + beam.b) - behind.b);
}

// What the readability checks measure on one picture.
struct Readability {
    float meanLuminance = 0;   // over the band where play happens
    float brightShare = 0;     // share of pixels brighter than the lit player's shadows
    float worstBeamShare = 0;  // share of pixels a beam would hardly change, worst colour
    Ogre::ColourValue mean = Ogre::ColourValue::Black;
};

class BackgroundLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& root = bwtest::HeadlessOgre::instance().root();
        if (!Ogre::Codec::isCodecRegistered("png"))
            root.loadPlugin(std::string(BW_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }

    // The picture a background material shows.
    static Ogre::Image picture(const std::string& material) {
        const Ogre::MaterialPtr m =
            Ogre::MaterialManager::getSingleton().getByName(material, "General");
        if (!m) throw std::runtime_error("no material " + material);
        const std::string file =
            m->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getTextureName();
        Ogre::Image image;
        image.load(file, "General");
        return image;
    }

    static Readability measure(const Ogre::Image& image) {
        Readability r;
        const std::size_t w = image.getWidth(), h = image.getHeight();
        // The camera looks at the middle of the layer; the player and the
        // beams are seen against the rows between a fifth and nine tenths.
        const std::size_t y0 = h / 5, y1 = h * 9 / 10;
        std::size_t all = 0, bright = 0;
        std::vector<std::size_t> faint(std::size(kBeams), 0);
        double lum = 0, red = 0, green = 0, blue = 0;
        for (std::size_t y = y0; y < y1; ++y) {
            for (std::size_t x = 0; x < w; ++x, ++all) {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                const float l = luminance(c);
                lum += l;
                red += c.r, green += c.g, blue += c.b;
                if (l > 0.5f) ++bright;
                for (std::size_t b = 0; b < std::size(kBeams); ++b)
                    if (addedLight(c, kBeams[b].glow) < 0.6f) ++faint[b];
            }
        }
        r.meanLuminance = float(lum / all);
        r.brightShare = float(double(bright) / all);
        r.worstBeamShare = float(double(*std::max_element(faint.begin(), faint.end())) / all);
        r.mean = Ogre::ColourValue(float(red / all), float(green / all), float(blue / all));
        return r;
    }
};

TEST_F(BackgroundLayers, EveryBeamAndThePlayerStandOutAgainstTheDimLayers) {
    for (const char* name : kDimLayers) {
        SCOPED_TRACE(name);
        const Readability r = measure(picture(name));
        EXPECT_LT(r.meanLuminance, 0.25f) << "too bright behind play";
        EXPECT_LT(r.brightShare, 0.02f) << "too many bright patches";
        EXPECT_LT(r.worstBeamShare, 0.02f) << "a beam would be lost against too many pixels";
    }
}

// The measure tells a layer too bright for beams from a dim one: the dusk
// sky with its sun, made for the outdoor levels without light puzzles.
TEST_F(BackgroundLayers, TheReadabilityMeasureRefusesABrightSky) {
    const Readability sky = measure(picture("Background/Sky"));
    EXPECT_GT(sky.meanLuminance, 0.25f);
    EXPECT_GT(sky.worstBeamShare, 0.02f);
}

TEST_F(BackgroundLayers, EachPlaceHasItsOwnColours) {
    std::vector<Readability> all;
    for (const char* name : kDimLayers) all.push_back(measure(picture(name)));
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            const Ogre::ColourValue d = all[a].mean - all[b].mean;
            const float distance = std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b);
            EXPECT_GT(distance, 0.04f)
                << kDimLayers[a] << " and " << kDimLayers[b] << " look alike in colour";
        }
    }
}

}  // namespace

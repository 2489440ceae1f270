// The menu pictures: every one resolves in the resource group "General",
// loads through the engine, fits the window it is stretched over on a
// 1024 x 768 screen, and shows what the screens need (three distinct button
// states with a label, titles on a clear ground, a dark field for the text).
#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "support/HeadlessOgre.h"

namespace {

struct Picture {
    std::string file;
    float width, height;  // the window it fills, relative to the screen
};

// Window sizes of the main menu, the new-game, file-choice, end-of-level and
// game-over screens.
std::vector<Picture> pictures() {
    std::vector<Picture> list = {{"main_menu_background.png", 1.0f, 1.0f},
                                 {"title.png", 0.4f, 0.1f},
                                 {"end_of_level.png", 0.4f, 0.1f},
                                 {"game_over.png", 0.4f, 0.1f},
                                 {"continue.png", 0.12f, 0.05f},
                                 {"cancel.png", 0.1f, 0.05f},
                                 {"quit.png", 0.07f, 0.05f},
                                 {"next_level.png", 0.13f, 0.05f},
                                 {"retry.png", 0.07f, 0.05f}};
    const struct {
        const char* base;
        float width;
    } buttons[] = {{"btn_new", 0.25f},   {"btn_continue", 0.25f}, {"btn_load", 0.25f},
                   {"btn_level", 0.25f}, {"btn_credits", 0.17f},  {"btn_quit", 0.13f}};
    for (const auto& b : buttons)
        for (const char* state : {"_norm", "_hover", "_down"})
            list.push_back({std::string(b.base) + state + ".png", b.width, 0.05f});
    return list;
}

const char* const kButtonBases[] = {"btn_new",   "btn_continue", "btn_load",
                                    "btn_level", "btn_credits",  "btn_quit"};

float luminance(const Ogre::ColourValue& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class GuiPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& root = bwtest::HeadlessOgre::instance().root();
        // The game loads PNG files through this codec plug-in.
        if (!Ogre::Codec::isCodecRegistered("png"))
            root.loadPlugin(std::string(BW_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    }

    static Ogre::Image load(const std::string& file) {
        Ogre::Image image;
        image.load(file, "General");
        return image;
    }

    // Fraction of pixels in the middle of the image brighter than `level`.
    static double brightShare(const Ogre::Image& image, float level) {
        const std::size_t x0 = image.getWidth() / 5, x1 = image.getWidth() * 4 / 5;
        const std::size_t y0 = image.getHeight() / 4, y1 = image.getHeight() * 3 / 4;
        std::size_t bright = 0, all = 0;
        for (std::size_t y = y0; y < y1; ++y)
            for (std::size_t x = x0; x < x1; ++x, ++all)
                if (luminance(image.getColourAt(x, y, 0)) > level) ++bright;
        return double(bright) / double(all);
    }

    static double difference(const Ogre::Image& a, const Ogre::Image& b) {
        double sum = 0.0;
        for (std::size_t y = 0; y < a.getHeight(); ++y)
            for (std::size_t x = 0; x < a.getWidth(); ++x) {
                const auto ca = a.getColourAt(x, y, 0), cb = b.getColourAt(x, y, 0);
                sum += std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
            }
        return sum / double(a.getWidth() * a.getHeight());
    }
};

TEST_F(GuiPictures, EveryPictureLoadsAndFitsItsWindowSharply) {
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.file);
        ASSERT_TRUE(groups.resourceExists("General", p.file));
        Ogre::Image image;
        ASSERT_NO_THROW(image = load(p.file));
        const double windowW = p.width * 1024.0, windowH = p.height * 768.0;
        const double aspect = double(image.getWidth()) / double(image.getHeight());
        // Stretched over its window, the picture keeps its proportions...
        EXPECT_NEAR(aspect / (windowW / windowH), 1.0, 0.04);
        // ...and has at least as many pixels as the window shows.
        EXPECT_GE(double(image.getWidth()), windowW);
        EXPECT_GE(double(image.getHeight()), windowH);
    }
}

TEST_F(GuiPictures, ButtonsShowThreeDistinctStatesWithTheirLabel) {
    for (const char* base : kButtonBases) {
        SCOPED_TRACE(base);
        const auto norm = load(std::string(base) + "_norm.png");
        const auto hover = load(std::string(base) + "_hover.png");
        const auto down = load(std::string(base) + "_down.png");
        ASSERT_EQ(norm.getWidth(), hover.getWidth());
        ASSERT_EQ(norm.getWidth(), down.getWidth());
        EXPECT_GT(difference(norm, hover), 0.02) << "hovering must show";
        EXPECT_GT(difference(norm, down), 0.02) << "pressing must show";
        EXPECT_GT(difference(hover, down), 0.02);
        // Light lettering on a dark plate: some pixels bright, most dark.
        for (const auto* image : {&norm, &hover, &down}) {
            const double lettering = brightShare(*image, 0.7f);
            EXPECT_GT(lettering, 0.02);
            EXPECT_LT(lettering, 0.5);
        }
    }
}

TEST_F(GuiPictures, EachButtonCarriesItsOwnLabel) {
    // Same-sized plates differ only by their lettering.
    const auto newGame = load("btn_new_norm.png");
    for (const char* other : {"btn_continue_norm.png", "btn_load_norm.png", "btn_level_norm.png"}) {
        SCOPED_TRACE(other);
        const auto image = load(other);
        ASSERT_EQ(image.getWidth(), newGame.getWidth());
        EXPECT_GT(difference(newGame, image), 0.01);
    }
    EXPECT_GT(difference(load("quit.png"), load("retry.png")), 0.01);
}

TEST_F(GuiPictures, TitlesStandOnAClearGround) {
    for (const char* file : {"title.png", "end_of_level.png", "game_over.png"}) {
        SCOPED_TRACE(file);
        const auto image = load(file);
        ASSERT_TRUE(image.getHasAlpha());
        const std::size_t w = image.getWidth() - 1, h = image.getHeight() - 1;
        for (auto [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {w, 0}, {0, h}, {w, h}})
            EXPECT_LT(image.getColourAt(x, y, 0).a, 0.05f) << "corner " << x << "," << y;
        EXPECT_GT(brightShare(image, 0.6f), 0.05) << "the caption itself is missing";
    }
}

TEST_F(GuiPictures, BackgroundIsDarkWhereTheScreensWriteText) {
    const auto image = load("main_menu_background.png");
    // The screens put white text and lists at 45-95 % across, 45-85 % down.
    double sum = 0.0;
    std::size_t count = 0, seeThrough = 0;
    for (std::size_t y = image.getHeight() * 45 / 100; y < image.getHeight() * 85 / 100; y += 2)
        for (std::size_t x = image.getWidth() * 45 / 100; x < image.getWidth() * 95 / 100; x += 2) {
            const auto c = image.getColourAt(x, y, 0);
            if (c.a < 0.99f) ++seeThrough;
            sum += luminance(c);
            ++count;
        }
    EXPECT_EQ(seeThrough, 0u);
    EXPECT_LT(sum / double(count), 0.2);
    EXPECT_GT(sum / double(count), 0.005) << "a black picture is no picture";
}

}  // namespace

namespace {

TEST_F(GuiPictures, ContactSheetShowsTheMenuAndEveryPicture) {
    const std::string sheet = std::string(BW_MEDIA_DIR) + "/gallery-gui.png";
    ASSERT_TRUE(std::filesystem::exists(sheet)) << sheet;
    Ogre::Image image;
    std::ifstream file(sheet, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&file, false));
    ASSERT_NO_THROW(image.load(stream, "png"));
    // The whole 1024 x 768 menu on top, the pictures below it.
    EXPECT_GE(image.getWidth(), 1024u);
    EXPECT_GT(image.getHeight(), 768u + 400u);
    EXPECT_GE(
        std::filesystem::last_write_time(sheet),
        std::filesystem::last_write_time(std::string(BW_MEDIA_DIR) + "/gui/btn_new_norm.png"));
}

}  // namespace

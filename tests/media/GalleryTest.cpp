// The gallery renders every mesh under the test display, tiles images into
// a second sheet and draws an overview picture of each level file; bad input
// gets a clear error and no picture.
#include <OgreCodec.h>
#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "BuildPaths.h"
#include "model/Level.h"
#include "model/LevelScript.h"
#include "support/HeadlessOgre.h"

namespace bwtest {
namespace {

namespace fs = std::filesystem;

const std::string kGallery = std::string(BW_BINARY_DIR) + "/tools/gallery/bw_gallery";

struct PngSize {
    unsigned width = 0, height = 0;
};

// Width and height from a PNG's header; zero when it is not a PNG.
PngSize pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    PngSize size;
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return size;
    size.width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    size.height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    return size;
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(BW_BINARY_DIR) / "test-data" / "gallery";
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(kGallery)) << kGallery << " was not built";
    }
    int run(const std::string& args) {
        const std::string command =
            kGallery + " " + args + " >" + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::ifstream in(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

TEST_F(GalleryTest, RendersEveryMeshIntoOneSheet) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "the gallery needs the test display: run the tests through ./test";
    const fs::path sheet = dir / "meshes.png";
    ASSERT_EQ(run("--meshes " + sheet.string()), 0) << output();
    const PngSize size = pngSize(sheet);
    EXPECT_GE(size.width, 256u * 3);
    EXPECT_GE(size.height, 256u * 2);
    // Every mesh of the media folder is listed as rendered.
    const std::string out = output();
    for (const auto& entry : fs::directory_iterator(fs::path(BW_MEDIA_DIR) / "meshes")) {
        if (entry.path().extension() == ".mesh") {
            EXPECT_NE(out.find(entry.path().filename().string()), std::string::npos)
                << entry.path().filename();
        }
    }
}

TEST_F(GalleryTest, TilesImagesIntoASecondSheet) {
    const fs::path sheet = dir / "images.png";
    const std::string textures = std::string(BW_MEDIA_DIR) + "/textures/";
    ASSERT_EQ(run("--images " + sheet.string() + " " + textures + "crate.png " + textures +
                  "bg_hills.png " + textures + "stones_limestone.png"),
              0)
        << output();
    const PngSize size = pngSize(sheet);
    EXPECT_EQ(size.width % 320, 0u);
    EXPECT_GE(size.width, 320u * 2);
    EXPECT_GT(size.height, 0u);
}

TEST_F(GalleryTest, AMissingImageIsAClearErrorAndWritesNoSheet) {
    const fs::path sheet = dir / "bad.png";
    EXPECT_EQ(run("--images " + sheet.string() + " " + (dir / "nope.png").string()), 1);
    EXPECT_NE(output().find("nope.png"), std::string::npos) << output();
    EXPECT_FALSE(fs::exists(sheet));
}

// A PNG read with the game's codec.
Ogre::Image loadPicture(const fs::path& file) {
    auto& root = HeadlessOgre::instance().root();
    if (!Ogre::Codec::isCodecRegistered("png"))
        root.loadPlugin(std::string(BW_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(file.string(), in.get(), false));
    Ogre::Image image;
    image.load(stream, "png");
    return image;
}

// The share of the picture taken by its most common colour.
double commonestColourShare(const Ogre::Image& image) {
    std::map<Ogre::uint32, size_t> counts;
    size_t most = 0;
    for (size_t y = 0; y < image.getHeight(); ++y) {
        for (size_t x = 0; x < image.getWidth(); ++x) {
            most = std::max(most, ++counts[image.getColourAt(x, y, 0).getAsRGBA() | 0xff]);
        }
    }
    return double(most) / double(image.getWidth() * image.getHeight());
}

// Pixels of the caption's white in the lower left corner, where the name goes.
size_t captionPixels(const Ogre::Image& image) {
    size_t lit = 0;
    for (size_t y = image.getHeight() - 40; y < image.getHeight(); ++y) {
        for (size_t x = 0; x < 400; ++x) {
            const Ogre::ColourValue c = image.getColourAt(x, y, 0);
            if (std::abs(c.r - 235 / 255.0f) < 0.01f && std::abs(c.g - c.r) < 0.01f &&
                std::abs(c.b - c.r) < 0.01f)
                ++lit;
        }
    }
    return lit;
}

const std::string kBundledLevel = std::string(BW_BINARY_DIR) + "/levels/TutorialLevel.level";

TEST_F(GalleryTest, DrawsAnOverviewOfABundledLevel) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "the gallery needs the test display: run the tests through ./test";
    ASSERT_TRUE(fs::exists(kBundledLevel)) << kBundledLevel;
    const fs::path folder = dir / "levels";
    ASSERT_EQ(run("--levels " + folder.string() + " " + kBundledLevel), 0) << output();
    const fs::path picture = folder / "TutorialLevel.png";
    ASSERT_TRUE(fs::exists(picture)) << output();

    // As wide as asked, as high as the level's shape needs, and the size the
    // tool reports.
    const PngSize size = pngSize(picture);
    EXPECT_EQ(size.width, 1600u);
    EXPECT_GE(size.height, 400u);
    EXPECT_LE(size.height, 1000u);
    std::smatch m;
    const std::string out = output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex("TutorialLevel (\\d+)x(\\d+)"))) << out;
    EXPECT_EQ(std::stoul(m[1]), size.width);
    EXPECT_EQ(std::stoul(m[2]), size.height);

    // A real picture: no flat colour, and the level's name written on it.
    const Ogre::Image image = loadPicture(picture);
    EXPECT_LT(commonestColourShare(image), 0.5);
    EXPECT_GT(captionPixels(image), 200u);
}

TEST_F(GalleryTest, ALevelThatCannotBeReadIsNamedAndTheOthersAreStillDrawn) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr)
        << "the gallery needs the test display: run the tests through ./test";
    const fs::path folder = dir / "levels";
    const fs::path broken = dir / "Broken.level";
    std::ofstream(broken) << "<?xml version=\"1.0\"?>\n<boost_serialization>half a level";
    const fs::path missing = dir / "Missing.level";
    // A level that reads but has no element: nothing to draw.
    const fs::path empty = dir / "Empty.level";
    Level none;
    none.setFilename("Empty.level");
    none.save(empty.string());
    // A level whose only element is a speck: it draws nothing to see.
    const fs::path speck = dir / "Speck.level";
    std::istringstream speckText("file Speck.level\nground G 0 0 0.001 0.001\n");
    readLevelScript(speckText, "Speck.level.txt")->save(speck.string());

    EXPECT_EQ(run("--levels " + folder.string() + " " + broken.string() + " " + kBundledLevel +
                  " " + missing.string() + " " + empty.string() + " " + speck.string()),
              1);
    const std::string out = output();
    EXPECT_NE(out.find(broken.string()), std::string::npos) << out;
    EXPECT_NE(out.find(missing.string()), std::string::npos) << out;
    EXPECT_NE(out.find(empty.string() + "' has nothing to show"), std::string::npos) << out;
    EXPECT_NE(out.find(speck.string() + "' draws nothing"), std::string::npos) << out;
    EXPECT_NE(out.find("4 of 5 levels"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(folder / "Broken.png"));
    EXPECT_FALSE(fs::exists(folder / "Missing.png"));
    EXPECT_FALSE(fs::exists(folder / "Empty.png"));
    EXPECT_FALSE(fs::exists(folder / "Speck.png"));
    // The good level among them is drawn all the same.
    EXPECT_TRUE(fs::exists(folder / "TutorialLevel.png")) << out;
}

TEST_F(GalleryTest, NoArgumentsPrintUsage) {
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(output().find("usage"), std::string::npos);
    EXPECT_EQ(run("--levels " + (dir / "levels").string()), 2);
    EXPECT_NE(output().find("at least one level"), std::string::npos) << output();
}

}  // namespace
}  // namespace bwtest

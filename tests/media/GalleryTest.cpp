// The gallery renders every mesh under the test display and tiles images into
// a second sheet; bad input gets a clear error and no sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuildPaths.h"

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

TEST_F(GalleryTest, NoArgumentsPrintUsage) {
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(output().find("usage"), std::string::npos);
}

}  // namespace
}  // namespace bwtest

/*
 * These tests cover installBundledLevels, which copies the .level files from a bundled folder into
 * the player's Levels folder. It returns the names it copied, in name order, and never touches a
 * file the player already has. The fixture builds a separate tree for each test under the build
 * folder and deletes it afterwards. The bundled folder is created, but the Levels folder is not,
 * so installing has to create it. The last test checks the real build output instead of the
 * fixture's files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "app/BundledLevels.h"

namespace fs = std::filesystem;

namespace {

class BundledLevelsTest : public ::testing::Test {
protected:
    // The root is named after the running test, so no two tests share files.
    void SetUp() override {
        root = fs::path(BW_BINARY_DIR) / "test-data" / "screens" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        bundled = root / "bundled";
        levels = root / "user" / "Levels";
        fs::create_directories(bundled);
    }
    void TearDown() override { fs::remove_all(root); }

    // Binary mode lets the tests compare content byte for byte.
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> install() {
        return installBundledLevels(bundled.string(), levels.string());
    }

    fs::path root, bundled, levels;
};

// The expected result is in name order, not in the order the files were written.
TEST_F(BundledLevelsTest, CopiesEveryBundledLevelIntoAMissingLevelsFolder) {
    write(bundled / "TutorialLevel.level", "tutorial");
    write(bundled / "Second.level", "second");
    EXPECT_EQ((std::vector<std::string>{"Second.level", "TutorialLevel.level"}), install());
    EXPECT_EQ("tutorial", read(levels / "TutorialLevel.level"));
    EXPECT_EQ("second", read(levels / "Second.level"));
    // Nothing else is left behind, not even a temporary file.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(levels), fs::directory_iterator()));
}

// Whether a file already exists is all that decides it; its content is never compared. A second
// install therefore returns nothing and leaves the player's edit alone.
TEST_F(BundledLevelsTest, NeverReplacesALevelThePlayerAlreadyHas) {
    write(bundled / "TutorialLevel.level", "bundled, no best times");
    write(bundled / "Second.level", "second");
    fs::create_directories(levels);
    write(levels / "TutorialLevel.level", "the player's copy with best times");
    EXPECT_EQ(std::vector<std::string>{"Second.level"}, install());
    EXPECT_EQ("the player's copy with best times", read(levels / "TutorialLevel.level"));
    // Starting the game again installs nothing and changes nothing.
    write(levels / "Second.level", "edited");
    EXPECT_TRUE(install().empty());
    EXPECT_EQ("edited", read(levels / "Second.level"));
}

TEST_F(BundledLevelsTest, AnEmptyOrDamagedLevelOfThePlayerIsStillNotReplaced) {
    // The player's file is theirs to mend or delete; deleting it brings the
    // bundled one back at the next start.
    write(bundled / "TutorialLevel.level", "tutorial");
    fs::create_directories(levels);
    // An empty file still counts as the player's level.
    write(levels / "TutorialLevel.level", "");
    EXPECT_TRUE(install().empty());
    EXPECT_EQ("", read(levels / "TutorialLevel.level"));
    fs::remove(levels / "TutorialLevel.level");
    EXPECT_EQ(std::vector<std::string>{"TutorialLevel.level"}, install());
    EXPECT_EQ("tutorial", read(levels / "TutorialLevel.level"));
}

// Only regular files whose extension is exactly .level are copied. The backup's extension is
// ".level~", and a folder named like a level is skipped.
TEST_F(BundledLevelsTest, OnlyLevelFilesAreInstalled) {
    write(bundled / "TutorialLevel.level", "tutorial");
    write(bundled / "notes.txt", "not a level");
    write(bundled / "TutorialLevel.level~", "editor backup");
    fs::create_directories(bundled / "Folder.level");
    EXPECT_EQ(std::vector<std::string>{"TutorialLevel.level"}, install());
    EXPECT_FALSE(fs::exists(levels / "notes.txt"));
    EXPECT_FALSE(fs::exists(levels / "Folder.level"));
}

// Without a bundled folder the call returns nothing, raises no error and does not create the
// Levels folder.
TEST_F(BundledLevelsTest, WithoutBundledLevelsTheGameStillStarts) {
    fs::remove_all(bundled);
    EXPECT_TRUE(install().empty());
    EXPECT_FALSE(fs::exists(levels));
}

// This test reads the build's real output and is skipped when that output is absent.
TEST_F(BundledLevelsTest, TheBuildBundlesTheTutorialAndTheLevelsAfterIt) {
    const fs::path built = fs::path(BW_BINARY_DIR) / BundledLevelsFolder;
    if (!fs::is_directory(built)) GTEST_SKIP() << "the levels are not built in this build";
    EXPECT_TRUE(fs::is_regular_file(built / "TutorialLevel.level"));
    int levelCount = 0;
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() == ".level") ++levelCount;
    }
    EXPECT_GE(levelCount, 3);
}

}  // namespace

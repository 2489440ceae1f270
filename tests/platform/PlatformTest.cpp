/*
 * These tests cover the user-data folder, which is worked out from environment variables, along
 * with folder creation, atomic file replacement and the clearing of leftover temporary files. All
 * of them use the real file system. ScopedEnv changes one variable for the length of a scope and
 * then puts back its earlier value or its absence. scratch gives each test its own empty folder
 * under the build tree, so a run never sees files left by an earlier one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "BuildPaths.h"
#include "platform/AtomicFile.h"
#include "platform/UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Scopes nest: an inner ScopedEnv is destroyed first and restores the value the outer one set.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // mHadOld tells a variable that was absent apart from one that was set, so that the
        // destructor unsets the first kind instead of setting it.
        if (const char* old = std::getenv(name)) mOld = old, mHadOld = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mHadOld)
            ::setenv(mName.c_str(), mOld.c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }

private:
    // The name is copied because the destructor cannot rely on the caller's pointer still being
    // valid.
    std::string mName, mOld;
    bool mHadOld = false;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Any folder with this name is removed first, so every test starts empty even after a crashed run.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::path(BW_BINARY_DIR) / "test-scratch" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

// The paths are joined as text. Each subfolder name begins with a slash while the base ends with
// one, hence the doubled slash that these expectations fix exactly.
TEST(UserDataFolder, FollowsXdgDataHomeAndAppendsTheGamesFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", "/some/where");
    EXPECT_EQ(getUserDataFolder(), "/some/where/Moorfield Games/Brindlewick/1.0/");
    EXPECT_EQ(getSavesFolder(), "/some/where/Moorfield Games/Brindlewick/1.0//Saves/");
    EXPECT_EQ(getLevelsFolder(), "/some/where/Moorfield Games/Brindlewick/1.0//Levels/");
    EXPECT_EQ(getElementsFolder(), "/some/where/Moorfield Games/Brindlewick/1.0//Elements/");
}

// HOME is set for the whole test. The inner scopes check both an unset XDG_DATA_HOME and a
// relative one, and each falls back to .local/share under HOME.
TEST(UserDataFolder, DefaultsToLocalShareUnderHomeWhenXdgIsUnsetOrRelative) {
    ScopedEnv home("HOME", "/home/tess");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(getUserDataFolder(), "/home/tess/.local/share/Moorfield Games/Brindlewick/1.0/");
    }
    {
        // The XDG rules ignore a relative path.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");
        EXPECT_EQ(getUserDataFolder(), "/home/tess/.local/share/Moorfield Games/Brindlewick/1.0/");
    }
}

// Creation can run again safely once the folders exist. When a folder cannot be made, the
// runtime_error has to name the game's folder so that the player can find the problem.
TEST(UserDataFolder, CreatesAllFoldersAndReportsOneThatCannotBeMade) {
    fs::path dir = scratch("folders");
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.c_str());
        createUserDataFolders();
        EXPECT_TRUE(fs::is_directory(getSavesFolder()));
        EXPECT_TRUE(fs::is_directory(getLevelsFolder()));
        EXPECT_TRUE(fs::is_directory(getElementsFolder()));
        createUserDataFolders();  // a second start finds them and is content
    }
    // A plain file where the data home should be: the folder cannot be made.
    std::ofstream(dir / "blocker") << "x";
    // With the data home pointing at a regular file, no subfolder can be created beneath it.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "blocker").c_str());
    try {
        createUserDataFolders();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Brindlewick"), std::string::npos) << e.what();
    }
}

// The second, shorter content must replace the file completely, leaving no tail of the first. A
// single entry in the folder shows that no temporary file remains.
TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    fs::path dir = scratch("atomic-replace");
    fs::path file = dir / "level.level";
    writeFileAtomically(file.string(), [](std::ostream& out) { out << "first version, long"; });
    writeFileAtomically(file.string(), [](std::ostream& out) { out << "second"; });
    EXPECT_EQ(readFile(file), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The writer fails partway through. The error must carry both the target's file name and the
// writer's own message, the old content must survive, and the temporary file must be gone.
TEST(AtomicFile, AFailingWriterKeepsTheOldFileAndReportsTheName) {
    fs::path dir = scratch("atomic-fail");
    fs::path file = dir / "game.sav";
    writeFileAtomically(file.string(), [](std::ostream& out) { out << "precious"; });
    try {
        writeFileAtomically(file.string(), [](std::ostream& out) {
            out << "half";
            throw std::runtime_error("serializer broke");
        });
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("game.sav"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("serializer broke"), std::string::npos);
    }
    EXPECT_EQ(readFile(file), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A parent folder that does not exist raises an error instead of silently writing nothing.
TEST(AtomicFile, AFolderThatCannotBeWrittenIsReportedNotIgnored) {
    EXPECT_THROW(
        writeFileAtomically("/nonexistent-folder/x.level", [](std::ostream& o) { o << 1; }),
        std::runtime_error);
}

// A file is removed only if its name is a dot, the target's name, a dot and a suffix of letters
// and digits, and it is older than the default age. The call returns how many files it removed. A
// file written just now survives the default age but goes when the age is 0, and a missing folder
// gives 0 rather than an error.
TEST(AtomicFile, TemporariesOfAKilledSaveAreClearedOnceOldButNothingElse) {
    fs::path dir = scratch("atomic-leftovers");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    auto make = [&](const std::string& name, bool old) {
        std::ofstream(dir / name) << "x";
        if (old) fs::last_write_time(dir / name, longAgo);
    };
    make(".game.sav.Ab12Cd", true);      // a save killed in an earlier session
    make(".level.level.Zz09yy", false);  // a save that may be under way now
    make("game.sav", true);
    make(".hidden-notes", true);  // not a name our saves ever use
    make(".x.sav.ab-12c", true);  // nor this one (mkstemp uses letters and digits)
    EXPECT_EQ(removeAbandonedTemporaryFiles(dir.string()), 1);
    EXPECT_FALSE(fs::exists(dir / ".game.sav.Ab12Cd"));
    for (const char* kept : {".level.level.Zz09yy", "game.sav", ".hidden-notes", ".x.sav.ab-12c"}) {
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    }
    EXPECT_EQ(removeAbandonedTemporaryFiles(dir.string(), 0), 1);  // the young one, when asked
    EXPECT_EQ(removeAbandonedTemporaryFiles((dir / "missing").string()), 0);
}

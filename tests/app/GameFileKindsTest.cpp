// The file tools know every file the game keeps: levels, element prototypes,
// saved games and the options file can each be checked, shown and rewritten.
// (This program links the whole game, as the brindlewick-level tool does.)
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/OptionsFile.h"
#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"
#include "model/Game.h"
#include "model/IRepresentation.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives each test its own empty folder under the system temp directory, named after
// the test, so no two tests share files; the folder is cleared before and after each test.
class GameFileKinds : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("bw-file-kinds-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first means files left by an earlier aborted run of the same test cannot leak
        // into this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Reads the whole file as raw bytes, so line endings are compared exactly as written.
    static std::string readText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeText(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // Check, show and rewrite: the rewritten file is the same, and the shown
    // text holds every expected piece.
    static void expectWorks(const std::string& file, const std::vector<std::string>& shown) {
        // The kind is chosen from the file's name alone. An ASSERT failure here returns from this
        // helper only, so the calling test carries on to its next step.
        const ArchiveFileKind* kind = findArchiveFileKind(file);
        ASSERT_NE(nullptr, kind) << file;
        EXPECT_NO_THROW(kind->check(file));
        // Requires the kind to offer a show step before it is called.
        ASSERT_TRUE(kind->show);
        std::ostringstream out;
        kind->show(file, out);
        for (const std::string& piece : shown)
            EXPECT_NE(std::string::npos, out.str().find(piece)) << piece << " in\n" << out.str();
        // The comparison is byte for byte: rewrite must reproduce exactly what saving produced.
        const std::string before = readText(file);
        kind->rewrite(file);
        EXPECT_EQ(before, readText(file));
    }

    // A damaged copy is refused with the file's name, and left where it is.
    static void expectDamagedRefused(const std::string& file) {
        // Keeping only the first 120 bytes cuts the archive short so it cannot be parsed; a file
        // of 120 bytes or fewer would be left whole.
        const std::string damaged = readText(file).substr(0, 120);
        writeText(file, damaged);
        const ArchiveFileKind* kind = findArchiveFileKind(file);
        // The check step and the rewrite step are each run in turn against the same damaged file.
        for (const auto& use : {kind->check, kind->rewrite}) {
            try {
                use(file);
                ADD_FAILURE() << "a damaged " << kind->name << " file was accepted";
            } catch (const std::exception& e) {
                // The exception message must contain the full path, so the user can tell which
                // file failed.
                EXPECT_NE(std::string::npos, std::string(e.what()).find(file)) << e.what();
            }
            // Checked after each attempt: neither step may shorten, replace or move the damaged
            // file.
            EXPECT_EQ(damaged, readText(file));
        }
    }

    fs::path folder;
};

}  // namespace

// The set of suffixes must be exactly these four, so adding or dropping a kind fails here;
// duplicate suffixes would collapse in the set.
TEST_F(GameFileKinds, EveryKindTheGameKeepsIsKnown) {
    std::set<std::string> suffixes;
    for (const ArchiveFileKind& kind : getArchiveFileKinds()) suffixes.insert(kind.suffix);
    EXPECT_EQ((std::set<std::string>{".level", ".element", ".sav", "options.cfg"}), suffixes);
    // Matching is by the end of the path, so a folder prefix is allowed.
    EXPECT_EQ("saved game", findArchiveFileKind("Saves/Zed.sav")->name);
    // "options.cfg" is a whole file name rather than an extension, and it still matches at the end
    // of an absolute path.
    EXPECT_EQ("options", findArchiveFileKind("/home/a/options.cfg")->name);
}

// Saves a game holding one collectable, then expects the shown text to give the player, the level,
// the count, and the pickup's name with its effect.
TEST_F(GameFileKinds, SavedGames) {
    auto pickup = boost::make_shared<Pickup>();
    pickup->getRepresentation()->setName("JumpIdol");
    pickup->getPickupController()->setEffect(PickupController::IncreasedJump);
    Game game("TowerLevel.level", "Zed");
    game.addCollectable(*pickup);
    const std::string file = path("Zed.sav");
    saveToFile(file, "Game", game);
    expectWorks(file, {"Player: Zed", "Level: TowerLevel.level", "Collectables: 1",
                       "JumpIdol  increased_jump"});
    expectDamagedRefused(file);
}

TEST_F(GameFileKinds, OptionsFiles) {
    GameOptions options;
    options.addBinding(GameOptions::Jump, GameOptions::Binding(3));
    const std::string file = path("options.cfg");
    saveOptionsFile(file, options);
    // Quit (action 0) is on key 1, Jump (3) keeps key 57 and gains joystick button 3, and the last
    // action, 14, is listed.
    expectWorks(file, {"0 Quit:  key 1", "3 Jump:  key 57  joystick button 3", "14 EditorDown:"});
    expectDamagedRefused(file);
    // Loading at game start moves a broken options file to ".bad" (see OptionsFileTest), but these
    // tools must leave it in place.
    EXPECT_FALSE(fs::exists(file + ".bad")) << "the tool must not put the file aside";
}

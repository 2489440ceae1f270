// The saved game: its file in the saves folder, the pickups it carries, and
// player names that cannot be file names.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "elements/TimedEffectHandler.h"
#include "gameplay/Player.h"
#include "model/ArchiveFile.h"
#include "model/Game.h"
#include "model/IRepresentation.h"
#include "platform/UserDataFolder.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file into one string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Marked to be kept at level end, like a pickup the game carries on.
boost::shared_ptr<Pickup> makePickup(const std::string& name, int effect, float duration) {
    boost::shared_ptr<Pickup> pickup = boost::make_shared<Pickup>();
    pickup->getRepresentation()->setName(name);
    pickup->getPickupController()->setEffect(effect);
    pickup->getPickupController()->setDuration(duration);
    pickup->setShouldLoseAtLevelEnd(false);
    return pickup;
}

// Every file anywhere under the data folder's parent, to see where saves land.
std::set<std::string> filesAround() {
    std::set<std::string> files;
    // The walk starts at XDG_DATA_HOME when it is set, else at the parent of the user data folder;
    // it stops quietly on the first error, and paths are made canonical so the sets taken before
    // and after compare.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path root = xdg ? fs::path(xdg) : fs::path(getUserDataFolder()).parent_path();
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) files.insert(fs::weakly_canonical(it->path()).string());
    }
    return files;
}

class SavedGameTest : public ::testing::Test {
protected:
    // The saves folder is emptied before each test so file counts and names start fresh.
    void SetUp() override {
        createUserDataFolders();
        for (const auto& entry : fs::directory_iterator(getSavesFolder())) fs::remove(entry);
    }
    // The name is joined to the folder with no separator added, the same path getSavePath gives in
    // OrdinaryNamesAreAccepted.
    std::string savePath(const std::string& name) { return getSavesFolder() + name + ".sav"; }
};

TEST_F(SavedGameTest, SavingWritesNameDotSavInTheSavesFolderAndOverwritesIt) {
    // Saving twice under one player name overwrites the file: one .sav remains, holding the second
    // level.
    Game game("TutorialLevel.level", "Tess");
    game.save();
    ASSERT_TRUE(fs::exists(savePath("Tess")));
    EXPECT_NE(std::string::npos, readFile(savePath("Tess")).find("TutorialLevel.level"));

    game.setCurrentLevelFilename("SecondLevel.level");
    game.save();
    const Game loaded = Game::load(savePath("Tess"));
    EXPECT_EQ("SecondLevel.level", loaded.getCurrentLevelFilename());
    EXPECT_EQ("Tess", loaded.getPlayerName());
    int saves = 0;
    for (const auto& entry : fs::directory_iterator(getSavesFolder())) {
        (void)entry;
        ++saves;
    }
    EXPECT_EQ(1, saves);
}

TEST_F(SavedGameTest, TheSaveFileHasTheGamesTags) {
    Game("TutorialLevel.level", "Tess").save();
    const std::string text = readFile(savePath("Tess"));
    // An empty collection is still written, with a count of 0.
    for (const char* tag : {"<Game ", "<CurrentLevelFilename>", "<PlayerName>Tess</PlayerName>",
                            "<Collectables", "<count>0</count>"}) {
        EXPECT_NE(std::string::npos, text.find(tag)) << tag;
    }
}

TEST_F(SavedGameTest, TwoCollectedPickupsComeBackInOrderWithTheirEffects) {
    Game game("TutorialLevel.level", "Tess");
    boost::shared_ptr<Pickup> jump = makePickup("JumpIdol", PickupController::IncreasedJump, 7);
    boost::shared_ptr<Pickup> pause = makePickup("PauseIdol", PickupController::PauseTime, 20);
    game.addCollectable(*jump);
    game.addCollectable(*pause);
    ASSERT_EQ(2u, game.getCollectables().size());
    // The list holds the same shared pickup that was passed in, first in the order added.
    EXPECT_EQ(jump, game.getCollectables().front());
    game.save();

    const Game loaded = Game::load(savePath("Tess"));
    ASSERT_EQ(2u, loaded.getCollectables().size());
    const Pickup& first = *loaded.getCollectables().front();
    const Pickup& second = *loaded.getCollectables().back();
    EXPECT_EQ("JumpIdol", first.getName());
    EXPECT_EQ("PauseIdol", second.getName());
    EXPECT_FALSE(first.getShouldLoseAtLevelEnd());
    EXPECT_EQ(PickupController::IncreasedJump, first.getPickupController()->getEffect());
    EXPECT_FLOAT_EQ(7, first.getPickupController()->getDuration());
    // The mesh follows the effect read back, and the loaded controller is bound to the loaded
    // pickup.
    EXPECT_EQ("Idol1b.mesh", first.getRepresentation()->getModelName());
    EXPECT_EQ(PickupController::PauseTime, second.getPickupController()->getEffect());
    EXPECT_EQ(&first, &first.getPickupController()->getElement());
}

TEST_F(SavedGameTest, ALoadedPickupStillWorks) {
    Game game("TutorialLevel.level", "Tess");
    boost::shared_ptr<Pickup> jump = makePickup("JumpIdol", PickupController::IncreasedJump, 2);
    game.addCollectable(*jump);
    game.save();
    const Game loaded = Game::load(savePath("Tess"));

    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    Pickup& pickup = *loaded.getCollectables().front();
    player->collide(pickup);
    pickup.collide(*player);
    EXPECT_FLOAT_EQ(80, player->getJumpVelocity().y);
    // The loaded duration of 2 s is used: an update of 2.5 s passes it and the jump drops from 80
    // back to 50.
    pickup.update(2.5f);
    EXPECT_FLOAT_EQ(50, player->getJumpVelocity().y);
}

TEST_F(SavedGameTest, AnEffectStillRunningOnThePlayerInTheSceneSaves) {
    bwtest::TestWorld world;
    Player& player = world.addPlayer(Ogre::Vector3::ZERO);
    Pickup& pickup =
        world.addPickup("Idol", Ogre::Vector3(40, 0, 0), PickupController::IncreasedJump);
    player.collide(pickup);
    pickup.collide(player);
    world.step();  // the pickup leaves the level, the player runs its effect
    // The pickup is no longer built into the scene while its handler still acts on the player;
    // saving must not fail on that, and the loaded handler has no affected player.
    ASSERT_FALSE(pickup.isBuilt());
    Game game("Level2.level", "Tess");
    game.addCollectable(pickup);
    EXPECT_NO_THROW(game.save());
    const Game loaded = Game::load(savePath("Tess"));
    ASSERT_EQ(1u, loaded.getCollectables().size());
    const TimedEffectHandler& handler = static_cast<const TimedEffectHandler&>(
        *loaded.getCollectables().front()->getPickupController()->getEffectHandler());
    EXPECT_FALSE(handler.getAffectedPlayer());
}

TEST_F(SavedGameTest, BadPlayerNamesAreRefused) {
    // The nul name is built with an explicit length of 5 so the string keeps the byte; each name
    // is refused by the constructor and by getSavePath, and findPlayerNameFault gives a non-empty
    // reason.
    for (const std::string& name : std::vector<std::string>{
             "", ".", "..", "a/b", "../Escape", "/tmp/Escape", "a\\b", "tab\there", "line\nbreak",
             std::string("nul\0x", 5), std::string("del\x7f")}) {
        EXPECT_THROW(Game("TutorialLevel.level", name), InvalidPlayerNameError) << name;
        EXPECT_THROW(Game::getSavePath(name), InvalidPlayerNameError) << name;
        EXPECT_NE("", Game::findPlayerNameFault(name)) << name;
    }
    // A name of 300 characters is refused for its length alone.
    EXPECT_THROW(Game("TutorialLevel.level", std::string(300, 'a')), InvalidPlayerNameError);
}

TEST_F(SavedGameTest, OrdinaryNamesAreAccepted) {
    // Spaces, non-ASCII letters, leading dots and a leading dash are allowed, and each name maps
    // straight to name.sav in the saves folder.
    for (const std::string& name :
         std::vector<std::string>{"Tess", "Tess Weaver", "Ünal", "...dots", "a.b", "-x"}) {
        EXPECT_EQ("", Game::findPlayerNameFault(name)) << name;
        EXPECT_EQ(getSavesFolder() + name + ".sav", Game::getSavePath(name));
    }
}

TEST_F(SavedGameTest, NoSaveLandsOutsideTheSavesFolder) {
    const std::set<std::string> before = filesAround();
    // A save whose stored name was edited to climb out of the folder.
    Game("TutorialLevel.level", "Tess").save();
    std::string text = readFile(savePath("Tess"));
    const std::string from = "<PlayerName>Tess</PlayerName>";
    // The edited save names ../Escape; loading it fails as an archive error rather than giving a
    // game with that name.
    text.replace(text.find(from), from.size(), "<PlayerName>../Escape</PlayerName>");
    {
        std::ofstream out(savePath("Edited"));
        out << text;
    }
    EXPECT_THROW(Game::load(savePath("Edited")), ArchiveFileError);

    for (const std::string& name : std::vector<std::string>{"../Escape", "../../Escape", ".."}) {
        // Names that climb out of the folder are refused when saving.
        EXPECT_THROW(Game("TutorialLevel.level", name).save(), InvalidPlayerNameError);
    }
    std::set<std::string> after = filesAround();
    // Every file that appeared during the test must sit directly in the saves folder.
    for (const std::string& file : after) {
        if (before.count(file)) continue;
        EXPECT_TRUE(fs::equivalent(getSavesFolder(), fs::path(file).parent_path())) << file;
    }
    EXPECT_FALSE(fs::exists(getUserDataFolder() + "/Escape.sav"));
}

TEST_F(SavedGameTest, ADamagedSaveIsRefusedNamingTheFile) {
    {
        std::ofstream out(savePath("Broken"));
        // A save cut off inside the XML; the error reports the path of the file.
        out << "<?xml version=\"1.0\"?><boost_serialization";
    }
    try {
        Game::load(savePath("Broken"));
        FAIL() << "a damaged save loaded";
    } catch (const ArchiveFileError& e) {
        EXPECT_EQ(savePath("Broken"), e.getPath());
    }
}

TEST_F(SavedGameTest, CopiesShareThePickups) {
    Game game("TutorialLevel.level", "Tess");
    boost::shared_ptr<Pickup> jump = makePickup("JumpIdol", PickupController::IncreasedJump, 7);
    game.addCollectable(*jump);
    const Game copy(game);
    // Copying a Game shares its pickups rather than copying them.
    EXPECT_EQ(game.getCollectables().front(), copy.getCollectables().front());
    EXPECT_EQ("Tess", copy.getPlayerName());
}

}  // namespace

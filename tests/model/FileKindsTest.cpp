// What the brindlewick-level tool does with level and prototype files.
#include <gtest/gtest.h>

#include <sstream>

#include "ModelTestSupport.h"
#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"

using modeltest::readText;
using modeltest::TempFolder;

namespace {

// Saves a level with a music file, death height -20, one Exit named GoalExit at (4, 2, 0) and one
// best time of 65 seconds, then returns its path inside the temporary folder.
std::string writeSampleLevel(const TempFolder& folder) {
    Level level;
    level.setFilename("Sample.level");
    level.setMusicFilename("sample.ogg");
    level.setDeathHeight(-20);
    ElementPtr exit(new Exit("Next.level"));
    exit->getRepresentation()->setName("GoalExit");
    exit->getRepresentation()->setPosition(Ogre::Vector3(4, 2, 0));
    level.addElement(exit);
    level.addHighScore("Ann", Time(65));
    const std::string path = folder.path("Sample.level");
    level.save(path);
    return path;
}

}  // namespace

// The kind is chosen by the file ending alone, so a leading folder does not matter, and an unknown
// ending gives a null pointer.
TEST(FileKinds, LevelsAndPrototypesAreKnownByTheirEnding) {
    ASSERT_NE(nullptr, findArchiveFileKind("a/b/First.level"));
    EXPECT_EQ("level", findArchiveFileKind("First.level")->name);
    ASSERT_NE(nullptr, findArchiveFileKind("Crate.element"));
    EXPECT_EQ("element prototype", findArchiveFileKind("Crate.element")->name);
    EXPECT_EQ(nullptr, findArchiveFileKind("notes.txt"));
}

// Each element with its class and every property of it and its controller,
// as the editor lists them; then the level's properties and best times.
TEST(FileKinds, ShowListsTheElementsWithTheirPropertiesThenTheLevel) {
    TempFolder folder;
    const std::string path = writeSampleLevel(folder);
    std::ostringstream out;
    findArchiveFileKind(path)->show(path, out);
    const std::string text = out.str();
    // Finds a piece of text and reports the whole output when it is missing. It returns the
    // position so the ordering checks below can compare positions.
    const auto at = [&](const std::string& part) {
        const std::size_t found = text.find(part);
        EXPECT_NE(std::string::npos, found) << "no \"" << part << "\" in:\n" << text;
        return found;
    };
    // The element count must be the very first line.
    EXPECT_EQ(0u, at("Elements: 1\n"));
    // An element line is indented two spaces and gives name, class, position and controller, with
    // two spaces between them.
    const std::size_t exit = at("  GoalExit  Exit  (4, 2, 0)  DefaultController\n");
    EXPECT_LT(exit, at("    Element Properties:\n"));
    EXPECT_LT(exit, at("      NextLevelFilename: Next.level\n"));
    at("      Position_X: 4\n");
    const std::size_t controller = at("    Controller Properties:\n");
    // RotationTime 5 comes from the default controller, since the sample never sets it.
    EXPECT_LT(controller, at("      RotationTime: 5\n"));
    const std::size_t level = at("Level Properties:\n");
    EXPECT_LT(controller, level);
    // The level properties appear in this order, which is alphabetical, and come after the
    // controller block.
    EXPECT_LT(level,
              at("  DeathHeight: -20\n  Filename: Sample.level\n  MusicFilename: sample.ogg\n"));
    // 65 seconds prints as 1:05.
    EXPECT_LT(level, at("Best times: 1\n  Ann  1:05\n"));
}

// Loading and saving again must give back the same bytes, and the rewritten file must still pass
// the check.
TEST(FileKinds, RewriteKeepsTheContent) {
    TempFolder folder;
    const std::string path = writeSampleLevel(folder);
    const std::string before = readText(path);
    findArchiveFileKind(path)->rewrite(path);
    EXPECT_EQ(before, readText(path));
    EXPECT_NO_THROW(findArchiveFileKind(path)->check(path));
}

TEST(FileKinds, PrototypeFilesCheckShowAndRewrite) {
    TempFolder folder;
    ElementPtr exit(new Exit("Next.level"));
    exit->getRepresentation()->setName("Door");
    const std::string path = folder.path("Door.element");
    // The prototype is saved under the root name Element with the .element ending, and that ending
    // is what selects the prototype kind below.
    saveToFile(path, "Element", exit);
    const ArchiveFileKind& kind = *findArchiveFileKind(path);
    EXPECT_NO_THROW(kind.check(path));
    std::ostringstream out;
    kind.show(path, out);
    EXPECT_NE(std::string::npos, out.str().find("Door  Exit"));
    const std::string before = readText(path);
    kind.rewrite(path);
    EXPECT_EQ(before, readText(path));
    // A level is not a prototype.
    EXPECT_THROW(kind.check(writeSampleLevel(folder)), ArchiveFileError);
}

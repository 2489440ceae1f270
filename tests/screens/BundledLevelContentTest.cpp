// The levels that come with the game, as the build wrote them: each can be
// read by the game, starts the player somewhere, and the exits lead from the
// tutorial through every level and back to the tutorial.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "BuildPaths.h"
#include "app/BundledLevels.h"
#include "elements/Pickup.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "support/BuiltBundledLevels.h"

namespace fs = std::filesystem;

namespace {

class BundledLevelContentTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs against an empty set of
    // levels.
    void SetUp() override {
        const fs::path folder = builtBundledLevelsFolder();
        ASSERT_TRUE(fs::is_directory(folder)) << "the build makes " << folder;
        levels = loadBuiltBundledLevels();
    }

    // Each element is matched on its type name in a linear scan. The pointers are borrowed from
    // the level's unique_ptrs and stay valid while the level is held in levels.
    static std::vector<const LevelElement*> ofType(const Level& level, const std::string& type) {
        std::vector<const LevelElement*> found;
        for (const auto& entry : level.getElements()) {
            if (entry.second->getTypeName() == type) found.push_back(entry.second.get());
        }
        return found;
    }

    // The levels are keyed by file name, so a std::map visits them in name order.
    std::map<std::string, std::unique_ptr<Level>> levels;
};

TEST_F(BundledLevelContentTest, TheTutorialAndAtLeastTwoMoreLevelsAreBundled) {
    ASSERT_EQ(1u, levels.count("TutorialLevel.level"));
    EXPECT_GE(levels.size(), 3u);
    // The tutorial shows a pickup, lost again at the level's end.
    const auto pickups = ofType(*levels["TutorialLevel.level"], "Pickup");
    ASSERT_FALSE(pickups.empty());
    // The cast relies on the type name "Pickup" meaning the element really is a Pickup.
    EXPECT_TRUE(static_cast<const Pickup*>(pickups[0])->getShouldLoseAtLevelEnd());
    EXPECT_FALSE(pickups[0]->getRepresentation()->getModelName().empty());
}

// Starts are found by a name prefix rather than by type. Each element's map key must equal its own
// name, because lookups elsewhere go by that key.
TEST_F(BundledLevelContentTest, EveryLevelNamesItselfHasMusicAStartAndOneExit) {
    for (const auto& entry : levels) {
        SCOPED_TRACE(entry.first);
        const Level& level = *entry.second;
        EXPECT_EQ(entry.first, level.getFilename());
        EXPECT_FALSE(level.getMusicFilename().empty());
        int starts = 0;
        for (const auto& element : level.getElements()) {
            // compare(0, 5, ...) also works on names shorter than five characters; it then
            // compares the whole name and fails.
            if (element.first.compare(0, 5, "Start") == 0) ++starts;
            EXPECT_EQ(element.first, element.second->getName());
        }
        EXPECT_EQ(1, starts);
        EXPECT_EQ(1u, ofType(level, "Exit").size());
        EXPECT_FALSE(ofType(level, "BackgroundLayer").empty());
        EXPECT_TRUE(level.getHighScores().empty()) << "a bundled level comes without best times";
    }
}

// insert returns false for a level that was already visited, which ends the loop. Coming back to
// the tutorial with as many levels visited as are bundled means one single loop passes through all
// of them.
TEST_F(BundledLevelContentTest, ExitsLeadFromTheTutorialThroughEveryLevelBackToIt) {
    std::set<std::string> visited;
    std::string current = "TutorialLevel.level";
    while (visited.insert(current).second) {
        ASSERT_EQ(1u, levels.count(current)) << "an exit leads to the missing " << current;
        const auto exits = ofType(*levels[current], "Exit");
        ASSERT_EQ(1u, exits.size()) << current;
        // The cast relies on the type name "Exit" meaning the element is an Exit.
        current = static_cast<const Exit*>(exits[0])->getNextLevelFilename();
    }
    EXPECT_EQ("TutorialLevel.level", current) << "the last level leads back to the first";
    EXPECT_EQ(levels.size(), visited.size()) << "some bundled level cannot be reached";
}

// If several elements are named Start*, the last one visited supplies the start, and with none the
// start stays at the origin.
TEST_F(BundledLevelContentTest, TheStartStandsOnGroundAndTheExitAboveTheDeathHeight) {
    for (const auto& entry : levels) {
        SCOPED_TRACE(entry.first);
        const Level& level = *entry.second;
        Ogre::Vector3 start = Ogre::Vector3::ZERO;
        for (const auto& element : level.getElements()) {
            if (element.first.compare(0, 5, "Start") == 0) {
                start = element.second->getRepresentation()->getPosition();
            }
        }
        EXPECT_GT(start.y, level.getDeathHeight());
        // Some block's top lies just below the start.
        bool onGround = false;
        for (const auto& element : level.getElements()) {
            const IRepresentation& look = *element.second->getRepresentation();
            // Only meshes whose names begin with "ground_" count as ground.
            if (look.getModelName().compare(0, 7, "ground_") != 0) continue;
            const bool horizontal = look.getModelName() == "ground_horizontal.mesh";
            // A horizontal ground mesh is 40 by 8 units and any other is 8 by 40, each multiplied
            // by its scale. For example, a horizontal mesh at y = 0 with scale 1 has its top at 4,
            // so a start at x = 10, y = 6 lies within half the width (20) and less than 5 above
            // the top.
            const float width = look.getScale().x * (horizontal ? 40 : 8);
            const float height = look.getScale().y * (horizontal ? 8 : 40);
            const Ogre::Vector3 centre = look.getPosition();
            const float top = centre.y + height / 2;
            // Only x and y are checked; depth is ignored.
            if (std::abs(start.x - centre.x) < width / 2 && start.y >= top && start.y - top < 5) {
                onGround = true;
            }
        }
        EXPECT_TRUE(onGround);
        const auto exits = ofType(level, "Exit");
        ASSERT_FALSE(exits.empty());
        EXPECT_GT(exits[0]->getRepresentation()->getPosition().y, level.getDeathHeight());
    }
}

// Every music file and every non-empty mesh name that a level refers to must exist among the built
// media. The test is skipped when the build makes no media.
TEST_F(BundledLevelContentTest, TheMusicAndMeshesTheLevelsNameAreMadeByTheBuild) {
    const fs::path media = BW_MEDIA_DIR;
    if (!fs::is_directory(media / "music") || !fs::is_directory(media / "meshes")) {
        GTEST_SKIP() << "this build makes no media";
    }
    for (const auto& entry : levels) {
        SCOPED_TRACE(entry.first);
        EXPECT_TRUE(fs::is_regular_file(media / "music" / entry.second->getMusicFilename()));
        for (const auto& element : entry.second->getElements()) {
            const std::string mesh = element.second->getRepresentation()->getModelName();
            if (mesh.empty()) continue;
            EXPECT_TRUE(fs::is_regular_file(media / "meshes" / mesh)) << mesh;
        }
    }
}

}  // namespace

// What `brindlewick-level play` logs of enemies, on small levels made for the
// test: "damaged" and "died" when the player fells one (which the in-game
// state then takes out of the level on the next frame), and "projectile" for
// every bolt a gunner fires, with the player's damage by that gunner after.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

using tooltest::linesOf;
using tooltest::LogLine;
using tooltest::parseLog;
using tooltest::ToolRun;

namespace {

// A robot walking at the player along a floor.
const char* const FightLevel =
    "file Fight.level\n"
    "death_height -30\n"
    "start Start 0 2\n"
    "ground Floor 60 -4 300 8\n"
    "enemy Robot 60 0 left 200 100\n"
    "exit Exit 200 11 Fight.level\n";

// A gunner far to the right walking at a player who stands still.
const char* const GunnerLevel =
    "file Gunner.level\n"
    "death_height -30\n"
    "start Start 0 2\n"
    "ground Floor 100 -4 400 8\n"
    "ranged_enemy Gunner 200 0 left 500 100 1\n"
    "exit Exit 280 11 Gunner.level\n";

class EnemyEventsTest : public tooltest::ToolTest {};

TEST_F(EnemyEventsTest, ARobotFelledByTheAttackIsDamagedDiesOnceAndLeavesNextFrame) {
    const std::string level = buildLevel("Fight", FightLevel);
    // The robot comes within reach after about a second and a half.
    const ToolRun run =
        playScript(level, "1.2 tap Attack\nend 3\n", {"--trace", "Robot", "--every", "1"});
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    const auto damaged = linesOf(log, "damaged");
    ASSERT_EQ(damaged.size(), 1u) << run.out;
    EXPECT_EQ(damaged[0].at("element"), "Robot");
    EXPECT_EQ(damaged[0].at("by"), "Player");
    EXPECT_EQ(damaged[0].at("amount"), "100");
    EXPECT_EQ(damaged[0].at("health"), "0");
    const auto died = linesOf(log, "died");
    ASSERT_EQ(died.size(), 1u) << run.out;
    EXPECT_EQ(died[0].at("element"), "Robot");
    EXPECT_EQ(died[0].at("frame"), damaged[0].at("frame"));
    // Traced every frame: seen in the frame it died, gone from the next.
    const long diedAt = std::stol(died[0].at("frame"));
    long lastSeen = -1;
    for (const LogLine& line : linesOf(log, "position")) lastSeen = std::stol(line.at("frame"));
    EXPECT_EQ(lastSeen, diedAt + 1);
}

TEST_F(EnemyEventsTest, EveryShotIsLoggedWithItsGunnerAndItsBoltHurtsThePlayer) {
    const std::string level = buildLevel("Gunner", GunnerLevel);
    const ToolRun run = playScript(level, "end 10\n");
    const auto log = parseLog(run.out);
    ASSERT_FALSE(log.empty()) << run.err;
    const auto shots = linesOf(log, "projectile");
    // Its first shot once 5 s have passed. Its own bolt in flight is the
    // first thing it sees, so the next shot waits until that bolt has struck.
    ASSERT_GE(shots.size(), 2u) << run.out;
    EXPECT_NEAR(std::stod(shots[0].at("t")), 5.0, 0.1);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].at("element"), "Gunner_Projectile" + std::to_string(i));
        EXPECT_EQ(shots[i].at("by"), "Gunner");
    }
    const auto damaged = linesOf(log, "damaged");
    ASSERT_FALSE(damaged.empty()) << run.out;
    EXPECT_EQ(damaged[0].at("element"), "Player");
    EXPECT_EQ(damaged[0].at("by"), "Gunner");
    EXPECT_EQ(damaged[0].at("amount"), "35");
    EXPECT_GT(std::stol(damaged[0].at("frame")), std::stol(shots[0].at("frame")));
    EXPECT_LE(std::stol(damaged[0].at("frame")), std::stol(shots[1].at("frame")));
}

}  // namespace

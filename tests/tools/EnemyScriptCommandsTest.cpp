// The level text's enemy lines: each builds the robot it describes, and a
// mistake in one is refused with its place.
#include <gtest/gtest.h>

#include <sstream>

#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "elements/EnemyPrototypes.h"
#include "elements/RangedEnemyController.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelScript.h"

namespace {

// Reads level text from a string, under the file name test.level.txt, and checks three things.
// Each enemy and ranged_enemy line builds an Enemy whose mesh, place, health, sounds and
// controller follow the line's values. Each malformed line raises a LevelScriptError that names
// the file and the line. Both commands appear in the usage text.
std::unique_ptr<Level> read(const std::string& text) {
    std::istringstream in(text);
    return readLevelScript(in, "test.level.txt");
}

TEST(EnemyScriptCommands, BuildTheRobotsTheySay) {
    // Brawler's values are x 10, y -2, direction left, patrol distance 40 and health 150, which
    // the checks below find again. The ranged line adds a seventh value, the cooldown 2.5.
    const auto level = read(
        "file Guards.level\n"
        "enemy Brawler 10 -2 left 40 150\n"
        "ranged_enemy Gunner 100 8 right 0 100 2.5\n");
    const auto& brawler = dynamic_cast<const Enemy&>(level->getElement("Brawler"));
    const IRepresentation& look = *brawler.getRepresentation();
    EXPECT_EQ("robot.mesh", look.getModelName());
    EXPECT_EQ(Ogre::Vector3(0.19f, 0.19f, 0.19f), look.getScale());
    // Its feet where the line says.
    EXPECT_EQ(Ogre::Vector3(10, -2 + enemyprototypes::RobotHalfHeight, 0), look.getPosition());
    EXPECT_TRUE(look.isAffectedByGravity());
    EXPECT_EQ(150, brawler.getHealth());
    EXPECT_EQ("death.wav", brawler.getDeathSound());
    EXPECT_EQ("enemy_damaged.wav", brawler.getDamagedSound());
    EXPECT_EQ("enemy_attack.wav", brawler.getAttackSound());
    // A dynamic_cast to a reference throws std::bad_cast when the controller has another type, so
    // a wrong controller fails the test.
    const auto& walk = dynamic_cast<const EnemyController&>(*brawler.getController());
    EXPECT_FLOAT_EQ(40, walk.getPatrol().getMaxDistance());
    EXPECT_FALSE(walk.getPatrol().isWalkingRight());
    // Facing the way it walks.
    EXPECT_NEAR(-1, (look.getOrientation() * Ogre::Vector3::UNIT_X).x, 1e-5);

    const auto& gunner = dynamic_cast<const Enemy&>(level->getElement("Gunner"));
    const auto& aim = dynamic_cast<const RangedEnemyController&>(*gunner.getController());
    // A patrol distance of 0 is accepted, while -5 is refused in the cases below.
    EXPECT_FLOAT_EQ(0, aim.getPatrol().getMaxDistance());
    EXPECT_TRUE(aim.getPatrol().isWalkingRight());
    EXPECT_FLOAT_EQ(2.5f, aim.getCooldown());
    EXPECT_EQ("death.wav", gunner.getDeathSound());
}

struct BadEnemy {
    const char* line;
    const char* error;
};

class EnemyScriptMistake : public ::testing::TestWithParam<BadEnemy> {};

TEST_P(EnemyScriptMistake, IsRefusedWithItsPlace) {
    try {
        read(std::string("file A.level\n") + GetParam().line + "\n");
        ADD_FAILURE() << "no error";
    } catch (const LevelScriptError& e) {
        // The whole message is compared, so its wording and place are both fixed.
        EXPECT_EQ(std::string("test.level.txt:2: ") + GetParam().error, e.what());
    }
}

// Each case breaks one rule: too few values (5 of 6, or 6 of 7), a direction other than left or
// right, a negative patrol distance, a health of 0, or a negative cooldown.
INSTANTIATE_TEST_SUITE_P(
    Lines, EnemyScriptMistake,
    ::testing::Values(
        BadEnemy{"enemy E 0 0 left 40", "\"enemy\" takes 6 values, not 5"},
        BadEnemy{"enemy E 0 0 up 40 100", "\"up\" is not one of left, right"},
        BadEnemy{"enemy E 0 0 left -5 100", "a round of -5 units cannot be walked"},
        BadEnemy{"enemy E 0 0 left 40 0", "\"0\" must be 1 or more"},
        BadEnemy{"ranged_enemy E 0 0 left 40 100", "\"ranged_enemy\" takes 7 values, not 6"},
        BadEnemy{"ranged_enemy E 0 0 left 40 100 -1", "a cooldown of -1 s cannot be waited"}));

TEST(EnemyScriptCommands, AreListedInTheUsage) {
    // The leading newline lets a command on the usage text's first line match too, since each
    // search looks for the command at the start of a line.
    const std::string usage = "\n" + levelScriptUsage();
    EXPECT_NE(std::string::npos, usage.find("\nenemy <name>"));
    EXPECT_NE(std::string::npos, usage.find("\nranged_enemy <name>"));
}

}  // namespace

// Level text commands for enemies: the patrolling robot and the ranged one.
// Both stand with their feet at (x, y) and walk their round of the given
// length first to the left or to the right.
#include <string>

#include "elements/Enemy.h"
#include "elements/EnemyPrototypes.h"
#include "model/IRepresentation.h"
#include "model/LevelElementController.h"
#include "model/LevelScript.h"
#include "model/PropertyText.h"

namespace {

// Words 2 to 6: x, y, direction, round, health.
void placeEnemy(LevelScriptLine& line, Level& level, const boost::shared_ptr<Enemy>& enemy) {
    const Ogre::Vector3 feet = line.point(2);
    const bool right = line.oneOf(4, {"left", "right"}) == "right";
    const float round = line.number(5);
    // A round of 0 is accepted: the enemy then turns on its first grounded step after moving at
    // all.
    if (round < 0) line.fail("a round of " + line.word(5) + " units cannot be walked");
    enemy->setHealth(line.integer(6, 1));
    // Positions are body centres, so feet at (10, 0) place the centre at (10, 5.47).
    enemy->getRepresentation()->setPosition(feet +
                                            Ogre::Vector3(0, enemyprototypes::RobotHalfHeight, 0));
    // Both settings go through the controller's properties, so melee and ranged controllers take
    // them alike. The prototype already walks right, so only "0" changes anything, turning it to
    // face left.
    LevelElementController& controller = *enemy->getController();
    controller.setProperty("MaxDistance", propertytext::fromFloat(round));
    controller.setProperty("IsWalkingRight", right ? "1" : "0");
    // The enemy is added last, with its position, health and round in place, under the name in
    // word 1.
    line.add(level, enemy, line.word(1));
}

const LevelScriptCommand enemy{
    "enemy",
    "enemy <name> <x> <y> left|right <round> <health>\n"
    "                                       a robot standing at (x, y) that walks\n"
    "                                       <round> units and back, first that way;\n"
    "                                       each hit takes 100 health",
    [](LevelScriptLine& line, Level& level) {
        // Seven words: the command, a name, x, y, the direction, the round and the health.
        line.expectWords(7);
        placeEnemy(line, level, enemyprototypes::makeMeleeEnemy());
    }};

const LevelScriptCommand rangedEnemy{
    "ranged_enemy",
    "ranged_enemy <name> <x> <y> left|right <round> <health> <cooldown>\n"
    "                                       the same, and it shoots at the player\n"
    "                                       ahead, at most once in <cooldown> s\n"
    "                                       (the first time after 5 s)",
    [](LevelScriptLine& line, Level& level) {
        line.expectWords(8);
        // The cooldown is read and checked before the enemy is made, so a bad value fails the line
        // without building anything.
        const float cooldown = line.number(7);
        if (cooldown < 0) line.fail("a cooldown of " + line.word(7) + " s cannot be waited");
        boost::shared_ptr<Enemy> gunner = enemyprototypes::makeRangedEnemy();
        // The cooldown is set before placeEnemy adds the enemy to the level.
        gunner->getController()->setProperty("Cooldown", propertytext::fromFloat(cooldown));
        placeEnemy(line, level, gunner);
    }};

}  // namespace

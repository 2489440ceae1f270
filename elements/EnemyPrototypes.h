// The two kinds of enemy as levels place them: our robot ("robot.mesh" at a
// uniform scale of 0.19) that dies with "death.wav", clangs when hit and
// crackles when it shocks the player; the ranged one with a
// RangedEnemyController. The level builder and the editor's prototypes
// ("MeleeEnemy", "RangedEnemy") start from these.
#pragma once

#include <boost/shared_ptr.hpp>

class Enemy;

namespace enemyprototypes {

const char* const RobotMesh = "robot.mesh";
constexpr float RobotScale = 0.19f;
// Half the robot's height at that scale (the mesh is 57.6 units tall): how
// far above its feet its centre is.
constexpr float RobotHalfHeight = 5.47f;
const char* const DeathSound = "death.wav";
const char* const DamagedSound = "enemy_damaged.wav";
const char* const AttackSound = "enemy_attack.wav";

// Unbuilt, unnamed, at the origin, walking right.
boost::shared_ptr<Enemy> makeMeleeEnemy();
boost::shared_ptr<Enemy> makeRangedEnemy();

}  // namespace enemyprototypes

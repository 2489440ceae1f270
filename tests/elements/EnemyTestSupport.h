// Enemies for the test worlds: a box robot (centred, with a "Walk"
// animation) that patrols or shoots, its death connected to the world's
// removals as the in-game state connects it.
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <string>

#include "support/TestWorld.h"

class Enemy;
class EnemyController;
class LaserBeam;
class RangedEnemyController;

namespace bwtest {

// The test robot: a box this wide (and deep) and high, centred on its origin.
constexpr float enemyWidth = 4;
constexpr float enemyHeight = 10;

enum class EnemyKind { Melee, Ranged };

// An unbuilt enemy of that kind centred there, walking right.
boost::shared_ptr<Enemy> makeEnemy(const std::string& name, const Ogre::Vector3& centre,
                                   EnemyKind kind = EnemyKind::Melee);
// Builds it into the world; its death takes it out of the level next frame.
Enemy& addEnemy(TestWorld& world, const boost::shared_ptr<Enemy>& enemy);
Enemy& addEnemy(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                EnemyKind kind = EnemyKind::Melee);
// An enemy standing on the floor whose top is at y = 0, at x.
Enemy& addStandingEnemy(TestWorld& world, const std::string& name, float x,
                        EnemyKind kind = EnemyKind::Melee);

EnemyController& meleeController(Enemy& enemy);
RangedEnemyController& rangedController(Enemy& enemy);

// A long floor whose top is at y = 0, from x = left to x = right.
void addFloor(TestWorld& world, float left, float right, const std::string& name = "Floor");

}  // namespace bwtest

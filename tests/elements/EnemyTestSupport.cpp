/*
 * Builds test enemies and floors for TestWorld so that each enemy starts standing on the floor.
 * makeEnemy shapes a box robot from a mesh sized by enemyWidth and enemyHeight, names and places
 * it, and gives only ranged enemies a RangedEnemyController. The addEnemy overloads put an enemy
 * into the world and hook its death to the world's removal. addStandingEnemy and addFloor fix the
 * heights so the enemy's bottom and the floor's top meet at y = 0.
 */
#include "EnemyTestSupport.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "elements/RangedEnemyController.h"
#include "model/IRepresentation.h"

namespace bwtest {

namespace {
const char* const enemyMesh = "bwtest_enemy.mesh";
}

boost::shared_ptr<Enemy> makeEnemy(const std::string& name, const Ogre::Vector3& centre,
                                   EnemyKind kind) {
    // The mesh is sized from enemyWidth and enemyHeight and carries a "Walk" animation.
    TestWorld::ensureBoxMesh(enemyMesh, Ogre::Vector3(enemyWidth, enemyHeight, enemyWidth), false,
                             {{"Walk", 1.0f}});
    auto enemy = boost::make_shared<Enemy>();
    IRepresentation& look = *enemy->getRepresentation();
    look.setName(name);
    look.setModelName(enemyMesh);
    look.setPosition(centre);
    // Melee enemies keep the controller Enemy gives them; only ranged ones get a new one.
    if (kind == EnemyKind::Ranged)
        enemy->setController(ControllerPtr(new RangedEnemyController(*enemy)));
    return enemy;
}

Enemy& addEnemy(TestWorld& world, const boost::shared_ptr<Enemy>& enemy) {
    world.addElement(enemy);
    // The died signal passes the dying element to scheduleRemoval.
    enemy->connectDied(boost::bind(&TestWorld::scheduleRemoval, &world, boost::placeholders::_1));
    return *enemy;
}

Enemy& addEnemy(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                EnemyKind kind) {
    return addEnemy(world, makeEnemy(name, centre, kind));
}

Enemy& addStandingEnemy(TestWorld& world, const std::string& name, float x, EnemyKind kind) {
    return addEnemy(world, name, Ogre::Vector3(x, enemyHeight / 2, 0), kind);
}

EnemyController& meleeController(Enemy& enemy) {
    // A dynamic_cast to a reference throws std::bad_cast if the controller is not an
    // EnemyController.
    return dynamic_cast<EnemyController&>(*enemy.getController());
}

RangedEnemyController& rangedController(Enemy& enemy) {
    return dynamic_cast<RangedEnemyController&>(*enemy.getController());
}

void addFloor(TestWorld& world, float left, float right, const std::string& name) {
    // For left -100 and right 100 the box is centred at x 0, 200 wide and 2 high at y -1, so its
    // top is at y 0.
    world.addBox(name, Ogre::Vector3((left + right) / 2, -1, 0),
                 Ogre::Vector3(right - left, 2, 20));
}

}  // namespace bwtest

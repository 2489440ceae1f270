/*
 * Builds the two placeable kinds of enemy. The melee enemy gets the robot mesh, scale and sounds.
 * The ranged enemy is built the same way, and its controller is then replaced by a
 * RangedEnemyController bound to it.
 */
#include "elements/EnemyPrototypes.h"

#include <boost/make_shared.hpp>

#include "elements/Enemy.h"
#include "elements/RangedEnemyController.h"
#include "model/IRepresentation.h"

namespace enemyprototypes {

boost::shared_ptr<Enemy> makeMeleeEnemy() {
    auto enemy = boost::make_shared<Enemy>();
    IRepresentation& look = *enemy->getRepresentation();
    look.setModelName(RobotMesh);
    look.setScale(Ogre::Vector3(RobotScale, RobotScale, RobotScale));
    enemy->setDeathSound(DeathSound);
    enemy->setDamagedSound(DamagedSound);
    enemy->setAttackSound(AttackSound);
    return enemy;
}

boost::shared_ptr<Enemy> makeRangedEnemy() {
    boost::shared_ptr<Enemy> enemy = makeMeleeEnemy();
    enemy->setController(ControllerPtr(new RangedEnemyController(*enemy)));
    return enemy;
}

}  // namespace enemyprototypes

// Our own robot and player meshes against the ranged robot's rules: on the
// player's floor its sight line (0.4 of its height above its centre) must
// meet the player, and its bolts must be big enough to see.
#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdio>

#include "EnemyTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyPrototypes.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"

using namespace bwtest;

namespace {

// The game's own padding around mesh bounds, which ray queries test.
class GameBoundsPadding {
public:
    GameBoundsPadding() {
        mSaved = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
        Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0.01f);
    }
    ~GameBoundsPadding() { Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(mSaved); }

private:
    float mSaved;
};

TEST(EnemyMediaTest, ARangedRobotOnThePlayersFloorSeesThePlayerAtChestHeight) {
    TestWorld world;
    GameBoundsPadding padding;
    addFloor(world, -200, 200);

    // The player as the in-game state makes it.
    auto player = boost::make_shared<Player>();
    IRepresentation& look = *player->getRepresentation();
    look.setName("Player");
    look.setScale(Ogre::Vector3(0.1f, 0.1f, 0.1f));
    look.setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(Ogre::Vector3::UNIT_X));
    look.setAffectedByGravity(true);
    look.setPosition(Ogre::Vector3(40, 0, 0));
    world.addElement(player);
    player->getRepresentation()->setHitboxOffset(
        Ogre::Vector3(0, player->getRepresentation()->getSize().y * 0.5f, 0));

    // The ranged robot as levels place it: the robot mesh at 0.19.
    boost::shared_ptr<Enemy> robot = enemyprototypes::makeRangedEnemy();
    robot->getRepresentation()->setName("Gunner");
    robot->getRepresentation()->setPosition(Ogre::Vector3(0, enemyprototypes::RobotHalfHeight, 0));
    addEnemy(world, robot);
    const float robotHeight = robot->getRepresentation()->getSize().y;
    EXPECT_NEAR(enemyprototypes::RobotHalfHeight, robotHeight / 2, 0.02f);
    RangedEnemyController& gunner = rangedController(*robot);
    gunner.getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
    world.run(1.0f);

    const float floor = 0;
    const Ogre::AxisAlignedBox playerBox =
        player->getRepresentation()->getEntity()->getWorldBoundingBox(true);
    const float playerHeight = playerBox.getMaximum().y - floor;
    const float sight = gunner.getEyePosition().y - floor;
    std::printf("robot %.2f tall, sight line %.2f above the floor; player %.2f tall\n", robotHeight,
                sight, playerHeight);
    EXPECT_NEAR(robotHeight / 2, robot->getRepresentation()->getPosition().y, 0.3f);
    // At the chest: under the head, over the belt.
    EXPECT_LT(sight, 0.9f * playerHeight);
    EXPECT_GT(sight, 0.5f * playerHeight);
    EXPECT_TRUE(gunner.seesPlayer());

    // And the bolt meets the player too.
    world.run(5.0f);
    ASSERT_EQ(1, gunner.getNumProjectilesFired());
    world.run(1.5f);
    EXPECT_EQ(65, player->getHealth());
}

TEST(EnemyMediaTest, BoltsAreBigEnoughToSeeAndGlow) {
    TestWorld world;
    ElementPtr bolt(new LevelElement());
    IRepresentation& look = *bolt->getRepresentation();
    look.setName("Bolt");
    look.setModelName(RangedEnemyController::ProjectileMesh);
    look.setScale(Ogre::Vector3(0.05f, 0.02f, 0.02f));
    world.addElement(bolt);
    const Ogre::Vector3 size = bolt->getRepresentation()->getSize();
    // At the camera's distance a unit is about six pixels of a 768 high view.
    EXPECT_GE(size.x, 3.5f);
    EXPECT_GE(size.y, 0.8f);
    EXPECT_LE(size.y, 1.5f);
    Ogre::Entity* entity = bolt->getRepresentation()->getEntity();
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i) {
        const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
        ASSERT_TRUE(material) << i;
        EXPECT_NE("BaseWhite", material->getName());
        EXPECT_FALSE(material->getTechnique(0)->getPass(0)->getLightingEnabled())
            << material->getName() << " does not shine by itself";
    }
}

}  // namespace

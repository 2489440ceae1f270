// Melee enemies on small test levels: where they turn (walls, ledges, the
// end of their round), what they do in the air, standing sentries, and
// touching the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EnemyTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"

using namespace bwtest;

namespace {

float xOf(const LevelElement& element) {
    return element.getRepresentation()->getPosition().x;
}

// One update straight after building, with the game's usual five frames.
const float updateTime = 5 * TestWorld::frameTime;

class EnemyPatrolTest : public ::testing::Test {
protected:
    TestWorld world;
};

// A wall in front, at a distance from the enemy's centre: turns only when it
// is nearer than four steps of walking (80 units a second at 20).
struct WallCase {
    float distance;
    bool turns;
};

class EnemyWallTest : public EnemyPatrolTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(EnemyWallTest, TurnsWhenTheWallIsNearerThanFourSteps) {
    addFloor(world, -100, 100);
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    const float face = GetParam().distance;
    world.addBox("Wall", Ogre::Vector3(face + 2, 10, 0), Ogre::Vector3(4, 20, 20));
    EnemyController& controller = meleeController(enemy);
    enemy.update(updateTime);
    EXPECT_EQ(GetParam().turns, !controller.getPatrol().isWalkingRight());
    if (GetParam().turns) {
        EXPECT_FLOAT_EQ(-20, controller.getPatrol().getMoveVelocity().x);
        // Turned round already by one step's worth of 250 degrees a second.
        EXPECT_NEAR(-180 + 250 * updateTime, controller.getPatrol().getTurnRot(), 0.01);
        EXPECT_FLOAT_EQ(0, controller.getPatrol().getDistanceWalked());
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemyWallTest,
                         ::testing::Values(WallCase{80 * updateTime - 0.1f, true},
                                           WallCase{80 * updateTime + 0.1f, false},
                                           WallCase{30, false}));

// The ground ahead, eight steps of walking ahead, lower than 1.1 heights
// below the hitbox centre: a ledge.
struct LedgeCase {
    float toEdge;     // from the enemy's centre to the end of its floor
    float dropBelow;  // how far below the floor the ground goes on (0: none)
    bool turns;
};

class EnemyLedgeTest : public EnemyPatrolTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(EnemyLedgeTest, TurnsBeforeADrop) {
    const LedgeCase c = GetParam();
    addFloor(world, -100, c.toEdge);
    if (c.dropBelow > 0) {
        world.addBox("Lower", Ogre::Vector3(c.toEdge + 50, -c.dropBelow - 1, 0),
                     Ogre::Vector3(100, 2, 20));
    }
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    enemy.update(updateTime);
    EXPECT_EQ(c.turns, !meleeController(enemy).getPatrol().isWalkingRight());
}

// 160 x dt ahead is the probe; the centre is half a height above the floor,
// so a step down of 0.6 heights is just more than 1.1 heights below it.
INSTANTIATE_TEST_SUITE_P(Edges, EnemyLedgeTest,
                         ::testing::Values(LedgeCase{160 * updateTime - 0.1f, 0, true},
                                           LedgeCase{160 * updateTime + 0.1f, 0, false},
                                           LedgeCase{5, 0.5f * enemyHeight, false},
                                           LedgeCase{5, 0.7f * enemyHeight, true}));

TEST_F(EnemyPatrolTest, WalksItsRoundBackAndForth) {
    addFloor(world, -200, 200);
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    EnemyController& controller = meleeController(enemy);
    controller.setProperty("MaxDistance", "30");
    float low = 0, high = 0;
    int turns = 0;
    bool right = true;
    for (int frame = 0; frame < 400; ++frame) {
        world.step();
        low = std::min(low, xOf(enemy));
        high = std::max(high, xOf(enemy));
        if (controller.getPatrol().isWalkingRight() != right) {
            right = !right;
            ++turns;
        }
        // It turns about the vertical axis only, and once a turn is done it
        // faces exactly the way it walks.
        const Ogre::Vector3 facing =
            enemy.getRepresentation()->getOrientation() * Ogre::Vector3::UNIT_X;
        EXPECT_NEAR(0, facing.y, 1e-4);
        if (controller.getPatrol().getTurnRot() == 0) {
            EXPECT_NEAR(right ? 1 : -1, facing.x, 1e-4);
        }
    }
    EXPECT_GE(turns, 3);
    // One update's walk of slack past each end of the round.
    EXPECT_NEAR(30, high, 3.0f);
    EXPECT_NEAR(0, low, 3.0f);
}

TEST_F(EnemyPatrolTest, TurnsAtAWallAndAtALedgeWithoutEverTouchingOrFalling) {
    // The floor runs on under the wall, so that the wall, not a ledge, turns
    // the robot on the left.
    addFloor(world, -80, 60);
    world.addBox("Wall", Ogre::Vector3(-62, 10, 0), Ogre::Vector3(4, 20, 20));
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    meleeController(enemy).setProperty("MaxDistance", "1000");
    float low = 0, high = 0;
    for (int frame = 0; frame < 500; ++frame) {
        world.step();
        low = std::min(low, xOf(enemy));
        high = std::max(high, xOf(enemy));
    }
    // The ledge at +60, the wall's face at -60. Updated once in five frames,
    // the robot looks 8 updates' walk (16 units) ahead for a ledge and turns
    // when a wall is nearer than 4 updates' walk (8 units).
    EXPECT_LT(high, 60.0f - 12);
    EXPECT_GT(high, 60.0f - 20);
    EXPECT_GE(low, -60.0f + 6);
    EXPECT_LT(low, -60.0f + 11);
    EXPECT_NEAR(enemyHeight / 2, enemy.getRepresentation()->getPosition().y, 0.5f);
}

TEST_F(EnemyPatrolTest, AFallingEnemyNeitherPatrolsNorWalksUntilItLands) {
    addFloor(world, -100, 100);
    Enemy& enemy = addEnemy(world, "Robot", Ogre::Vector3(0, 40, 0));
    EnemyController& controller = meleeController(enemy);
    // Falling, nothing about its walk changes, however long it falls.
    while (enemy.getRepresentation()->getPosition().y > 12) {
        world.step();
        EXPECT_FLOAT_EQ(0, xOf(enemy));
        EXPECT_FLOAT_EQ(0, controller.getPatrol().getDistanceWalked());
        EXPECT_FALSE(controller.isOnGround());
    }
    world.run(1.0f);
    EXPECT_TRUE(controller.isOnGround());
    EXPECT_GT(xOf(enemy), 5.0f);
    EXPECT_TRUE(controller.getPatrol().isWalkingRight());
}

struct VerticalSpeedCase {
    float speed;
    bool onGround;
};

class EnemyGroundTest : public EnemyPatrolTest,
                        public ::testing::WithParamInterface<VerticalSpeedCase> {};

TEST_P(EnemyGroundTest, MovingUpOrDownAtPointThreeOrMoreIsNotStanding) {
    addFloor(world, -100, 100);
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    enemy.getRepresentation()->setVelocity(Ogre::Vector3(0, GetParam().speed, 0));
    EXPECT_EQ(GetParam().onGround, meleeController(enemy).isOnGround());
    enemy.update(updateTime);
    // Only an enemy on the ground gets its walking velocity back.
    EXPECT_FLOAT_EQ(GetParam().onGround ? 0 : GetParam().speed,
                    enemy.getRepresentation()->getVelocity().y);
}

INSTANTIATE_TEST_SUITE_P(Speeds, EnemyGroundTest,
                         ::testing::Values(VerticalSpeedCase{0.29f, true},
                                           VerticalSpeedCase{-0.29f, true},
                                           VerticalSpeedCase{0.3f, false},
                                           VerticalSpeedCase{-0.3f, false}));

TEST_F(EnemyPatrolTest, ASentryWithoutWalkingVelocityNeverTurnsNorMoves) {
    addFloor(world, -100, 100);
    world.addBox("Wall", Ogre::Vector3(5, 10, 0), Ogre::Vector3(4, 20, 20));
    Enemy& enemy = addStandingEnemy(world, "Robot", 0);
    EnemyController& controller = meleeController(enemy);
    controller.getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
    controller.setProperty("MaxDistance", "0");
    world.run(3.0f);
    EXPECT_NEAR(0, xOf(enemy), 0.01f);
    EXPECT_FLOAT_EQ(0, controller.getPatrol().getMoveVelocity().x);
    EXPECT_FLOAT_EQ(0, controller.getPatrol().getTurnRot());
}

TEST_F(EnemyPatrolTest, TouchingThePlayerCosts35AndTurnsTheEnemyAway) {
    addFloor(world, -200, 200);
    Player& player = world.addPlayer(Ogre::Vector3(0, 0, 0));
    Enemy& enemy = addStandingEnemy(world, "Robot", 14);
    EnemyController& controller = meleeController(enemy);
    controller.setProperty("IsWalkingRight", "0");
    controller.setProperty("MaxDistance", "1000");
    int hits = 0, hurts = 0;
    enemy.connectHitPlayer([&](Enemy&, int amount, Player&) {
        EXPECT_EQ(Enemy::ContactDamage, amount);
        ++hits;
    });
    player.connectHurtByEnemy([&](Player&, int, const Enemy&) { ++hurts; });
    world.run(1.0f);
    EXPECT_GE(hits, 1);
    EXPECT_EQ(1, hurts);
    EXPECT_EQ(65, player.getHealth());
    EXPECT_TRUE(controller.getPatrol().isWalkingRight());
    // Pushed away to the left and up.
    EXPECT_LT(xOf(player), 0.0f);
    // It walks back to where its round began, turns, and comes again: each
    // touch that gets through the player's second of grace costs 35.
    world.run(2.0f);
    EXPECT_GE(hurts, 2);
    EXPECT_EQ(100 - 35 * hurts, player.getHealth());
}

}  // namespace

// The player's movement model on a small level: running, turning, braking,
// friction, jumps, wall jumps and the attack lunge.
#include <OgreQuaternion.h>
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IAnimation.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/ValidationException.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

const float dt = TestWorld::frameTime;
// The player runs once in five frames, with the time of the five.
const float updateTime = 5 * dt;

Ogre::Vector3 facingOf(const Player& player) {
    return player.getRepresentation()->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
}

class MovementTest : public ::testing::Test {
protected:
    MovementTest() {
        world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(400, 2, 20));
        player = &world.addPlayer(Ogre::Vector3(0, 0, 0));
        controller = &world.playerController(*player);
        // Settle on the ground: the idle state measures the player and
        // switches gravity off there.
        world.run(0.2f);
    }

    IRepresentation& body() { return *player->getRepresentation(); }
    float vx() { return body().getVelocity().x; }
    void face(float sign) {
        body().setOrientation(Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(
            Ogre::Vector3(sign, 0, 0), Ogre::Vector3::UNIT_Y));
    }

    TestWorld world;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(MovementTest, StartsIdleOnTheGroundAtRest) {
    EXPECT_EQ("idle", controller->getStateName());
    EXPECT_TRUE(controller->isOnGround());
    EXPECT_FALSE(body().isAffectedByGravity());
    EXPECT_NEAR(0, body().getVelocity().length(), 1e-3);
    EXPECT_NEAR(0, body().getPosition().y, 0.05);
}

TEST_F(MovementTest, HoldingRightGainsFortyPerSecondUpToThirty) {
    controller->moveRightPressed();
    EXPECT_EQ("run", controller->getStateName());
    world.run(0.5f);
    EXPECT_NEAR(20, vx(), 0.05);
    world.run(0.5f);
    // The last update may pass the top speed by at most one update's gain.
    EXPECT_GE(vx(), 30);
    EXPECT_LE(vx(), 30 + 40 * updateTime + 0.05);
    const float top = vx();
    world.run(0.5f);
    EXPECT_NEAR(top, vx(), 0.05);
}

TEST_F(MovementTest, TurnsHalfRoundInZeroPointSevenTwoSeconds) {
    face(-1);
    controller->moveRightPressed();
    EXPECT_NEAR(180, controller->getTurnRemaining(), 0.01);
    world.run(0.70f);
    EXPECT_GT(controller->getTurnRemaining(), 0);
    world.run(0.02f);
    EXPECT_EQ(0, controller->getTurnRemaining());
    const Ogre::Vector3 facing = facingOf(*player);
    EXPECT_NEAR(1, facing.x, 1e-4);
    EXPECT_NEAR(0, facing.z, 1e-4);
}

TEST_F(MovementTest, RunningLeftTurnsTowardMinusX) {
    controller->moveLeftPressed();
    EXPECT_NEAR(-180, controller->getTurnRemaining(), 0.01);
    world.run(0.8f);
    EXPECT_NEAR(-1, facingOf(*player).x, 1e-4);
    EXPECT_LT(vx(), -20);
}

TEST_F(MovementTest, BothKeysHeldNeitherAccelerateNorBrake) {
    controller->moveRightPressed();
    controller->moveLeftPressed();
    world.run(0.5f);
    EXPECT_EQ("run", controller->getStateName());
    EXPECT_NEAR(0, vx(), 0.01);

    // Sliding at 12 with both keys held keeps the speed.
    body().setVelocity(Ogre::Vector3(12, 0, 0));
    world.run(0.2f);
    EXPECT_NEAR(12, vx(), 0.05);

    // Letting go of left runs right again.
    controller->moveLeftReleased();
    EXPECT_EQ("run", controller->getStateName());
    world.run(0.2f);
    EXPECT_NEAR(12 + 40 * 0.2f, vx(), 0.1);
}

TEST_F(MovementTest, ReleasingBothKeysInTurnEndsInIdle) {
    controller->moveRightPressed();
    controller->moveLeftPressed();
    controller->moveRightReleased();
    EXPECT_EQ("run", controller->getStateName());
    controller->moveLeftReleased();
    EXPECT_EQ("idle", controller->getStateName());
}

TEST_F(MovementTest, BrakesWhenRunningAgainstTheMotion) {
    body().setVelocity(Ogre::Vector3(20, 0, 0));
    controller->moveLeftPressed();
    world.stepUntilUpdated(*player);
    // Acceleration first, then a tenth per tenth of a second off.
    EXPECT_NEAR((20 - 40 * updateTime) * (1 - 10 * updateTime), vx(), 0.05);
}

TEST_F(MovementTest, ReleasingAtTwentySwitchesToIdleAndFrictionStops) {
    controller->moveRightPressed();
    world.run(0.5f);
    ASSERT_NEAR(20, vx(), 0.05);
    const float start = vx();
    controller->moveRightReleased();
    EXPECT_EQ("idle", controller->getStateName());
    world.stepUntilUpdated(*player);
    EXPECT_NEAR(start - 80 * updateTime, vx(), 0.02);
    // 20 at 8 an update: one more leaves 4, which the next clears.
    world.stepUntilUpdated(*player);
    EXPECT_LT(vx(), 80 * updateTime + 0.01);
    world.stepUntilUpdated(*player);
    EXPECT_EQ(0, vx());
    world.run(0.5f);
    EXPECT_NEAR(0, vx(), 1e-3);
}

TEST_F(MovementTest, JumpOnTheGroundAddsTheJumpVelocityAndPlaysTheSound) {
    EXPECT_FALSE(world.soundCreated("jump.wav"));
    controller->jump();
    EXPECT_NEAR(50, body().getVelocity().y, 1e-3);
    EXPECT_TRUE(body().isAffectedByGravity());
    EXPECT_TRUE(world.soundCreated("jump.wav"));
    EXPECT_EQ("idle", controller->getStateName());
    world.run(0.3f);
    EXPECT_GT(body().getPosition().y, 8);
    EXPECT_FALSE(controller->isOnGround());

    // No second jump in the air.
    const Ogre::Vector3 before = body().getVelocity();
    controller->jump();
    EXPECT_EQ(before, body().getVelocity());

    world.run(3.0f);
    EXPECT_TRUE(controller->isOnGround());
    EXPECT_NEAR(0, body().getPosition().y, 0.1);
}

TEST_F(MovementTest, JumpWhileRunningOnTheGround) {
    controller->moveRightPressed();
    world.run(0.25f);
    const float before = vx();
    controller->jump();
    EXPECT_NEAR(50, body().getVelocity().y, 1e-3);
    EXPECT_NEAR(before, vx(), 1e-3);
}

// Floors and walls stop the player also while it runs on the ground with its
// gravity off, at any speed it can reach.
TEST_F(MovementTest, RunningStaysOnTopOfTheFloor) {
    controller->moveRightPressed();
    world.run(3.0f);
    EXPECT_GT(body().getPosition().x, 60);
    EXPECT_NEAR(0, body().getPosition().y, 0.1);
    EXPECT_TRUE(controller->isOnGround());
}

TEST_F(MovementTest, RunningIntoAWallStopsAtItsFace) {
    // The wall's left face at x = 30; the player is 4 wide.
    world.addBox("Wall", Ogre::Vector3(32, 10, 0), Ogre::Vector3(4, 20, 20));
    controller->moveRightPressed();
    world.run(4.0f);
    EXPECT_LT(body().getPosition().x, 30);
    EXPECT_GT(body().getPosition().x, 30 - TestWorld::playerWidth);
    EXPECT_NEAR(0, body().getPosition().y, 0.1) << "pushed into the floor";
    EXPECT_TRUE(controller->isOnGround());
}

TEST_F(MovementTest, StandingStillAgainstAWallKeepsTheWallWhereItIs) {
    LevelElement& wall =
        world.addBox("Wall", Ogre::Vector3(8, 10, 0), Ogre::Vector3(4, 20, 20), 1.0f);
    controller->moveRightPressed();
    world.run(2.0f);
    EXPECT_NEAR(8, wall.getRepresentation()->getPosition().x, 1e-3);
}

// Up in the air next to (or away from) a wall on the left.
class WallJumpTest : public MovementTest {
protected:
    WallJumpTest() { world.addBox("Wall", Ogre::Vector3(-10, 20, 0), Ogre::Vector3(4, 60, 20)); }
    void hangAt(float x) {
        body().setPosition(Ogre::Vector3(x, 30, 0));
        body().setVelocity(Ogre::Vector3(-5, -10, 0));
        controller->moveLeftPressed();
        ASSERT_FALSE(controller->isOnGround());
    }
};

TEST_F(WallJumpTest, PushesAwayFromAWallOnTheLeftAndUp) {
    // The wall's face is 3 away, within 1.05 widths (4.2).
    hangAt(-5);
    controller->jump();
    const Ogre::Vector3 v = body().getVelocity();
    // (0, 1) leaned 30 degrees away from the wall, at 0.66 of the jump speed.
    EXPECT_NEAR(-5 + 33 * 0.5f, v.x, 1e-3);
    EXPECT_NEAR(-10 + 33 * std::sqrt(3.0f) / 2, v.y, 1e-3);
    EXPECT_TRUE(body().isAffectedByGravity());
    EXPECT_TRUE(world.soundCreated("jump.wav"));
}

TEST_F(WallJumpTest, RisingFastLimitsTheUpwardPush) {
    hangAt(-5);
    body().setVelocity(Ogre::Vector3(0, 40, 0));
    controller->jump();
    // Already faster upward than the push: no more lift, only the sideways part.
    const Ogre::Vector3 v = body().getVelocity();
    EXPECT_NEAR(16.5, v.x, 1e-3);
    EXPECT_NEAR(40, v.y, 1e-3);
}

TEST_F(WallJumpTest, DoesNothingWithNoWallWithinReach) {
    // 5.5 from the wall's face: beyond 4.2.
    hangAt(-2.5f);
    controller->jump();
    EXPECT_EQ(Ogre::Vector3(-5, -10, 0), body().getVelocity());
    EXPECT_FALSE(world.soundCreated("jump.wav"));
}

TEST_F(WallJumpTest, LooksOnlyInTheRunningDirection) {
    // Wall within reach on the left, but running right.
    body().setPosition(Ogre::Vector3(-5, 30, 0));
    body().setVelocity(Ogre::Vector3(5, -10, 0));
    controller->moveRightPressed();
    controller->jump();
    EXPECT_EQ(Ogre::Vector3(5, -10, 0), body().getVelocity());
}

TEST_F(MovementTest, AttackWhileRunningRightAtTenLungesToThirty) {
    controller->moveRightPressed();
    body().setVelocity(Ogre::Vector3(10, 0, 0));
    controller->attack();
    EXPECT_EQ("attack", controller->getStateName());
    EXPECT_NEAR(30, vx(), 1e-3);
    EXPECT_TRUE(player->isAttacking());
    EXPECT_TRUE(player->isInvincibleToEnemies());
    EXPECT_TRUE(world.soundCreated("vorrakin.wav"));
    EXPECT_NEAR(1, facingOf(*player).x, 1e-4);
    // Still holding right when it ends: running on.
    world.run(TestWorld::attackLength + 0.1f);
    EXPECT_EQ("run", controller->getStateName());
    EXPECT_FALSE(player->isAttacking());
    EXPECT_FALSE(player->isInvincibleToEnemies());
}

TEST_F(MovementTest, AttackInTheAirHasNoLunge) {
    body().setPosition(Ogre::Vector3(0, 30, 0));
    controller->moveRightPressed();
    body().setVelocity(Ogre::Vector3(10, 0, 0));
    controller->attack();
    EXPECT_EQ("attack", controller->getStateName());
    EXPECT_NEAR(10, vx(), 1e-3);
}

TEST_F(MovementTest, AttackFromIdleEndsInIdle) {
    controller->attack();
    EXPECT_EQ("attack", controller->getStateName());
    world.run(TestWorld::attackLength - 0.1f);
    EXPECT_EQ("attack", controller->getStateName());
    // Jumping and attacking again do nothing during an attack.
    const Ogre::Vector3 before = body().getVelocity();
    controller->jump();
    controller->attack();
    EXPECT_EQ(before, body().getVelocity());
    world.run(0.2f);
    EXPECT_EQ("idle", controller->getStateName());
    EXPECT_FALSE(player->isAttacking());
}

TEST_F(MovementTest, AttackFromIdleRunsOnWhenAKeyWasPressedDuringIt) {
    controller->attack();
    controller->moveLeftPressed();
    world.run(TestWorld::attackLength + 0.1f);
    EXPECT_EQ("run", controller->getStateName());
    EXPECT_LT(controller->getTurnRemaining(), 0);
}

TEST_F(MovementTest, AKeyPressedAndReleasedDuringTheAttackEndsInIdle) {
    controller->attack();
    controller->moveRightPressed();
    controller->moveRightReleased();
    world.run(TestWorld::attackLength + 0.1f);
    EXPECT_EQ("idle", controller->getStateName());
}

TEST_F(MovementTest, StatePropertyTakesIdleAndRunOnly) {
    controller->setProperty("State", "run");
    EXPECT_EQ("run", controller->getStateName());
    EXPECT_LT(controller->getTurnRemaining(), 0);
    EXPECT_EQ("run", controller->getProperties().at("State"));
    EXPECT_THROW(controller->setProperty("State", "attack"), ValidationException);
    EXPECT_THROW(controller->setProperty("State", "Idle"), ValidationException);
    EXPECT_EQ("run", controller->getStateName());
    controller->setProperty("State", "idle");
    EXPECT_EQ("idle", controller->getStateName());
}

}  // namespace

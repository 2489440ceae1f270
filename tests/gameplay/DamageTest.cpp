// Health: red beams by rate, enemy hits with invincibility and knock-back,
// death once.
#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <cmath>
#include <vector>

#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// Each test starts with 100 health on a ground box after a 0.2 s settling run. The three listeners
// are connected only after that run, so the vectors and the counter hold only what the test itself
// causes.
class DamageTest : public ::testing::Test {
protected:
    DamageTest() {
        world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(400, 2, 20));
        player = &world.addPlayer(Ogre::Vector3(0, 0, 0));
        controller = &world.playerController(*player);
        world.run(0.2f);
        player->connectDamaged([this](Player&, int d) { damages.push_back(d); });
        player->connectDied([this](Player&) { ++deaths; });
        player->connectHurtByEnemy([this](Player&, int d, const Enemy&) { hurts.push_back(d); });
    }

    // Only the enemy's position is set, and it is never added to the world. The knock-back tests
    // depend only on which side of the player (at x = 0) it stands.
    boost::shared_ptr<Enemy> enemyAt(float x) {
        boost::shared_ptr<Enemy> enemy = boost::make_shared<Enemy>();
        enemy->getRepresentation()->setPosition(Ogre::Vector3(x, 0, 0));
        return enemy;
    }

    TestWorld world;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
    // Every damaged notification, from lasers and enemies alike; hurts holds only enemy hits.
    std::vector<int> damages;
    std::vector<int> hurts;
    int deaths = 0;
};

// The player runs once in five frames of 0.02 s, with their sum, which in
// floats is a shade under 0.1: 750 x 0.0999999 is truncated to 74.
TEST_F(DamageTest, ARedBeamForATenthOfASecondTakesSeventyFour) {
    LaserBeam beam(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(beam, Ogre::Vector3(0, 5, 0));
    // Each red beam adds 750 health per second to the rate while it touches.
    EXPECT_EQ(750, controller->getLaserDamageRate());
    EXPECT_TRUE(world.soundCreated("laser_damage.wav", 4));
    world.stepUntilUpdated(*player);
    // 100 - 74 = 26.
    EXPECT_EQ(26, player->getHealth());
    EXPECT_EQ(std::vector<int>{74}, damages);
    EXPECT_EQ(0, deaths);
}

// Rates add per beam and each ended beam subtracts its own 750. Both beams end before any update
// runs, so no damage builds up from the time they were on: damage follows the rate at the update.
TEST_F(DamageTest, TwoRedBeamsDoubleTheRateAndAnEndedOneTakesItsShareBack) {
    LaserBeam first(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    LaserBeam second(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(first, Ogre::Vector3::ZERO);
    player->fireLaserHitStarted(second, Ogre::Vector3::ZERO);
    EXPECT_EQ(1500, controller->getLaserDamageRate());
    player->fireLaserHitEnded(first);
    EXPECT_EQ(750, controller->getLaserDamageRate());
    player->fireLaserHitEnded(second);
    EXPECT_EQ(0, controller->getLaserDamageRate());
    world.stepUntilUpdated(*player);
    EXPECT_EQ(100, player->getHealth());
}

TEST_F(DamageTest, GreenAndBlueBeamsDoNothing) {
    LaserBeam green(LaserBeam::Green, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    LaserBeam blue(LaserBeam::Blue, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(green, Ogre::Vector3::ZERO);
    player->fireLaserHitStarted(blue, Ogre::Vector3::ZERO);
    // Only red beams add to the rate or start the damage sound.
    EXPECT_EQ(0, controller->getLaserDamageRate());
    EXPECT_FALSE(world.soundCreated("laser_damage.wav", 4));
    world.stepUntilUpdated(*player);
    EXPECT_EQ(100, player->getHealth());
}

TEST_F(DamageTest, AStepTooShortForOnePointDoesNothing) {
    // The player runs once in five frames, with their time: five frames of
    // 0.0002 s give 750 x 0.001 = 0.75, truncated to nothing.
    world.run(0.001f, 0.0002f);
    LaserBeam beam(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(beam, Ogre::Vector3::ZERO);
    world.stepUntilUpdated(*player, 0.0002f);
    EXPECT_EQ(100, player->getHealth());
    // An amount that truncates to zero sends no damaged notification either.
    EXPECT_TRUE(damages.empty());
}

// The beam is still started, but no health is lost while the player is invincible to lasers.
TEST_F(DamageTest, LaserInvincibilityKeepsHealth) {
    player->setInvincibleToLasers(true);
    LaserBeam beam(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(beam, Ogre::Vector3::ZERO);
    world.stepUntilUpdated(*player);
    EXPECT_EQ(100, player->getHealth());
}

// Two updates of 74 each: 100 - 148 = -48. Health is not clamped at zero, and the death is counted
// on the update that crosses it.
TEST_F(DamageTest, ABeamKillsOnceAndNoMore) {
    LaserBeam beam(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    player->fireLaserHitStarted(beam, Ogre::Vector3::ZERO);
    world.stepUntilUpdated(*player);
    world.stepUntilUpdated(*player);
    EXPECT_EQ(-48, player->getHealth());
    EXPECT_EQ(1, deaths);
    // A third update with the beam still on takes nothing more and adds no second death.
    world.stepUntilUpdated(*player);
    EXPECT_EQ(-48, player->getHealth());
    EXPECT_EQ(1, deaths);
}

// The first hit takes 35 (100 to 65) and starts 1.0 s of invincibility. The hit at 0.9 s is
// ignored without a hurt notification; after 1.02 s in all the third hit lands (65 to 30), so
// hurts holds two entries.
TEST_F(DamageTest, AfterAnEnemyHitFurtherHitsAreIgnoredForOneSecond) {
    boost::shared_ptr<Enemy> enemy = enemyAt(-10);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(65, player->getHealth());
    EXPECT_TRUE(player->isInvincibleToEnemies());
    EXPECT_FLOAT_EQ(1.0f, controller->getEnemyInvincibilityTime());
    world.run(0.9f);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(65, player->getHealth());
    EXPECT_TRUE(player->isInvincibleToEnemies());
    world.run(0.12f);
    EXPECT_FALSE(player->isInvincibleToEnemies());
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(30, player->getHealth());
    EXPECT_EQ((std::vector<int>{35, 35}), hurts);
}

// An ignored hit changes nothing: no health, no knock-back, no sound, no notification.
TEST_F(DamageTest, InvincibleToEnemiesChangesNothing) {
    player->setInvincibleToEnemies(true);
    const Ogre::Vector3 before = player->getRepresentation()->getVelocity();
    player->takeEnemyHit(*enemyAt(-10), 35);
    EXPECT_EQ(100, player->getHealth());
    EXPECT_EQ(before, player->getRepresentation()->getVelocity());
    EXPECT_FALSE(world.soundCreated("damage.wav"));
    EXPECT_TRUE(hurts.empty());
}

// 1.1 s between hits outlasts each 1.0 s of invincibility: 100, 65, 30, -5. Only the hit that
// takes health below zero plays the death sound and counts a death.
TEST_F(DamageTest, ThreeSpacedHitsKillOnTheThird) {
    boost::shared_ptr<Enemy> enemy = enemyAt(-10);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(65, player->getHealth());
    EXPECT_TRUE(world.soundCreated("damage.wav"));
    world.run(1.1f);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(30, player->getHealth());
    EXPECT_FALSE(world.soundCreated("death.wav"));
    EXPECT_EQ(0, deaths);
    world.run(1.1f);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(-5, player->getHealth());
    EXPECT_EQ(1, deaths);
    EXPECT_TRUE(world.soundCreated("death.wav"));
    // The dead take no more hits and die only once.
    world.run(1.1f);
    player->takeEnemyHit(*enemy, 35);
    EXPECT_EQ(-5, player->getHealth());
    EXPECT_EQ(1, deaths);
}

// A push of 35 at 30 degrees above the horizontal, away from the enemy: x = 35 cos 30° ≈ 30.31, y
// = 17.5; gravity is switched on so the player leaves the ground.
TEST_F(DamageTest, AnEnemyOnTheLeftKnocksRightAndUp) {
    player->getRepresentation()->setVelocity(Ogre::Vector3::ZERO);
    player->takeEnemyHit(*enemyAt(-10), 35);
    const Ogre::Vector3 v = player->getRepresentation()->getVelocity();
    EXPECT_NEAR(35 * std::cos(Ogre::Math::PI / 6), v.x, 0.01);
    EXPECT_NEAR(35 * 0.5f, v.y, 0.01);
    EXPECT_TRUE(player->getRepresentation()->isAffectedByGravity());
}

// The mirror case: x ≈ -30.31, with the same lift.
TEST_F(DamageTest, AnEnemyOnTheRightKnocksLeftAndUp) {
    player->getRepresentation()->setVelocity(Ogre::Vector3::ZERO);
    player->takeEnemyHit(*enemyAt(10), 35);
    const Ogre::Vector3 v = player->getRepresentation()->getVelocity();
    EXPECT_NEAR(-35 * std::cos(Ogre::Math::PI / 6), v.x, 0.01);
    EXPECT_NEAR(35 * 0.5f, v.y, 0.01);
}

// The push is added, not set: -10 + 30.31 ≈ 20.31.
TEST_F(DamageTest, TheKnockBackAddsToTheCurrentVelocity) {
    player->getRepresentation()->setVelocity(Ogre::Vector3(-10, 0, 0));
    player->takeEnemyHit(*enemyAt(-10), 35);
    EXPECT_NEAR(-10 + 35 * std::cos(Ogre::Math::PI / 6),
                player->getRepresentation()->getVelocity().x, 0.01);
}

// The first collision kills the first enemy and ends the attack. The second enemy then keeps its
// 100 health, though both touches still raise the collided-with-enemy notification.
TEST_F(DamageTest, AnAttackHitsTheFirstEnemyTouchedOnly) {
    boost::shared_ptr<Enemy> first = enemyAt(5);
    boost::shared_ptr<Enemy> second = enemyAt(6);
    int enemyTouches = 0;
    player->connectCollidedWithEnemy([&](LevelElement&, Enemy&) { ++enemyTouches; });
    player->setAttacking(true);
    first->collide(*player);
    EXPECT_EQ(0, first->getHealth());
    EXPECT_FALSE(player->isAttacking());
    second->collide(*player);
    EXPECT_EQ(100, second->getHealth());
    EXPECT_EQ(2, enemyTouches);
}

}  // namespace

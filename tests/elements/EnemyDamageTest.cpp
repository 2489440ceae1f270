// How enemies take damage and die: the player's attack, red beams and
// projectiles, one death however many hits land at once, the next frame's
// removal, recoil from the attack, sounds and the remains left to be seen.
#include <OgreFrameListener.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>

#include "EnemyTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "elements/EnemyRemains.h"
#include "elements/LaserBeam.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"

using namespace bwtest;

namespace {

// The three ways damage reaches an enemy, each delivered by hit.
enum class Source { Attack, RedBeam, Projectile };

class EnemyDamageTest : public ::testing::Test {
protected:
    // Gives the floor from -200 to 200 and the player at x -30.
    EnemyDamageTest() {
        addFloor(world, -200, 200);
        player = &world.addPlayer(Ogre::Vector3(-30, 0, 0));
    }

    // Every robot made here adds to the same death counter, so a test sees the total number of
    // deaths across all its robots.
    Enemy& robot(int health = 100) {
        Enemy& enemy = addStandingEnemy(world, "Robot", 0);
        enemy.setHealth(health);
        enemy.connectDied([this](Enemy&) { ++deaths; });
        return enemy;
    }

    // A red beam only starts a hit here, so a caller that wants a second beam hit must end the
    // first before calling again. The projectile hit always uses the shared bolt element.
    void hit(Enemy& enemy, Source source) {
        switch (source) {
            case Source::Attack:
                player->setAttacking(true);
                // The collision listener's double dispatch.
                enemy.collide(*player);
                player->collide(enemy);
                break;
            case Source::RedBeam:
                enemy.fireLaserHitStarted(red, Ogre::Vector3::ZERO);
                break;
            case Source::Projectile:
                enemy.takeProjectileHit(*bolt);
                break;
        }
    }

    TestWorld world;
    Player* player = nullptr;
    // The beam and the bolt serve only as damage sources and are never added to the world.
    LaserBeam red{LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X};
    ElementPtr bolt{new LevelElement()};
    int deaths = 0;
};

// hitsToDie is the number of hits of 100 that take health to zero or below: 100 needs one hit,
// while 150 needs two and ends at -50.
struct HitsCase {
    Source source;
    int health;
    int hitsToDie;
};

class EnemyHitsToDieTest : public EnemyDamageTest,
                           public ::testing::WithParamInterface<HitsCase> {};

TEST_P(EnemyHitsToDieTest, EachHitTakesAHundred) {
    const HitsCase c = GetParam();
    Enemy& enemy = robot(c.health);
    int damage = 0;
    // Each of the three damage signals adds its amount to the total, so the total counts damage
    // whatever its source.
    enemy.connectDamagedByPlayer([&](Enemy&, int amount, Player&) { damage += amount; });
    enemy.connectDamagedByBeam([&](Enemy&, int amount, const LaserBeam&) { damage += amount; });
    enemy.connectDamagedByProjectile([&](Enemy&, int amount, LevelElement&) { damage += amount; });
    for (int i = 1; i < c.hitsToDie; ++i) {
        hit(enemy, c.source);
        // Ends the beam so that the next start counts as a new hit.
        if (c.source == Source::RedBeam) enemy.fireLaserHitEnded(red);
    }
    EXPECT_FALSE(enemy.isDead());
    EXPECT_EQ(0, deaths);
    hit(enemy, c.source);
    EXPECT_TRUE(enemy.isDead());
    EXPECT_EQ(1, deaths);
    // The last hit is not cut short at zero: with health 150, two hits give damage 200 and leave
    // health at -50.
    EXPECT_EQ(100 * c.hitsToDie, damage);
    EXPECT_EQ(c.health - 100 * c.hitsToDie, enemy.getHealth());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, EnemyHitsToDieTest,
    ::testing::Values(HitsCase{Source::Attack, 100, 1}, HitsCase{Source::Attack, 150, 2},
                      HitsCase{Source::RedBeam, 100, 1}, HitsCase{Source::RedBeam, 150, 2},
                      HitsCase{Source::Projectile, 100, 1}, HitsCase{Source::Projectile, 150, 2}));

// Green and blue beams leave health at 1000 through a full start, continue and end. Red costs 100
// on its start and nothing more over ten continued frames, which leaves 900. Ending it and
// starting again costs another 100, which leaves 800.
TEST_F(EnemyDamageTest, GreenAndBlueBeamsDoNothingAndARedOneHitsOncePerStart) {
    Enemy& enemy = robot(1000);
    for (LaserBeam::Colour colour : {LaserBeam::Green, LaserBeam::Blue}) {
        LaserBeam beam(colour, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
        enemy.fireLaserHitStarted(beam, Ogre::Vector3::ZERO);
        enemy.fireLaserHitContinued(beam, Ogre::Vector3::ZERO);
        enemy.fireLaserHitEnded(beam);
    }
    EXPECT_EQ(1000, enemy.getHealth());
    enemy.fireLaserHitStarted(red, Ogre::Vector3::ZERO);
    for (int i = 0; i < 10; ++i) {
        enemy.fireLaserHitContinued(red, Ogre::Vector3::ZERO);
        world.step();
    }
    EXPECT_EQ(900, enemy.getHealth());
    enemy.fireLaserHitEnded(red);
    enemy.fireLaserHitStarted(red, Ogre::Vector3::ZERO);
    EXPECT_EQ(800, enemy.getHealth());
}

TEST_F(EnemyDamageTest, HitTwiceInTheFrameItDiesItDiesOnceAndLeavesOnTheNextFrame) {
    Enemy& enemy = robot(100);
    // The held pointer keeps the element alive after the level drops it, so whether it is still
    // built can be asked afterwards.
    const ElementPtr held = enemy.getElementPtr();
    hit(enemy, Source::RedBeam);
    hit(enemy, Source::Attack);
    hit(enemy, Source::Projectile);
    EXPECT_EQ(1, deaths);
    // The dead take no more damage.
    EXPECT_EQ(0, enemy.getHealth());
    EXPECT_TRUE(world.level().hasElement("Robot"));
    // A death in a frame is not acted on at once: the element leaves the level and stops being
    // built only on the next world step, and the step causes no second death.
    world.step();
    EXPECT_FALSE(world.level().hasElement("Robot"));
    EXPECT_FALSE(held->isBuilt());
    EXPECT_EQ(1, deaths);
}

// The robot at x -12 walks left toward the player at -30, and the attack is made through the
// player's controller rather than by calling collide. Within a second the robot is gone.
TEST_F(EnemyDamageTest, AnAttackThroughTheGameKillsAnEnemyWalkingIntoIt) {
    Enemy& enemy = addStandingEnemy(world, "Robot", -12);
    meleeController(enemy).setProperty("IsWalkingRight", "0");
    world.run(0.2f);
    world.playerController(*player).attack();
    world.run(1.0f);
    EXPECT_FALSE(world.level().hasElement("Robot"));
    // Attacking, the player is not hurt by the enemy it strikes.
    EXPECT_EQ(100, player->getHealth());
}

// With health 300 and moving at -20, the robot is heading at the player. The first strike turns
// its patrol to the right and sets its velocity to 85 away from the attacker, turned 30 degrees
// about Z. That gives a rise above 42.5. The second strike comes while it already moves at +20, so
// it changes neither the direction nor the speed, yet it still costs 100 health, leaving 100.
TEST_F(EnemyDamageTest, AnEnemyStruckWhileWalkingAtItsAttackerRecoilsAndTurns) {
    Enemy& enemy = robot(300);
    EnemyController& controller = meleeController(enemy);
    controller.setProperty("IsWalkingRight", "0");  // towards the player at -30
    enemy.getRepresentation()->setVelocity(Ogre::Vector3(-20, 0, 0));
    const Ogre::Vector3 towardsAttacker =
        (player->getRepresentation()->getPosition() - enemy.getRepresentation()->getPosition())
            .normalisedCopy();
    hit(enemy, Source::Attack);
    EXPECT_TRUE(controller.getPatrol().isWalkingRight());
    // Stopped by the turn, then knocked away from the attacker at 85, tilted
    // 30 degrees further up.
    const Ogre::Vector3 v = enemy.getRepresentation()->getVelocity();
    const Ogre::Vector3 expected =
        Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z) * (towardsAttacker * -85);
    EXPECT_NEAR(expected.x, v.x, 0.01);
    EXPECT_NEAR(expected.y, v.y, 0.01);
    EXPECT_GT(v.y, 85 * 0.5f);
    // Walking away already, a second strike pushes nothing.
    enemy.getRepresentation()->setVelocity(Ogre::Vector3(20, 0, 0));
    hit(enemy, Source::Attack);
    EXPECT_TRUE(controller.getPatrol().isWalkingRight());
    EXPECT_EQ(Ogre::Vector3(20, 0, 0), enemy.getRepresentation()->getVelocity());
    EXPECT_EQ(100, enemy.getHealth());
}

// With health 200, the first red hit plays only the damaged sound. A collision while the player is
// not attacking plays the enemy's attack sound. The second red hit, after the first is ended,
// brings health to zero and plays the death sound.
TEST_F(EnemyDamageTest, ItsSoundsArePlayedWhenHitWhenItHitsAndWhenItDies) {
    Enemy& enemy = robot(200);
    enemy.setDamagedSound("enemy_damaged.wav");
    enemy.setAttackSound("enemy_attack.wav");
    enemy.setDeathSound("death.wav");
    hit(enemy, Source::RedBeam);
    EXPECT_TRUE(world.soundCreated("enemy_damaged.wav"));
    EXPECT_FALSE(world.soundCreated("death.wav"));
    player->collide(enemy);
    EXPECT_TRUE(world.soundCreated("enemy_attack.wav"));
    enemy.fireLaserHitEnded(red);
    hit(enemy, Source::RedBeam);
    EXPECT_TRUE(world.soundCreated("death.wav"));
}

// The robot dies to the beam before the hit-player signal is connected, so the signal counts only
// contacts made after death; the collision leaves the player's 100 health untouched.
TEST_F(EnemyDamageTest, ADeadEnemyHurtsNobody) {
    Enemy& enemy = robot(100);
    hit(enemy, Source::RedBeam);
    int hits = 0;
    enemy.connectHitPlayer([&](Enemy&, int, Player&) { ++hits; });
    player->collide(enemy);
    EXPECT_EQ(100, player->getHealth());
    EXPECT_EQ(0, hits);
}

TEST_F(EnemyDamageTest, ItsRemainsTipOverAndAreGoneInAMoment) {
    Enemy& enemy = robot(100);
    // The count is shared by all remains, so the test compares against the value it had before
    // rather than against zero.
    const int before = EnemyRemains::showing();
    hit(enemy, Source::RedBeam);
    EXPECT_EQ(before + 1, EnemyRemains::showing());
    // The body waiting to be removed is no longer seen; its remains are.
    EXPECT_FALSE(enemy.getRepresentation()->isVisible());
    Ogre::FrameEvent frame;
    frame.timeSinceLastFrame = 0.05f;
    // The division truncates, and the two extra frames make the total time pass Duration. The
    // frames are fired through the engine root, not through a world step.
    const int frames = static_cast<int>(EnemyRemains::Duration / frame.timeSinceLastFrame) + 2;
    for (int i = 0; i < frames; ++i) Ogre::Root::getSingleton()._fireFrameStarted(frame);
    EXPECT_EQ(before, EnemyRemains::showing());
}

// Remains made in a second world go when that world is destroyed at the end of the block, without
// waiting for their time to run out.
TEST_F(EnemyDamageTest, RemainsGoWithTheirScene) {
    const int before = EnemyRemains::showing();
    {
        TestWorld other;
        Enemy& enemy = addStandingEnemy(other, "Robot", 0);
        enemy.takeBeamHit(red);
        EXPECT_EQ(before + 1, EnemyRemains::showing());
    }
    EXPECT_EQ(before, EnemyRemains::showing());
}

}  // namespace

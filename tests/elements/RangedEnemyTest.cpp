// Ranged enemies on small test levels: when they shoot, what hides the
// player from them, their bolts in flight (at most four, named in order),
// what a bolt does to what it touches, and when bolts are destroyed.
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <cmath>

#include "EnemyTestSupport.h"
#include "LaserTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "elements/LaserBeam.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/PopupController.h"
#include "physics/CollisionListener.h"
#include "physics/World.h"

using namespace bwtest;

namespace {

// Every test gets a fresh world with a floor from x -300 to 300, laid in the constructor before
// any test adds its player or enemies, so they have ground to stand on from the first step.
class RangedEnemyTest : public ::testing::Test {
protected:
    RangedEnemyTest() { addFloor(world, -300, 300); }

    // A ranged enemy that stands its ground at x, looking right.
    Enemy& sentry(float x = 0, const std::string& name = "Gunner") {
        // Ranged enemies are placed standing on the floor at x; zeroing the patrol's move velocity
        // keeps the sentry at x, so distances to the player and to walls stay as each test sets
        // them.
        Enemy& enemy = addStandingEnemy(world, name, x, EnemyKind::Ranged);
        rangedController(enemy).getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
        return enemy;
    }

    // Steps until the controller has fired `count` shots in all, or gives up.
    float timeUntilFired(RangedEnemyController& controller, int count, float limit) {
        // Time is counted from zero on every call, so a second call with count 2 measures the gap
        // from the first shot to the second. The count is the controller's running total of shots,
        // not shots since the call. If the limit is hit, the returned time is at least the limit
        // and the caller's tolerance check fails.
        float t = 0;
        while (controller.getNumProjectilesFired() < count && t < limit) {
            world.step();
            t += TestWorld::frameTime;
        }
        return t;
    }

    TestWorld world;
};

TEST_F(RangedEnemyTest, FiresAfterFiveSecondsAndThenEveryFiveWhileThePlayerIsInSight) {
    Player& player = world.addPlayer(Ogre::Vector3(150, 0, 0));
    RangedEnemyController& gunner = rangedController(sentry());
    // An update's time of slack: enemies run once in five frames.
    EXPECT_NEAR(5.0f, timeUntilFired(gunner, 1, 20), 0.15f);
    EXPECT_TRUE(world.soundCreated(RangedEnemyController::ShotSound));
    EXPECT_NEAR(5.0f, timeUntilFired(gunner, 2, 20), 0.15f);
    // The first bolt has crossed the 150 units and taken 35 from the player.
    EXPECT_EQ(65, player.getHealth());
    EXPECT_NEAR(5.0f, timeUntilFired(gunner, 3, 20), 0.15f);
}

TEST_F(RangedEnemyTest, OutOfSightItWaitsAndFiresTheMomentThePlayerAppears) {
    // The sentry looks right, so a player at x -80 is out of its sight.
    Player& player = world.addPlayer(Ogre::Vector3(-80, 0, 0));  // behind it
    RangedEnemyController& gunner = rangedController(sentry());
    world.run(8.0f);
    EXPECT_EQ(0, gunner.getNumProjectilesFired());
    // After eight seconds with no target, the cooldown reads zero, so nothing delays the first
    // shot.
    EXPECT_FLOAT_EQ(0, gunner.getCooldownLeft());
    player.getRepresentation()->setPosition(Ogre::Vector3(80, 0, 0));
    // Once in sight, the shot comes within one enemy update (five frames), plus a little float
    // slack.
    EXPECT_LE(timeUntilFired(gunner, 1, 1), 5 * TestWorld::frameTime + 1e-3f);
}

// One obstacle kind per parameter, placed halfway between the sentry at x 0 and the player at x
// 60.
enum class Between { Nothing, Wall, InvisibleWall, Beam, Mirror, LitEmitter };

// Pairs an obstacle with the expected result of seesPlayer().
struct SightCase {
    Between between;
    bool seen;
};

class RangedEnemySightTest : public RangedEnemyTest,
                             public ::testing::WithParamInterface<SightCase> {};

TEST_P(RangedEnemySightTest, WallsHideThePlayerButBeamsAndTheInvisibleDoNot) {
    world.addPlayer(Ogre::Vector3(60, 0, 0));
    Enemy& enemy = sentry();
    // A slab 2 wide and 16 tall, from y 0 to 16, at x 30, across the line between the enemy and
    // the player.
    const Ogre::Vector3 centre(30, 8, 0), size(2, 16, 10);
    switch (GetParam().between) {
        case Between::Nothing:
            break;
        case Between::Wall:
            world.addBox("Wall", centre, size);
            break;
        case Between::InvisibleWall:
            // The box keeps its body but is hidden; the expected result is that it does not block
            // sight.
            world.addBox("Glass", centre, size).getRepresentation()->setVisible(false);
            break;
        case Between::Beam: {
            // A beam given a cube mesh of the wall's exact size and place, so it fills the same
            // space the solid wall does.
            auto beam =
                boost::make_shared<LaserBeam>(LaserBeam::Green, centre, Ogre::Vector3::UNIT_Y);
            IRepresentation& look = *beam->getRepresentation();
            look.setName("Beam");
            look.setModelName("bwtest_cube.mesh");
            look.setPosition(centre);
            look.setScale(size);
            world.addElement(beam);
            break;
        }
        case Between::Mirror:
            // Standing on its edge across the line of sight.
            addMirror(world, "Mirror", centre, 180);
            break;
        case Between::LitEmitter:
            // Shining straight up through the line of sight: its beam hides
            // nothing, its body does.
            addEmitter(world, "Emitter", Ogre::Vector3(30, -40, 0), 90, LaserBeam::Green);
            break;
    }
    // Sight is queried directly, without stepping the world.
    EXPECT_EQ(GetParam().seen, rangedController(enemy).seesPlayer());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RangedEnemySightTest,
                         ::testing::Values(SightCase{Between::Nothing, true},
                                           SightCase{Between::Wall, false},
                                           SightCase{Between::InvisibleWall, true},
                                           SightCase{Between::Beam, true},
                                           SightCase{Between::Mirror, false},
                                           SightCase{Between::LitEmitter, true}));

TEST_F(RangedEnemyTest, NeverMoreThanFourBoltsFlyAndTheyAreNamedInOrder) {
    // A player who hops over every bolt: the bolts fly on, and the gunner,
    // seeing the player again, fires again.
    Player& player = world.addPlayer(Ogre::Vector3(30, 0, 0));
    RangedEnemyController& gunner = rangedController(sentry());
    // A 0.3-second cooldown gives enough shots in 1000 frames to reach the four-bolt cap.
    gunner.setProperty("Cooldown", "0.3");
    for (int frame = 0; frame < 1000; ++frame) {
        bool boltNear = false;
        for (const ElementPtr& bolt : gunner.getProjectiles())
            boltNear |= std::abs(bolt->getRepresentation()->getPosition().x - 30) < 8;
        player.getRepresentation()->setPosition(Ogre::Vector3(30, boltNear ? 30.0f : 0.0f, 0));
        // Velocity is zeroed after each teleport, so the physics step does not carry the player on
        // from the jump.
        player.getRepresentation()->setVelocity(Ogre::Vector3::ZERO);
        world.step();
        ASSERT_LE(gunner.getProjectiles().size(), 4u);
    }
    // Full health shows that no bolt reached the player.
    EXPECT_EQ(100, player.getHealth());
    // At least six shots, so more bolts were fired than the cap of four allows at once.
    ASSERT_GE(gunner.getNumProjectilesFired(), 6);
    // Four just after a shot, three once the next update has dropped the
    // oldest: the newest ones, oldest first.
    const int flying = static_cast<int>(gunner.getProjectiles().size());
    ASSERT_GE(flying, 3);
    // Bolts are numbered from 0, so the oldest still flying is the total fired minus those flying.
    // For example, 9 fired with 3 flying gives Projectile6, 7 and 8.
    int number = gunner.getNumProjectilesFired() - flying;
    for (const ElementPtr& bolt : gunner.getProjectiles())
        EXPECT_EQ("Gunner_Projectile" + std::to_string(number++), bolt->getName());
}

TEST_F(RangedEnemyTest, ABoltFliesStraightAtThirtyFiveFromAheadOfTheMuzzle) {
    world.addPlayer(Ogre::Vector3(250, 0, 0));
    Enemy& enemy = sentry();
    RangedEnemyController& gunner = rangedController(enemy);
    // Six seconds is enough for the first shot at about five.
    timeUntilFired(gunner, 1, 6);
    ASSERT_EQ(1u, gunner.getProjectiles().size());
    LevelElement& bolt = *gunner.getProjectiles().front();
    EXPECT_EQ("Gunner_Projectile0", bolt.getName());
    const IRepresentation& look = *bolt.getRepresentation();
    EXPECT_FALSE(look.isAffectedByGravity());
    EXPECT_EQ(Ogre::Vector3(35, 0, 0), look.getVelocity());
    // The bolt starts at the controller's eye height.
    EXPECT_NEAR(gunner.getEyePosition().y, look.getPosition().y, 0.01);
    const Ogre::Vector3 start = look.getPosition();
    world.run(1.0f);
    // With no gravity, one second at 35 moves it 35 along x, and y stays put.
    EXPECT_NEAR(start.x + 35, look.getPosition().x, 0.5);
    EXPECT_NEAR(start.y, look.getPosition().y, 0.01);
}

TEST_F(RangedEnemyTest, ABoltPassesThroughASignAndHitsThePlayer) {
    Player& player = world.addPlayer(Ogre::Vector3(60, 0, 0));
    // An invisible cube with a PopupController, 6 wide, at x 30 between the gunner and the player.
    // The test expects the bolt to pass through it.
    ElementPtr sign(new LevelElement());
    IRepresentation& look = *sign->getRepresentation();
    look.setName("Sign");
    look.setModelName("bwtest_cube.mesh");
    look.setPosition(Ogre::Vector3(30, 8, 0));
    look.setScale(Ogre::Vector3(6, 16, 10));
    look.setVisible(false);
    sign->setController(ControllerPtr(new PopupController(*sign)));
    world.addElement(sign);
    RangedEnemyController& gunner = rangedController(sentry());
    timeUntilFired(gunner, 1, 6);
    // Two more seconds cover the remaining distance to the player at x 60 at 35 units a second.
    world.run(2.0f);
    EXPECT_EQ(65, player.getHealth());
    // Striking the player removes the bolt from the gunner's list.
    EXPECT_TRUE(gunner.getProjectiles().empty());
}

TEST_F(RangedEnemyTest, ABoltThatStrikesAnotherEnemyDamagesItAndGoes) {
    world.addPlayer(Ogre::Vector3(120, 0, 0));
    RangedEnemyController& gunner = rangedController(sentry());
    timeUntilFired(gunner, 1, 6);
    // Steps into the line of fire after the shot.
    Enemy& other = addStandingEnemy(world, "Walker", 40);
    meleeController(other).getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
    int damage = 0;
    // Sums every amount reported through the walker's damaged-by-projectile signal.
    other.connectDamagedByProjectile([&](Enemy&, int amount, LevelElement&) { damage += amount; });
    world.run(1.5f);
    EXPECT_EQ(100, damage);
    // After taking the 100 damage, the walker is no longer in the level.
    EXPECT_FALSE(world.level().hasElement("Walker"));
    EXPECT_TRUE(gunner.getProjectiles().empty());
}

TEST_F(RangedEnemyTest, ItsOwnShooterDoesNotStopABolt) {
    world.addPlayer(Ogre::Vector3(150, 0, 0));
    Enemy& enemy = sentry();
    RangedEnemyController& gunner = rangedController(enemy);
    timeUntilFired(gunner, 1, 6);
    LevelElement& bolt = *gunner.getProjectiles().front();
    // Both halves of the collision listener's double dispatch.
    enemy.collide(bolt);
    bolt.collide(enemy);
    EXPECT_EQ(1u, gunner.getProjectiles().size());
    EXPECT_EQ(100, enemy.getHealth());
}

// Watches from inside the physics step: the listener the game installs, and
// after it a look at the bolt once the gunner has retired it.
class StepWatcher : public Physics::CollisionListener {
public:
    // The watcher wraps the game's listener without owning anything. The bolt is held as a weak
    // pointer so the watcher never keeps it alive, which lets the test see the bolt expire.
    StepWatcher(Physics::CollisionListener& game, RangedEnemyController& gunner,
                boost::weak_ptr<LevelElement> bolt)
        : mGame(game), mGunner(gunner), mBolt(bolt) {}
    // The game's listener runs first, so the watcher looks at the state just after the game
    // handled the contact. Returning the game's answer leaves the physics behaviour unchanged.
    bool collision(Physics::Contact* contact) override {
        const bool solid = mGame.collision(contact);
        if (mBolt.expired()) {
            destroyedInsideTheStep = true;
        } else if (mGunner.getRetiredCount() == 1 && mGunner.getProjectiles().empty()) {
            retiredAndStillThere = true;
            hiddenWhenRetired = !mBolt.lock()->getRepresentation()->isVisible();
        }
        return solid;
    }
    // Flags set from inside the step and read by the test after the loops end.
    bool destroyedInsideTheStep = false;
    bool retiredAndStillThere = false;
    bool hiddenWhenRetired = false;

private:
    Physics::CollisionListener& mGame;
    RangedEnemyController& mGunner;
    boost::weak_ptr<LevelElement> mBolt;
};

TEST_F(RangedEnemyTest, ABoltRetiredInsideThePhysicsStepIsDestroyedOnlyAtTheNextUpdate) {
    // A wall from x 38 to 42, 20 tall, in front of the sentry.
    world.addBox("Wall", Ogre::Vector3(40, 10, 0), Ogre::Vector3(4, 20, 20));
    // The player stands behind the gunner, then steps into sight.
    Player& player = world.addPlayer(Ogre::Vector3(-100, 0, 0));
    Enemy& enemy = sentry();
    RangedEnemyController& gunner = rangedController(enemy);
    // Out of sight for 5.2 seconds; the player then steps in and the gunner fires within one
    // update.
    world.run(5.2f);
    player.getRepresentation()->setPosition(Ogre::Vector3(30, 0, 0));
    timeUntilFired(gunner, 1, 1);
    // Out of the way again: the wall is what the bolt meets.
    player.getRepresentation()->setPosition(Ogre::Vector3(-100, 0, 0));
    ASSERT_EQ(1u, gunner.getProjectiles().size());
    boost::weak_ptr<LevelElement> bolt = gunner.getProjectiles().front();

    Physics::CollisionListener* game = world.world().getCollisionListener();
    StepWatcher watcher(*game, gunner, bolt);
    // The watcher is a local, so the game's own listener is put back below before the watcher goes
    // out of scope.
    world.world().setCollisionListener(&watcher);
    // Steps until the bolt meets the wall and leaves the gunner's list, or until 100 frames pass.
    for (int frame = 0; frame < 100 && !gunner.getProjectiles().empty(); ++frame) world.step();
    // Its next update, within five frames.
    for (int frame = 0; frame < 5 && !bolt.expired(); ++frame) world.step();
    world.world().setCollisionListener(game);

    EXPECT_TRUE(watcher.retiredAndStillThere);
    EXPECT_TRUE(watcher.hiddenWhenRetired);
    EXPECT_FALSE(watcher.destroyedInsideTheStep);
    EXPECT_TRUE(bolt.expired());
    // Destroying the bolt also clears the retired count.
    EXPECT_EQ(0u, gunner.getRetiredCount());
}

TEST_F(RangedEnemyTest, TheBoltsOfARemovedEnemyLeaveTheSceneAndTheWorldWithIt) {
    // At x 280, a bolt at 35 units a second is still flying after the extra 0.2 seconds.
    world.addPlayer(Ogre::Vector3(280, 0, 0));
    Enemy& enemy = sentry();
    RangedEnemyController& gunner = rangedController(enemy);
    timeUntilFired(gunner, 1, 6);
    world.run(0.2f);
    ASSERT_EQ(1u, gunner.getProjectiles().size());
    // Weak pointers and node names are kept, so the removal can be checked without keeping the
    // bolts or their nodes alive.
    std::vector<boost::weak_ptr<LevelElement>> bolts;
    std::vector<std::string> nodes;
    for (const ElementPtr& bolt : gunner.getProjectiles()) {
        bolts.push_back(bolt);
        nodes.push_back(bolt->getRepresentation()->getNode()->getName());
    }
    LaserBeam red(LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    // A red hit on the gunner; after one step the test expects it gone from the level, with its
    // bolts.
    enemy.fireLaserHitStarted(red, Ogre::Vector3::ZERO);
    world.step();
    EXPECT_FALSE(world.level().hasElement("Gunner"));
    for (std::size_t i = 0; i < bolts.size(); ++i) {
        EXPECT_TRUE(bolts[i].expired());
        EXPECT_FALSE(world.sceneManager().hasSceneNode(nodes[i]));
    }
}

TEST_F(RangedEnemyTest, StandingItHasNoGravityAndItFallsWhenItsGroundGoes) {
    // The ledge spans y 28 to 30, so the enemy's centre at 30 + enemyHeight / 2 puts its feet on
    // the ledge's top.
    LevelElement& ledge = world.addBox("Ledge", Ogre::Vector3(0, 29, 0), Ogre::Vector3(30, 2, 20));
    Enemy& enemy =
        addEnemy(world, "Gunner", Ogre::Vector3(0, 30 + enemyHeight / 2, 0), EnemyKind::Ranged);
    rangedController(enemy).getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
    world.run(0.5f);
    EXPECT_TRUE(rangedController(enemy).isOnGround());
    // While it stands on ground, gravity is off for the enemy.
    EXPECT_FALSE(enemy.getRepresentation()->isAffectedByGravity());
    world.scheduleRemoval(ledge);
    world.run(0.5f);
    EXPECT_TRUE(enemy.getRepresentation()->isAffectedByGravity());
    EXPECT_LT(enemy.getRepresentation()->getPosition().y, 30.0f);
    world.run(2.0f);
    EXPECT_TRUE(rangedController(enemy).isOnGround());
    // It lands on the fixture's floor, with its centre half its height above y 0.
    EXPECT_NEAR(enemyHeight / 2, enemy.getRepresentation()->getPosition().y, 0.5f);
}

}  // namespace

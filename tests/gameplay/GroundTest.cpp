// What the player stands on: the ray under its hitbox centre.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "elements/Enemy.h"
#include "elements/PickupController.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// No frame runs in these tests, so placePlayer sets the player height from the hitbox size itself;
// otherwise it would be unmeasured.
class GroundTest : public ::testing::Test {
protected:
    // A player whose feet are at height y; nothing moves (no steps).
    void placePlayer(float y, float x = 0) {
        player = &world.addPlayer(Ogre::Vector3(x, y, 0));
        controller = &world.playerController(*player);
        controller->setPlayerHeight(player->getRepresentation()->getSize().y);
    }

    TestWorld world;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(GroundTest, TheTestPlayerIsTenHigh) {
    placePlayer(0);
    // The other tests' distances assume this height of 10.
    EXPECT_NEAR(TestWorld::playerHeight, player->getRepresentation()->getSize().y, 1e-4);
}

TEST_F(GroundTest, GroundHalfAHeightBelowTheCentreCounts) {
    // Ground top at 0, hitbox centre at 5 = 0.5 x height.
    world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    placePlayer(0);
    EXPECT_TRUE(controller->isOnGround());
}

// Feet at 0.2 put the centre at 5.2 above the ground top at 0. That is 0.52 of the height, past
// the half-height reach.
TEST_F(GroundTest, GroundAtZeroPointFiveTwoHeightsDoesNot) {
    world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    placePlayer(0.2f);
    EXPECT_FALSE(controller->isOnGround());
}

TEST_F(GroundTest, NothingBelowIsNoGround) {
    placePlayer(0);
    EXPECT_FALSE(controller->isOnGround());
}

// A height of 0 gives the ray no length, so even the ground right below is missed.
TEST_F(GroundTest, WithoutAMeasuredHeightNothingCounts) {
    world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100, 2, 20));
    placePlayer(0);
    controller->setPlayerHeight(0);
    EXPECT_FALSE(controller->isOnGround());
}

// The crate spans y 18 to 20, so its top is at the feet and 5 below the centre, the same as the
// ground case.
TEST_F(GroundTest, ACrateBelowCounts) {
    world.addBox("Crate", Ogre::Vector3(0, 19, 0), Ogre::Vector3(6, 2, 6), 5);
    placePlayer(20);
    EXPECT_TRUE(controller->isOnGround());
}

// Pickups, exits and enemies are placed exactly where the crate was, so only the kind of element
// decides.
TEST_F(GroundTest, APickupBelowDoesNotCount) {
    world.addPickup("Idol", Ogre::Vector3(0, 19, 0), PickupController::None);
    placePlayer(20);
    EXPECT_FALSE(controller->isOnGround());
}

TEST_F(GroundTest, AnExitBelowDoesNotCount) {
    // The exit gets a name, mesh, scale and position by hand, giving it the crate's box.
    ElementPtr exit = boost::make_shared<Exit>("Next.level");
    exit->getRepresentation()->setName("Exit");
    exit->getRepresentation()->setModelName("bwtest_cube.mesh");
    exit->getRepresentation()->setScale(Ogre::Vector3(6, 2, 6));
    exit->getRepresentation()->setPosition(Ogre::Vector3(0, 19, 0));
    world.addElement(exit);
    placePlayer(20);
    EXPECT_FALSE(controller->isOnGround());
}

TEST_F(GroundTest, AnEnemyBelowDoesNotCount) {
    ElementPtr enemy = boost::make_shared<Enemy>();
    enemy->getRepresentation()->setName("Enemy");
    enemy->getRepresentation()->setModelName("bwtest_cube.mesh");
    enemy->getRepresentation()->setScale(Ogre::Vector3(6, 2, 6));
    enemy->getRepresentation()->setPosition(Ogre::Vector3(0, 19, 0));
    world.addElement(enemy);
    placePlayer(20);
    EXPECT_FALSE(controller->isOnGround());
}

}  // namespace

// The player element itself: defaults, properties, clone, and its stored form.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/ArchiveFile.h"
#include "model/IRepresentation.h"
#include "model/ValidationException.h"

namespace {

// A fresh player has jump 50 up, run acceleration 40 along x, health 100, an empty inventory, and
// a controller already made and idle.
TEST(PlayerTest, Defaults) {
    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    EXPECT_EQ("Player", player->getTypeName());
    EXPECT_EQ(100, player->getHealth());
    EXPECT_FALSE(player->isAttacking());
    EXPECT_FALSE(player->isInvincibleToEnemies());
    EXPECT_FALSE(player->isInvincibleToLasers());
    EXPECT_EQ(Ogre::Vector3(0, 50, 0), player->getJumpVelocity());
    EXPECT_EQ(Ogre::Vector3(40, 0, 0), player->getRunAcceleration());
    EXPECT_TRUE(player->getInventory().empty());
    EXPECT_EQ("tessarin.mesh", player->getRepresentation()->getModelName());
    ASSERT_NE(nullptr, player->getPlayerController());
    EXPECT_EQ("idle", player->getPlayerController()->getStateName());
}

// A property ending in _X, _Y or _Z sets only that part of the vector, so setting Z to 3.5 keeps X
// at 40; flags are written as 1 and 0.
TEST(PlayerTest, VectorPropertiesSetOneComponent) {
    Player player;
    player.setProperty("RunAcceleration_Z", "3.5");
    player.setProperty("JumpVelocity_Y", "70");
    player.setProperty("IsInvincibleToLasers", "1");
    EXPECT_EQ(Ogre::Vector3(40, 0, 3.5f), player.getRunAcceleration());
    EXPECT_EQ(Ogre::Vector3(0, 70, 0), player.getJumpVelocity());
    EXPECT_TRUE(player.isInvincibleToLasers());
    const PropertyMap properties = player.getProperties();
    EXPECT_EQ("3.5", properties.at("RunAcceleration_Z"));
    EXPECT_EQ("70", properties.at("JumpVelocity_Y"));
    EXPECT_EQ("1", properties.at("IsInvincibleToLasers"));
    EXPECT_EQ("0", properties.at("IsAttacking"));
    // Health is not among the listed properties, while the element's own properties such as
    // Position_X are.
    EXPECT_EQ(0u, properties.count("Health"));
    // The element's own properties are still there.
    EXPECT_EQ(1u, properties.count("Position_X"));
}

TEST(PlayerTest, ABadValueIsRefusedAndChangesNothing) {
    Player player;
    // A value that does not parse throws ValidationException and the old value stays; flags take 0
    // or 1, so "true" is refused.
    EXPECT_THROW(player.setProperty("JumpVelocity_Y", "high"), ValidationException);
    EXPECT_THROW(player.setProperty("IsAttacking", "true"), ValidationException);
    EXPECT_EQ(Ogre::Vector3(0, 50, 0), player.getJumpVelocity());
    EXPECT_FALSE(player.isAttacking());
    // Names it does not have go to the element, which ignores them.
    EXPECT_NO_THROW(player.setProperty("JumpVelocity_W", "1"));
}

TEST(PlayerTest, ACloneHasItsOwnControllerAndSharesThePickups) {
    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    boost::shared_ptr<Pickup> pickup = boost::make_shared<Pickup>();
    // The pickup colliding with the player puts it in the player's inventory, as the copy's
    // inventory of one shows.
    pickup->collide(*player);
    player->setHealth(40);
    player->setJumpVelocity(Ogre::Vector3(0, 60, 0));
    // clone returns a raw pointer, which the shared_ptr here takes ownership of.
    boost::shared_ptr<Player> copy(static_cast<Player*>(player->clone()));
    EXPECT_EQ(40, copy->getHealth());
    EXPECT_EQ(Ogre::Vector3(0, 60, 0), copy->getJumpVelocity());
    ASSERT_EQ(1u, copy->getInventory().size());
    // The copy holds the same pickup object as the original.
    EXPECT_EQ(pickup, copy->getInventory().front());
    ASSERT_NE(nullptr, copy->getPlayerController());
    // The copy has its own controller, bound to the copy rather than to the original.
    EXPECT_EQ(copy.get(), &copy->getPlayerController()->getPlayer());
    // Notifications are not copied.
    int died = 0;
    // The listener is on the original only, so 50 laser damage against the copy, which has 40
    // health, must not reach it.
    player->connectDied([&](Player&) { ++died; });
    copy->takeLaserDamage(50);
    EXPECT_EQ(0, died);
}

TEST(PlayerTest, StoredWithItsControllerFieldsInlineAndReadBackWorking) {
    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    player->getRepresentation()->setName("Player");
    player->setHealth(55);
    player->setRunAcceleration(Ogre::Vector3(60, 0, 0));
    player->getPlayerController()->setProperty("MaxRotations", "3");
    boost::shared_ptr<Pickup> pickup = boost::make_shared<Pickup>();
    pickup->getRepresentation()->setName("Idol");
    pickup->collide(*player);

    // Written under the build folder; the file is removed right after loading, before assertions
    // that could end the test early.
    const std::string path = std::string(BW_BINARY_DIR) + "/test-player.element";
    saveToFile(path, "Element", ElementPtr(player));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The controller's fields sit directly in its element.
    EXPECT_NE(std::string::npos, text.str().find("class_name=\"PlayerController\""));
    // MaxRotations is written as an element of its own holding 3.
    EXPECT_NE(std::string::npos, text.str().find("<MaxRotations>3</MaxRotations>"));

    ElementPtr loaded;
    loadFromFile(path, "Element", loaded);
    std::remove(path.c_str());
    ASSERT_EQ("Player", loaded->getTypeName());
    Player& back = static_cast<Player&>(*loaded);
    EXPECT_EQ(55, back.getHealth());
    EXPECT_EQ(Ogre::Vector3(60, 0, 0), back.getRunAcceleration());
    ASSERT_EQ(1u, back.getInventory().size());
    // The pickup in the inventory is stored with the player and comes back with its name.
    EXPECT_EQ("Idol", back.getInventory().front()->getName());
    // A stored controller comes back bound to its player, ready to play.
    ASSERT_NE(nullptr, back.getPlayerController());
    EXPECT_EQ("idle", back.getPlayerController()->getStateName());
    EXPECT_EQ(3, back.getPlayerController()->getMaxRotations());
}

TEST(PlayerTest, AControllerReadWithoutItsPlayerDoesNothingUntilBound) {
    boost::shared_ptr<Player> player = boost::make_shared<Player>();
    player->getPlayerController()->setProperty("MaxRotations", "3");
    const std::string path = std::string(BW_BINARY_DIR) + "/test-player.controller";
    // Only the controller is saved, under the tag "Controller", so it loads with no player to bind
    // to.
    saveToFile(path, "Controller", player->getController());
    ControllerPtr loaded;
    loadFromFile(path, "Controller", loaded);
    std::remove(path.c_str());
    PlayerController* controller = dynamic_cast<PlayerController*>(loaded.get());
    ASSERT_NE(nullptr, controller);
    ASSERT_FALSE(controller->isBound());
    controller->update(0.5f);  // no player to move, and no crash
    // An unbound controller reports an empty state name.
    EXPECT_EQ("", controller->getStateName());

    boost::shared_ptr<Player> other = boost::make_shared<Player>();
    // Binding gives the idle state and keeps the MaxRotations read from the file.
    controller->bind(*other);
    EXPECT_EQ("idle", controller->getStateName());
    EXPECT_EQ(3, controller->getMaxRotations());
}

}  // namespace

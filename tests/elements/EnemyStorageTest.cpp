// Enemies as level files keep them (both kinds, bolts in flight included),
// as the editor edits them (properties) and copies them (clone).
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <boost/weak_ptr.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildPaths.h"
#include "EnemyTestSupport.h"
#include "elements/Enemy.h"
#include "elements/EnemyController.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/Level.h"

using namespace bwtest;

namespace {

// Copies the whole file through its stream buffer, so the tag checks search the saved text as one
// string.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EnemyStorageTest : public ::testing::Test {
protected:
    // Lives under the build tree, so the folder is created before saving.
    const std::string path = std::string(BW_BINARY_DIR) + "/test-data/enemy_storage.level";
};

TEST_F(EnemyStorageTest, ALevelWithBothKindsAndBoltsInFlightComesBackAsItWas) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The first world lives only in this block, so the level is saved and that world torn down
        // before anything is loaded back.
        TestWorld world;
        addFloor(world, -300, 300);
        world.addPlayer(Ogre::Vector3(60, 0, 0));
        Enemy& melee = addStandingEnemy(world, "Brawler", -100);
        melee.setHealth(150);
        melee.setDamagedSound("enemy_damaged.wav");
        melee.setDeathSound("death.wav");
        melee.setAttackSound("enemy_attack.wav");
        meleeController(melee).setProperty("MaxDistance", "35");
        Enemy& ranged = addStandingEnemy(world, "Gunner", 0, EnemyKind::Ranged);
        RangedEnemyController& gunner = rangedController(ranged);
        gunner.getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
        gunner.setProperty("Cooldown", "1");
        // Runs until the gunner has fired exactly once and its bolt is still in flight, as the
        // asserts check, so the file has to hold a bolt in mid-air.
        world.run(5.3f);
        ASSERT_EQ(1, gunner.getNumProjectilesFired());
        ASSERT_EQ(1u, gunner.getProjectiles().size());
        // Without the player the saved level holds only the floor and the two enemies; the world
        // that plays on adds a player of its own.
        world.level().removeElement(*world.level().getElements().at("Player"));
        world.level().setFilename("enemy_storage.level");
        // The level is taken out of its scene before saving, as the loaded one is at the end of
        // the test.
        world.level().setBuilt(false);
        world.level().save(path);
    }
    const std::string text = readText(path);
    // Each tag is sought in the raw file, and a missing tag is named in the failure message.
    for (const char* tag :
         {"class_name=\"Enemy\"", "class_name=\"EnemyController\"",
          "class_name=\"RangedEnemyController\"",
          "<mDamagedSound>enemy_damaged.wav</mDamagedSound>",
          "<mDeathSound>death.wav</mDeathSound>", "<mAttackSound>enemy_attack.wav</mAttackSound>",
          "<Health>150</Health>", "<NumProjectilesFired>1</NumProjectilesFired>", "<Projectiles ",
          "<TurnRot", "<Degrees>", "<CooldownLeft>", "<MoveVelocity>"}) {
        EXPECT_NE(std::string::npos, text.find(tag)) << tag;
    }

    // Only the file feeds these checks: nothing from the first world is left.
    std::unique_ptr<Level> level = Level::load(path);
    auto& melee = dynamic_cast<Enemy&>(level->getElement("Brawler"));
    EXPECT_EQ(150, melee.getHealth());
    EXPECT_EQ("enemy_damaged.wav", melee.getDamagedSound());
    EXPECT_EQ("death.wav", melee.getDeathSound());
    EXPECT_EQ("enemy_attack.wav", melee.getAttackSound());
    EXPECT_FLOAT_EQ(35, meleeController(melee).getPatrol().getMaxDistance());
    auto& ranged = dynamic_cast<Enemy&>(level->getElement("Gunner"));
    RangedEnemyController& gunner = rangedController(ranged);
    // The loaded controller must point back at the enemy it was loaded with, or it would move
    // something other than this enemy.
    EXPECT_EQ(&ranged, &gunner.getElement());
    EXPECT_FLOAT_EQ(1, gunner.getCooldown());
    EXPECT_EQ(1, gunner.getNumProjectilesFired());
    ASSERT_EQ(1u, gunner.getProjectiles().size());
    // Bolt names join the gunner's name with its shot count, so the first shot is number 0.
    EXPECT_EQ("Gunner_Projectile0", gunner.getProjectiles().front()->getName());
    EXPECT_FLOAT_EQ(35, gunner.getProjectiles().front()->getRepresentation()->getVelocity().x);

    // Played on: the bolts fly again and the count goes on where it was.
    TestWorld world;
    addFloor(world, -300, 300, "Ground");
    Player& player = world.addPlayer(Ogre::Vector3(60, 0, 0));
    // Only the two enemies cross into the new world; the bolt comes with the gunner's controller.
    for (const char* name : {"Brawler", "Gunner"})
        addEnemy(world, boost::dynamic_pointer_cast<Enemy>(level->getElements().at(name)));
    // A weak pointer lets the test see the bolt go once it strikes without keeping it alive.
    boost::weak_ptr<LevelElement> bolt = gunner.getProjectiles().front();
    const float before = bolt.lock()->getRepresentation()->getPosition().x;
    world.run(0.5f);
    // At 35 units a second for half a second the bolt moves 17.5 units on from where the load left
    // it.
    EXPECT_NEAR(before + 35 * 0.5f, bolt.lock()->getRepresentation()->getPosition().x, 1.0f);
    // It strikes the player, and the next shot is the gunner's second.
    world.run(2.0f);
    EXPECT_TRUE(bolt.expired());
    // 100 less one bolt's 35.
    EXPECT_EQ(65, player.getHealth());
    ASSERT_EQ(2, gunner.getNumProjectilesFired());
    // The count goes on from the file's 1, so the next bolt is Projectile1, not a second
    // Projectile0.
    EXPECT_EQ("Gunner_Projectile1", gunner.getProjectiles().back()->getName());
    EXPECT_TRUE(meleeController(melee).isOnGround());
    // The loaded level outlives this world: out of its scene first.
    world.level().setBuilt(false);
}

TEST(EnemyPropertiesTest, ListsAndTakesItsOwnAndRefusesBadNumbers) {
    TestWorld world;
    addFloor(world, -100, 100);
    Enemy& enemy = addStandingEnemy(world, "Robot", 0, EnemyKind::Ranged);
    enemy.setProperty("Health", "150");
    enemy.setProperty("DeathSound", "death.wav");
    EXPECT_THROW(enemy.setProperty("Health", "lots"), boost::bad_lexical_cast);
    PropertyMap properties = enemy.getProperties();
    EXPECT_EQ("150", properties.at("Health"));
    EXPECT_EQ("death.wav", properties.at("DeathSound"));
    EXPECT_EQ("", properties.at("DamagedSound"));
    EXPECT_EQ("", properties.at("AttackSound"));
    EXPECT_TRUE(properties.count("Position_X"));

    RangedEnemyController& controller = rangedController(enemy);
    // Negative values are set here, yet the listing below shows MaxDistance as 50 rather than -5.
    controller.setProperty("MaxDistance", "-5");
    controller.setProperty("Cooldown", "-1");
    EXPECT_THROW(controller.setProperty("Cooldown", "soon"), boost::bad_lexical_cast);
    controller.setProperty("Cooldown", "2");
    properties = controller.getProperties();
    EXPECT_EQ("50", properties.at("MaxDistance"));
    EXPECT_EQ("2", properties.at("Cooldown"));
    EXPECT_FLOAT_EQ(5, controller.getCooldownLeft());  // not the time left
    EXPECT_EQ("1", properties.at("IsWalkingRight"));
    EXPECT_TRUE(properties.count("RotationInterval"));

    // The same direction again changes nothing; the other stops and turns it.
    enemy.getRepresentation()->setVelocity(Ogre::Vector3(20, 0, 0));
    controller.setProperty("IsWalkingRight", "1");
    EXPECT_EQ(Ogre::Vector3(20, 0, 0), enemy.getRepresentation()->getVelocity());
    controller.setProperty("IsWalkingRight", "0");
    EXPECT_EQ(Ogre::Vector3::ZERO, enemy.getRepresentation()->getVelocity());
    EXPECT_FLOAT_EQ(-20, controller.getPatrol().getMoveVelocity().x);
    // Facing along -X after the turn to the left.
    EXPECT_NEAR(-1, (enemy.getRepresentation()->getOrientation() * Ogre::Vector3::UNIT_X).x, 1e-5);
    // Up stays up: the turn is about the vertical axis only, not a roll.
    EXPECT_NEAR(0, (enemy.getRepresentation()->getOrientation() * Ogre::Vector3::UNIT_Y).x, 1e-5);
    EXPECT_EQ("0", controller.getProperties().at("IsWalkingRight"));
}

TEST(EnemyCloneTest, ACopyKeepsEverythingAndFliesBoltsOfItsOwn) {
    TestWorld world;
    addFloor(world, -300, 300);
    world.addPlayer(Ogre::Vector3(250, 0, 0));
    Enemy& enemy = addStandingEnemy(world, "Gunner", 0, EnemyKind::Ranged);
    enemy.setHealth(250);
    enemy.setAttackSound("enemy_attack.wav");
    RangedEnemyController& gunner = rangedController(enemy);
    gunner.getPatrol().setMoveVelocity(Ogre::Vector3::ZERO);
    gunner.setProperty("Cooldown", "1");
    // Long enough for one bolt to be in flight when the copy is made.
    world.run(5.1f);
    ASSERT_EQ(1u, gunner.getProjectiles().size());

    // The copy is owned here only and never added to the world.
    ElementPtr copy(enemy.clone());
    auto& twin = dynamic_cast<Enemy&>(*copy);
    EXPECT_EQ(250, twin.getHealth());
    EXPECT_EQ("enemy_attack.wav", twin.getAttackSound());
    RangedEnemyController& twinGunner = rangedController(twin);
    EXPECT_EQ(&twin, &twinGunner.getElement());
    EXPECT_FLOAT_EQ(1, twinGunner.getCooldown());
    EXPECT_EQ(1, twinGunner.getNumProjectilesFired());
    ASSERT_EQ(1u, twinGunner.getProjectiles().size());
    // The copy holds bolts of its own, not shared pointers to the original's.
    EXPECT_NE(gunner.getProjectiles().front(), twinGunner.getProjectiles().front());
    // Never added to the scene, so its bolt is not built.
    EXPECT_FALSE(twinGunner.getProjectiles().front()->isBuilt());

    // The copy reacts to what happens to it, not to the original.
    LevelElement bolt;
    // A plain element is enough as the bolt; one hit takes the copy from 250 to 150 and leaves the
    // original at 250.
    twin.takeProjectileHit(bolt);
    EXPECT_EQ(150, twin.getHealth());
    EXPECT_EQ(250, enemy.getHealth());
    // A melee controller is copied the same way.
    Enemy& brawler = addStandingEnemy(world, "Brawler", -100);
    meleeController(brawler).setProperty("MaxDistance", "12");
    ElementPtr brawlerCopy(brawler.clone());
    EXPECT_FLOAT_EQ(
        12, meleeController(dynamic_cast<Enemy&>(*brawlerCopy)).getPatrol().getMaxDistance());
}

}  // namespace

// What the player and pickups write in the event log, heard through their
// own notifications in a test world.
#include <gtest/gtest.h>

#include <sstream>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "gameplay/Player.h"
#include "model/EventLog.h"
#include "model/EventSources.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// The log writes into a string stream, and nothing is recorded until record() attaches the
// recorder, so setting up the world leaves no lines.
class GameplayEventsTest : public ::testing::Test {
protected:
    GameplayEventsTest() {
        world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(400, 2, 20));
        player = &world.addPlayer(Ogre::Vector3(0, 0, 0));
    }
    void record() { recorder.attachLevel(world.level()); }
    // The events written since the last call, one per line, without the clock.
    std::string events() {
        // The stream is emptied after reading, so each call returns only new lines. Each line is
        // cut from its "event" key on, which drops the clock written before it.
        std::string text = out.str(), lines;
        out.str("");
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines += line.substr(line.find("\"event\"")) + "\n";
        return lines;
    }

    TestWorld world;
    Player* player = nullptr;
    std::ostringstream out;
    EventLog log{out};
    EventRecorder recorder{log};
};

// Three touches in both directions log one pickup. With a 1 s duration nothing ends by 0.9 s, and
// effect_ended appears by 1.2 s.
TEST_F(GameplayEventsTest, APickupIsLoggedOnceWhenCollectedAndWhenItsEffectEnds) {
    Pickup& idol =
        world.addPickup("Idol", Ogre::Vector3(50, 5, 0), PickupController::IncreasedJump);
    idol.getPickupController()->setDuration(1);
    record();
    for (int touch = 0; touch < 3; ++touch) {
        player->collide(idol);
        idol.collide(*player);
    }
    EXPECT_EQ(events(),
              "\"event\":\"pickup\",\"element\":\"Idol\",\"effect\":\"increased_jump\"}\n");
    world.run(0.9f);
    EXPECT_EQ(events(), "");
    world.run(0.3f);
    EXPECT_EQ(events(), "\"event\":\"effect_ended\",\"element\":\"Idol\"}\n");
}

// 100 - 30 = 70, then 70 - 80 = -10. The fall after that adds no second died line.
TEST_F(GameplayEventsTest, DamageAndOneDeathWhateverKillsThePlayer) {
    record();
    player->takeLaserDamage(30);
    player->takeLaserDamage(80);
    player->fireFell();
    EXPECT_EQ(events(),
              "\"event\":\"damaged\",\"element\":\"Player\",\"amount\":30,\"health\":70,"
              "\"by\":\"laser\"}\n"
              "\"event\":\"damaged\",\"element\":\"Player\",\"amount\":80,\"health\":-10,"
              "\"by\":\"laser\"}\n"
              "\"event\":\"died\",\"element\":\"Player\"}\n");
}

// The player stands at 0, below a death height of 10. Two steps give one died line, not one per
// step.
TEST_F(GameplayEventsTest, FallingBelowTheDeathHeightIsADeath) {
    world.level().setDeathHeight(10);
    record();
    world.step();
    world.step();
    EXPECT_EQ(events(), "\"event\":\"died\",\"element\":\"Player\"}\n");
}

}  // namespace

// Pickups and their timed effects on the player.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <vector>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "elements/TimedEffectHandler.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "model/ValidationException.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

class PickupTest : public ::testing::Test {
protected:
    PickupTest() {
        world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(400, 2, 20));
        player = &world.addPlayer(Ogre::Vector3(0, 0, 0));
        world.run(0.1f);
        // The listeners are connected after the settling run, so only what a test itself does is
        // counted; paused keeps every time-paused flag in the order it was sent.
        player->connectCollidedWithPickup([this](LevelElement&, Pickup&) { ++collected; });
        player->connectTimePaused([this](Player&, bool on) { paused.push_back(on); });
    }

    // A pickup out of the player's way, with that effect.
    Pickup& pickup(int effect, const std::string& name = "Idol") {
        // Placed at x 50, y 5, away from a player standing at the origin, so contact comes from
        // touch() unless a test moves the player.
        return world.addPickup(name, Ogre::Vector3(50, 5, 0), effect);
    }

    // One contact as the collision listener reports it: each is told of the other.
    void touch(Pickup& p) {
        // The player is told first, then the pickup; a contact counts as one collection only with
        // both calls.
        player->collide(p);
        p.collide(*player);
    }

    // The base jump is 50 and each jump effect adds 30 to it.
    float jumpY() const { return player->getJumpVelocity().y; }

    TestWorld world;
    Player* player = nullptr;
    int collected = 0;
    std::vector<bool> paused;
};

TEST_F(PickupTest, ANewPickupHasNoEffectForTwentySeconds) {
    Pickup& p = pickup(PickupController::None);
    EXPECT_TRUE(p.getShouldLoseAtLevelEnd());
    PickupController& c = *p.getPickupController();
    EXPECT_EQ(PickupController::None, c.getEffect());
    EXPECT_FLOAT_EQ(20, c.getDuration());
    EXPECT_EQ("none", c.getProperties().at("Effect"));
    EXPECT_EQ("20", c.getProperties().at("Duration"));
}

TEST_F(PickupTest, EffectsTakeTheirIdolMesh) {
    EXPECT_EQ("Idol1b.mesh",
              pickup(PickupController::IncreasedJump, "A").getRepresentation()->getModelName());
    EXPECT_EQ("Idol2b.mesh",
              pickup(PickupController::IncreasedSpeed, "B").getRepresentation()->getModelName());
    EXPECT_EQ("Idol3b.mesh",
              pickup(PickupController::PauseTime, "C").getRepresentation()->getModelName());
}

TEST_F(PickupTest, AJumpPickupRaisesTheJumpByThirtyForTwentySeconds) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    touch(p);
    // 50 + 30 = 80, applied at the touch itself, before any frame runs.
    EXPECT_FLOAT_EQ(80, jumpY());
    EXPECT_TRUE(world.soundCreated("pickup_jump.wav"));
    EXPECT_EQ(1u, player->getInventory().size());
    EXPECT_EQ(1, collected);
    // Taken out of the level on the next frame, kept by the player.
    world.step();
    EXPECT_FALSE(world.level().hasElement("Idol"));
    // After 19.8 s the jump is still raised; 0.3 s more takes play past the 20 s duration and the
    // jump returns to 50.
    world.run(19.8f);
    EXPECT_FLOAT_EQ(80, jumpY());
    world.run(0.3f);
    EXPECT_FLOAT_EQ(50, jumpY());
    // Once ended, the effect is not taken off a second time: the jump stays at 50 rather than
    // dropping below it.
    world.run(1.0f);
    EXPECT_FLOAT_EQ(50, jumpY());
}

TEST_F(PickupTest, TheRaisedJumpReallyJumpsHigher) {
    touch(pickup(PickupController::IncreasedJump));
    world.step();
    world.playerController(*player).jump();
    // Jumping sets the body's upward velocity to the raised jump value; the near check allows for
    // float error in the physics step.
    EXPECT_NEAR(80, player->getRepresentation()->getVelocity().y, 1e-3);
}

TEST_F(PickupTest, TouchingTheSamePickupAgainChangesNothing) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    touch(p);
    world.run(5.0f);
    // The same pickup, touched again while its effect runs, adds nothing: jump, inventory and
    // count stay as after the first touch.
    touch(p);
    EXPECT_FLOAT_EQ(80, jumpY());
    EXPECT_EQ(1u, player->getInventory().size());
    EXPECT_EQ(1, collected);
    // Not restarted either: it ends 20 seconds after the first touch.
    world.run(15.2f);
    EXPECT_FLOAT_EQ(50, jumpY());
}

TEST_F(PickupTest, TwoJumpPickupsStackAndFallBackInTwoSteps) {
    touch(pickup(PickupController::IncreasedJump, "First"));
    world.run(5.0f);
    touch(pickup(PickupController::IncreasedJump, "Second"));
    // Effects add up: 50 + 30 + 30 = 110.
    EXPECT_FLOAT_EQ(110, jumpY());
    EXPECT_EQ(2u, player->getInventory().size());
    // At 20.2 s the first effect, touched at 0 s, has ended (80); at 25.2 s the second, touched at
    // 5 s, has ended too (50).
    world.run(15.2f);
    EXPECT_FLOAT_EQ(80, jumpY());
    world.run(5.0f);
    EXPECT_FLOAT_EQ(50, jumpY());
}

TEST_F(PickupTest, ASpeedPickupRaisesTheRunAcceleration) {
    touch(pickup(PickupController::IncreasedSpeed));
    // Speed raises the x run acceleration from its base of 40 to 60; 20.1 s later it is back to
    // 40.
    EXPECT_FLOAT_EQ(60, player->getRunAcceleration().x);
    EXPECT_TRUE(world.soundCreated("pickup_speed.wav"));
    world.run(20.1f);
    EXPECT_FLOAT_EQ(40, player->getRunAcceleration().x);
}

TEST_F(PickupTest, PauseTimeRaisesTimePausedOnThenOff) {
    touch(pickup(PickupController::PauseTime));
    // The pause is reported once with true when the effect starts and once with false when it
    // ends, and no other time.
    EXPECT_EQ(std::vector<bool>{true}, paused);
    EXPECT_TRUE(world.soundCreated("pickup_timestop.wav"));
    world.run(20.1f);
    EXPECT_EQ((std::vector<bool>{true, false}), paused);
}

TEST_F(PickupTest, NoneIsCollectedAndChangesNothing) {
    Pickup& p = pickup(PickupController::None);
    // None still goes to the inventory and is counted, but leaves jump, run acceleration and time
    // alone and plays none of the three effect sounds.
    touch(p);
    EXPECT_EQ(1, collected);
    EXPECT_EQ(1u, player->getInventory().size());
    EXPECT_FLOAT_EQ(50, jumpY());
    EXPECT_FLOAT_EQ(40, player->getRunAcceleration().x);
    EXPECT_TRUE(paused.empty());
    for (const char* sound : {"pickup_jump.wav", "pickup_speed.wav", "pickup_timestop.wav"}) {
        EXPECT_FALSE(world.soundCreated(sound)) << sound;
    }
}

TEST_F(PickupTest, ANegativeDurationIsIgnored) {
    PickupController& c = *pickup(PickupController::IncreasedJump).getPickupController();
    // Negative durations, by property or by setter, are dropped and the 20 s default stays; a text
    // that is not a number throws from boost::lexical_cast and leaves the duration unchanged.
    c.setProperty("Duration", "-5");
    EXPECT_FLOAT_EQ(20, c.getDuration());
    c.setDuration(-1);
    EXPECT_FLOAT_EQ(20, c.getDuration());
    c.setProperty("Duration", "7.5");
    EXPECT_FLOAT_EQ(7.5f, c.getDuration());
    EXPECT_THROW(c.setProperty("Duration", "7s"), boost::bad_lexical_cast);
    EXPECT_FLOAT_EQ(7.5f, c.getDuration());
}

TEST_F(PickupTest, DurationZeroIsNeverUndone) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    // A zero duration makes the effect permanent: after 25 s of play the jump is still 80.
    p.getPickupController()->setDuration(0);
    touch(p);
    EXPECT_FLOAT_EQ(80, jumpY());
    world.run(25.0f, 0.1f);
    EXPECT_FLOAT_EQ(80, jumpY());
}

TEST_F(PickupTest, TheDurationKeepsAcrossEffectChanges) {
    PickupController& c = *pickup(PickupController::None).getPickupController();
    c.setDuration(3);
    // Changing the effect keeps the duration set before it.
    c.setEffect(PickupController::PauseTime);
    EXPECT_FLOAT_EQ(3, c.getDuration());
    EXPECT_EQ(PickupController::PauseTime, c.getEffect());
}

TEST_F(PickupTest, AReplacedEffectNoLongerFires) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    // Only the effect chosen last is applied: run acceleration rises to 60 while the jump stays at
    // 50.
    p.getPickupController()->setEffect(PickupController::IncreasedSpeed);
    touch(p);
    EXPECT_FLOAT_EQ(50, jumpY());
    EXPECT_FLOAT_EQ(60, player->getRunAcceleration().x);
}

TEST_F(PickupTest, AnUnknownEffectWordIsRefusedAndChangesNothing) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    PickupController& c = *p.getPickupController();
    // Words are matched exactly, so "Increased_Speed" is refused though "increased_speed" is
    // accepted, and the empty word is refused too; each refusal leaves effect, mesh and behaviour
    // as they were.
    EXPECT_THROW(c.setProperty("Effect", "double_jump"), ValidationException);
    EXPECT_THROW(c.setProperty("Effect", "Increased_Speed"), ValidationException);
    EXPECT_THROW(c.setProperty("Effect", ""), ValidationException);
    EXPECT_EQ(PickupController::IncreasedJump, c.getEffect());
    EXPECT_EQ("Idol1b.mesh", p.getRepresentation()->getModelName());
    touch(p);
    EXPECT_FLOAT_EQ(80, jumpY());
}

TEST_F(PickupTest, EffectWordsSetTheEffect) {
    PickupController& c = *pickup(PickupController::None).getPickupController();
    for (const char* word : {"increased_jump", "increased_speed", "pause_time", "none"}) {
        c.setProperty("Effect", word);
        // The property reads back the same word it was set with.
        EXPECT_EQ(word, c.getProperties().at("Effect"));
    }
    // Out of range values change nothing.
    c.setEffect(7);
    c.setEffect(-1);
    EXPECT_EQ(PickupController::None, c.getEffect());
}

TEST_F(PickupTest, PickupProperties) {
    Pickup& p = pickup(PickupController::None);
    // The flag is read as 0 or 1; "true" fails boost::lexical_cast to bool and the flag stays
    // false.
    p.setProperty("ShouldLoseAtLevelEnd", "0");
    p.setProperty("EffectStartSound", "start.wav");
    EXPECT_FALSE(p.getShouldLoseAtLevelEnd());
    EXPECT_THROW(p.setProperty("ShouldLoseAtLevelEnd", "true"), boost::bad_lexical_cast);
    EXPECT_FALSE(p.getShouldLoseAtLevelEnd());
    const PropertyMap properties = p.getProperties();
    EXPECT_EQ("0", properties.at("ShouldLoseAtLevelEnd"));
    EXPECT_EQ("start.wav", properties.at("EffectStartSound"));
    // A sound never set is still listed, with an empty value.
    EXPECT_EQ("", properties.at("EffectEndSound"));
    EXPECT_EQ("Idol", properties.at("Name"));
}

TEST_F(PickupTest, AClonedPickupKeepsItsEffectAndDurationButNotItsRun) {
    Pickup& p = pickup(PickupController::IncreasedJump);
    p.getPickupController()->setDuration(5);
    p.setShouldLoseAtLevelEnd(false);
    touch(p);
    // Cloned after the touch, the copy keeps effect, duration and the level-end flag, its
    // controller is bound to the copy, and its effect handler starts with no time left to run.
    ElementPtr copy(p.clone());
    Pickup& twin = static_cast<Pickup&>(*copy);
    EXPECT_FALSE(twin.getShouldLoseAtLevelEnd());
    PickupController& c = *twin.getPickupController();
    EXPECT_EQ(&twin, &c.getElement());
    EXPECT_EQ(PickupController::IncreasedJump, c.getEffect());
    EXPECT_FLOAT_EQ(5, c.getDuration());
    EXPECT_EQ(0, static_cast<TimedEffectHandler&>(*c.getEffectHandler()).getDurationLeft());
}

TEST_F(PickupTest, RunningIntoAPickupCollectsIt) {
    // At x 8, one second of running right from the origin reaches it, so the real collision path
    // is used instead of touch().
    Pickup& p = world.addPickup("Ahead", Ogre::Vector3(8, 1, 0), PickupController::IncreasedJump);
    world.playerController(*player).moveRightPressed();
    world.run(1.0f);
    EXPECT_FALSE(world.level().hasElement("Ahead"));
    ASSERT_EQ(1u, player->getInventory().size());
    // The inventory holds the very pickup that was in the level, not a copy of it.
    EXPECT_EQ(&p, player->getInventory().front().get());
    EXPECT_FLOAT_EQ(80, jumpY());
    EXPECT_EQ(1, collected);
}

}  // namespace

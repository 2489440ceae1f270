// The order of one frame of play, through the stepper the in-game state and
// every test world use.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/FrameStepper.h"
#include "gameplay/Player.h"
#include "model/BackgroundLayer.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// An element that notes the time of every update it runs, and may do one
// thing while it runs.
class UpdateRecorder : public LevelElement {
public:
    explicit UpdateRecorder(const std::string& name) { getRepresentation()->setName(name); }
    void update(float frameTime) override {
        times.push_back(frameTime);
        if (onUpdate) onUpdate();
    }
    std::vector<float> times;
    std::function<void()> onUpdate;
};

class FrameStepperTest : public ::testing::Test {
protected:
    UpdateRecorder& add(const std::string& name) {
        auto element = boost::make_shared<UpdateRecorder>(name);
        world.addElement(element);
        return *element;
    }
    FrameStepper& stepper() { return world.stepper(); }

    TestWorld world{false};
};

TEST_F(FrameStepperTest, EachElementRunsInOneFrameOfFiveWithTheLastFiveFrameTimes) {
    // Seven elements: indices 0..6 in name order.
    std::vector<UpdateRecorder*> elements;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) elements.push_back(&add(name));
    const float frames[] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f};
    for (float dt : frames) world.step(dt);

    // Frame n (from 1) updates slot n mod 5: B and G in frame 1 and 6, C and
    // A in 2 and 5... each with the sum of the frame times so far (at most
    // the last five).
    EXPECT_EQ(elements[1]->times.size(), 2u);  // B: frames 1 and 6
    EXPECT_FLOAT_EQ(elements[1]->times[0], 0.01f);
    EXPECT_FLOAT_EQ(elements[1]->times[1], 0.02f + 0.03f + 0.04f + 0.05f + 0.06f);
    EXPECT_EQ(elements[6]->times, elements[1]->times);  // G shares B's slot
    ASSERT_EQ(elements[2]->times.size(), 2u);           // C: frames 2 and 7
    EXPECT_FLOAT_EQ(elements[2]->times[1], 0.03f + 0.04f + 0.05f + 0.06f + 0.07f);
    ASSERT_EQ(elements[0]->times.size(), 1u);  // A: frame 5
    EXPECT_FLOAT_EQ(elements[0]->times[0], 0.01f + 0.02f + 0.03f + 0.04f + 0.05f);
    EXPECT_EQ(elements[4]->times.size(), 1u);  // E: frame 4
    EXPECT_EQ(stepper().getUpdateSlot(), 2);
}

TEST_F(FrameStepperTest, WithFewElementsEachStillRunsOnceInFiveFrames) {
    UpdateRecorder& only = add("Only");
    world.run(10 * TestWorld::frameTime);
    EXPECT_EQ(only.times.size(), 2u);
}

TEST_F(FrameStepperTest, BackgroundLayersRunEveryFrame) {
    struct Layer : BackgroundLayer {
        Layer() : BackgroundLayer(false) {}
        void update(float) override { ++updates; }
        int updates = 0;
    };
    auto layer = boost::make_shared<Layer>();
    layer->getRepresentation()->setName("Sky");
    world.addElement(layer);
    add("Other");
    world.run(7 * TestWorld::frameTime);
    EXPECT_EQ(layer->updates, 7);
}

TEST_F(FrameStepperTest, ARemovalAskedForInAFrameHappensAtTheStartOfTheNext) {
    UpdateRecorder& doomed = add("Doomed");
    doomed.onUpdate = [&] { world.scheduleRemoval(doomed); };
    // Doomed (index 0) runs in frame 5.
    world.run(5 * TestWorld::frameTime);
    ASSERT_EQ(doomed.times.size(), 1u);
    EXPECT_TRUE(world.level().hasElement("Doomed"));
    // Even a paused frame carries the removal out.
    stepper().setPaused(true);
    world.step();
    EXPECT_FALSE(world.level().hasElement("Doomed"));
}

TEST_F(FrameStepperTest, TheTimerStandsStillWhilePausedOrTimePaused) {
    UpdateRecorder& element = add("E");
    world.run(0.5f);
    EXPECT_NEAR(stepper().getElapsedTime(), 0.5f, 1e-4);
    const std::size_t updates = element.times.size();

    stepper().setPaused(true);
    world.run(0.5f);
    EXPECT_NEAR(stepper().getElapsedTime(), 0.5f, 1e-4);
    EXPECT_EQ(element.times.size(), updates) << "elements ran while paused";

    stepper().setPaused(false);
    stepper().setTimePaused(true);
    world.run(0.5f);
    EXPECT_NEAR(stepper().getElapsedTime(), 0.5f, 1e-4);
    EXPECT_EQ(element.times.size(), updates) << "elements ran while time stood still";

    stepper().setTimePaused(false);
    world.run(0.5f);
    EXPECT_NEAR(stepper().getElapsedTime(), 1.0f, 1e-4);
}

TEST_F(FrameStepperTest, AnUpdateThatPausesTheGameStopsTheWalk) {
    // A and F share slot 0 (frame 5).
    UpdateRecorder& first = add("A");
    for (const char* name : {"B", "C", "D", "E"}) add(name);
    UpdateRecorder& second = add("F");
    first.onUpdate = [&] { stepper().setPaused(true); };
    world.run(5 * TestWorld::frameTime);
    EXPECT_EQ(first.times.size(), 1u);
    EXPECT_TRUE(second.times.empty());
}

TEST_F(FrameStepperTest, ThePlayerFallsOnlyStrictlyBelowTheDeathHeight) {
    world.level().setDeathHeight(-20);
    Player& player = world.addPlayer(Ogre::Vector3(0, -20, 0));
    player.getRepresentation()->setAffectedByGravity(false);
    int falls = 0;
    player.connectFell([&](Player&) { ++falls; });
    world.step();
    EXPECT_EQ(falls, 0);
    player.getRepresentation()->setPosition(Ogre::Vector3(0, -20.01f, 0));
    world.step();
    EXPECT_EQ(falls, 1);
}

TEST_F(FrameStepperTest, ANewLevelStartsTheTimerAgainAndForgetsRemovals) {
    UpdateRecorder& kept = add("Kept");
    world.run(0.2f);
    world.scheduleRemoval(kept);
    stepper().setLevel(&world.level());
    EXPECT_EQ(stepper().getElapsedTime(), 0);
    world.step();
    EXPECT_TRUE(world.level().hasElement("Kept"));
}

}  // namespace

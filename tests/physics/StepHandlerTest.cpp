// The fixed step: time is collected and spent in whole steps.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "physics/CollisionListener.h"
#include "tests/physics/PhysicsTestScene.h"

namespace bwtest {
namespace {

using Physics::StepHandler;

class StepHandlerTest : public PhysicsSceneTest {};

// The fixture's step size is 0.005 s. Frames of 0.003 and 0.001 leave 0.004 pending and return
// false, and the next 0.001 brings the total to 0.005, so exactly one step runs and nothing is
// left over. step returns true only on a call that ran at least one step.
TEST_F(StepHandlerTest, StepsOnlyWhenAWholeStepHasAccumulated) {
    EXPECT_FALSE(stepper->step(0.003f));
    EXPECT_EQ(stepper->getStepCount(), 0u);
    EXPECT_FALSE(stepper->step(0.001f));
    EXPECT_TRUE(stepper->step(0.001f));  // 0.005 now
    EXPECT_EQ(stepper->getStepCount(), 1u);
    EXPECT_NEAR(stepper->getPendingTime(), 0.0, 1e-6);
}

// 0.0125 is two whole 0.005 steps with 0.0025 left over. The next 0.0025 completes a third step,
// so the leftover is carried between calls and not dropped.
TEST_F(StepHandlerTest, ALongFrameTakesSeveralStepsAndKeepsTheRest) {
    EXPECT_TRUE(stepper->step(0.0125f));
    EXPECT_EQ(stepper->getStepCount(), 2u);
    EXPECT_NEAR(stepper->getPendingTime(), 0.0025, 1e-6);
    EXPECT_TRUE(stepper->step(0.0025f));
    EXPECT_EQ(stepper->getStepCount(), 3u);
}

// 0.005f cannot be stored exactly in a float. Adding it up frame after frame must never land just
// short of a whole step, or some frame would return false.
TEST_F(StepHandlerTest, FramesOfExactlyOneStepNeverLoseAStep) {
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(stepper->step(0.005f)) << "frame " << i;
    EXPECT_EQ(stepper->getStepCount(), 1000u);
}

// 600 frames of 1/60 s make 10 s, which at 0.005 s per step is 2000 steps. The tolerance of one
// step allows for float rounding in the accumulated time.
TEST_F(StepHandlerTest, SixtyFramesASecondMakeTwoHundredStepsASecond) {
    for (int i = 0; i < 600; ++i) stepper->step(1.0f / 60.0f);
    EXPECT_NEAR(double(stepper->getStepCount()), 2000.0, 1.0);
}

// The fixture's maximum interval is 1 s, so a 10 s frame counts as 1 s: 200 steps with nothing
// pending. The other 9 s are dropped rather than carried into later frames.
TEST_F(StepHandlerTest, AStallIsCutToTheMaximumInterval) {
    PhysicsBox box = addBox(Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1), true);
    EXPECT_TRUE(stepper->step(10.0f));
    EXPECT_EQ(stepper->getStepCount(), 200u);  // 1 s of 0.005 s steps
    EXPECT_NEAR(stepper->getPendingTime(), 0.0, 1e-6);
    // The world ran exactly one second: v = g t.
    EXPECT_NEAR(box.body->getLinearVelocity().y, -50.0f, 0.01f);
}

// Throws on every contact while told to.
class FailingListener : public Physics::CollisionListener {
public:
    // The exception is thrown from inside collision handling, so it leaves StepHandler::step,
    // which is what the test below expects.
    bool collision(Physics::Contact*) override {
        if (failing) throw std::runtime_error("reaction failed");
        return true;
    }
    bool failing = true;
};

// Every 1 s frame throws before completing a step. The pending time must stay at or below the
// maximum interval plus one step (1.005 s) rather than grow to 10 s. Once the listener stops
// failing, step(0) spends that backlog: at most 1.005 / 0.005 = 201 steps.
TEST_F(StepHandlerTest, FailedStepsDoNotPileUpABacklog) {
    FailingListener listener;
    world->setCollisionListener(&listener);
    addStaticBox(Ogre::Vector3::ZERO, Ogre::Vector3(20, 2, 20));
    // The static box spans y from -1 to 1, and this box spans y from 0.9 to 2.9. They overlap by
    // 0.1, so the first step already produces a contact.
    addBox(Ogre::Vector3(0, 1.9f, 0), Ogre::Vector3(2, 2, 2));  // touching at once
    for (int i = 0; i < 10; ++i) EXPECT_THROW(stepper->step(1.0f), std::runtime_error);
    EXPECT_EQ(stepper->getStepCount(), 0u);
    EXPECT_LE(stepper->getPendingTime(), 1.0 + 0.005 + 1e-6);
    listener.failing = false;
    EXPECT_TRUE(stepper->step(0.0f));
    EXPECT_LE(stepper->getStepCount(), 201u);
}

// With a scale of 0.5, a 0.005 s frame counts as 0.0025 s of game time, so two frames make one
// step. With a scale of 2, one frame counts as 0.01 s and makes two steps.
TEST_F(StepHandlerTest, TheTimeScaleStretchesGameTime) {
    StepHandler slow(world.get(), StepHandler::QuickStep, 0.005f, 1.0f, 0.5f);
    EXPECT_FALSE(slow.step(0.005f));
    EXPECT_TRUE(slow.step(0.005f));
    EXPECT_EQ(slow.getStepCount(), 1u);
    StepHandler fast(world.get(), StepHandler::QuickStep, 0.005f, 1.0f, 2.0f);
    EXPECT_TRUE(fast.step(0.005f));
    EXPECT_EQ(fast.getStepCount(), 2u);
}

// None of these values may reach the pending time, because a NaN or an infinity there would spoil
// every later frame.
TEST_F(StepHandlerTest, NegativeAndNonFiniteTimesCountAsNothing) {
    EXPECT_FALSE(stepper->step(-1.0f));
    EXPECT_FALSE(stepper->step(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(stepper->step(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(stepper->getStepCount(), 0u);
    EXPECT_NEAR(stepper->getPendingTime(), 0.0, 1e-9);
}

TEST_F(StepHandlerTest, NonsenseSettingsStillStepSensibly) {
    // The arguments are world, step mode, step size, maximum interval and time scale. A zero step
    // size and a negative maximum interval are replaced by positive values. A negative time scale
    // is kept and makes every frame count as no time until setTimeScale gives a usable value.
    StepHandler zero(world.get(), StepHandler::BasicStep, 0.0f, -1.0f, -3.0f);
    EXPECT_GT(zero.getStepSize(), 0.0f);
    EXPECT_GT(zero.getMaxInterval(), 0.0f);
    EXPECT_FALSE(zero.step(1.0f));  // a negative time scale stops the clock
    zero.setTimeScale(1.0f);
    EXPECT_TRUE(zero.step(1.0f));
}

// The numbers in the other tests rest on these fixture settings: 0.005 s steps, a 1 s maximum
// interval and a time scale of 1.
TEST_F(StepHandlerTest, KeepsItsSettings) {
    EXPECT_EQ(stepper->getWorld(), world.get());
    EXPECT_EQ(stepper->getStepMode(), StepHandler::QuickStep);
    EXPECT_FLOAT_EQ(stepper->getStepSize(), 0.005f);
    EXPECT_FLOAT_EQ(stepper->getMaxInterval(), 1.0f);
    EXPECT_FLOAT_EQ(stepper->getTimeScale(), 1.0f);
}

}  // namespace
}  // namespace bwtest

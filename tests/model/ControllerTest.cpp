// The timed rotation and movement every element's controller runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/UnbuiltAnimation.h"
#include "model/UnbuiltRepresentation.h"

namespace {

// The element's turn about Z in degrees.
float angleAboutZ(const LevelElement& element) {
    // For a turn about Z only, the quaternion holds w = cos(θ/2) and z = sin(θ/2), so twice
    // atan2(z, w) gives θ back; at 30 degrees that is 2 × atan2(sin 15°, cos 15°) = 30. The x and
    // y parts are ignored, so the helper means something only for turns about Z.
    const Ogre::Quaternion q = element.getRepresentation()->getOrientation();
    return Ogre::Radian(2 * std::atan2(q.z, q.w)).valueDegrees();
}

// Hands the element the same frame time on each frame; nothing else moves it between updates.
void run(LevelElement& element, int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) element.update(frameTime);
}

}  // namespace

// With MaxRotations left unset, a rotate request is expected to start nothing: the element is not
// marked busy and ten one-second frames leave it at 0 degrees.
TEST(TimedRotation, NoMaximumMeansNoRotation) {
    LevelElement element, lever;
    element.rotate(lever);
    EXPECT_FALSE(element.isBeingInteractedWith());
    run(element, 10, 1);
    EXPECT_FLOAT_EQ(0, angleAboutZ(element));
}

// Only MaxRotations is set, so the default interval and time apply, and six one-second frames are
// enough to finish a 30-degree turn. Two turns take the element from 0 to 30 to 60. At the maximum
// the count wraps and the interval flips to -30, so the third request turns it back to 30 and
// leaves the count at 1.
TEST(TimedRotation, CountWrapsAndTheDirectionReverses) {
    LevelElement element, lever;
    element.getController()->setProperty("MaxRotations", "2");
    element.rotate(lever);
    EXPECT_TRUE(element.isBeingInteractedWith());
    run(element, 6, 1);
    EXPECT_NEAR(30, angleAboutZ(element), 1e-3);
    element.rotate(lever);
    run(element, 6, 1);
    EXPECT_NEAR(60, angleAboutZ(element), 1e-3);
    element.rotate(lever);
    run(element, 6, 1);
    EXPECT_NEAR(30, angleAboutZ(element), 1e-3);
    EXPECT_EQ(1, element.getController()->getNumRotations());
    EXPECT_FLOAT_EQ(-30, element.getController()->getRotationInterval());
}

// The interval is 30 degrees over 4 seconds, which is 7.5 degrees a second.
TEST(TimedRotation, StepsAreEvenAndTheLastIsClamped) {
    LevelElement element, lever;
    element.getController()->setProperty("MaxRotations", "5");
    element.getController()->setProperty("RotationTime", "4");
    element.getController()->setProperty("RotationInterval", "30");
    element.rotate(lever);
    // 7.5 degrees a second at 1.5 s a frame: 11.25, 22.5, then 7.5 left.
    element.update(1.5f);
    EXPECT_NEAR(11.25, angleAboutZ(element), 1e-3);
    element.update(1.5f);
    // This third 1.5-second frame would add 11.25 and reach 33.75. Only 7.5 degrees are left, so
    // the step is cut short and the turn stops exactly at 30 with nothing left.
    element.update(1.5f);
    EXPECT_NEAR(30, angleAboutZ(element), 1e-3);
    EXPECT_FLOAT_EQ(0, element.getController()->getRotationLeft());
}

// The default 30 degrees over the default 5 seconds gives 6 degrees per one-second frame. Each of
// the first five frames must land on a multiple of 6 within the tolerance.
TEST(TimedRotation, SixDegreesAFrameEndsExactlyAtThirty) {
    LevelElement element, lever;
    element.getController()->setProperty("MaxRotations", "3");
    element.rotate(lever);
    for (int frame = 1; frame <= 5; ++frame) {
        element.update(1);
        EXPECT_NEAR(6 * frame, angleAboutZ(element), 1e-3) << "frame " << frame;
    }
    // A sixth frame finds nothing left, so the angle must stay at 30 and not overshoot to 36.
    element.update(1);
    EXPECT_NEAR(30, angleAboutZ(element), 1e-3);
}

// A constant speed of 90 degrees a second adds 22.5 degrees in each quarter-second frame, 90 in
// all over four frames. Each frame sends one orientation notification, and a constant spin does
// not count as being interacted with.
TEST(TimedRotation, ConstantSpinTurnsAQuarterPerSecond) {
    LevelElement element;
    element.setConstantRotationSpeed(90);
    int turns = 0;
    element.connectOrientationChanged([&](const LevelElement&) { ++turns; });
    run(element, 4, 0.25f);
    EXPECT_NEAR(90, angleAboutZ(element), 1e-3);
    EXPECT_EQ(4, turns);
    EXPECT_FALSE(element.isBeingInteractedWith());
}

// RotationTime 2 for the default 30 degrees gives 15 degrees a second. The busy flag stays set
// through the frame that finishes the turn and clears only on the next update, when nothing is
// left to do.
TEST(TimedRotation, FlagClearsInTheFirstQuietFrame) {
    LevelElement element, lever;
    element.getController()->setProperty("MaxRotations", "1");
    element.getController()->setProperty("RotationTime", "2");
    element.rotate(lever);
    element.update(1);  // 15 degrees
    EXPECT_TRUE(element.isBeingInteractedWith());
    element.update(1);  // the last 15
    EXPECT_TRUE(element.isBeingInteractedWith());
    element.update(1);  // nothing left: quiet
    EXPECT_FALSE(element.isBeingInteractedWith());
}

// With a RotationTime of 0 the per-second rate would be 30 divided by 0. The test expects the full
// 30-degree turn on the first update with a finite orientation, and the busy flag clear on the
// next update.
TEST(TimedRotation, ZeroTimeTurnsAtOnce) {
    LevelElement element, lever;
    element.getController()->setProperty("MaxRotations", "4");
    element.getController()->setProperty("RotationTime", "0");
    element.rotate(lever);
    element.update(0.02f);
    EXPECT_NEAR(30, angleAboutZ(element), 1e-3);
    EXPECT_FALSE(std::isnan(element.getRepresentation()->getOrientation().w));
    element.update(0.02f);
    EXPECT_FALSE(element.isBeingInteractedWith());
}

// A 10-unit interval over 2 seconds is 5 units a second, added to whatever velocity the element
// already has. The move request itself adds it, before any update. Two seconds of updates then
// take the same 5 off again, which leaves the fall speed of -1 in Y untouched and the timer at 0.
TEST(TimedMovement, AddsVelocityForTheMovementTimeThenTakesItAway) {
    LevelElement element, lever;
    LevelElementController& controller = *element.getController();
    controller.setProperty("MaxMovements", "2");
    controller.setProperty("MovementInterval_X", "10");
    controller.setProperty("MovementTime", "2");
    element.getRepresentation()->setVelocity(Ogre::Vector3(0, -1, 0));
    element.move(lever);
    EXPECT_TRUE(element.isBeingInteractedWith());
    EXPECT_EQ(Ogre::Vector3(5, -1, 0), element.getRepresentation()->getVelocity());
    element.update(1);
    EXPECT_EQ(Ogre::Vector3(5, -1, 0), element.getRepresentation()->getVelocity());
    element.update(1);
    EXPECT_EQ(Ogre::Vector3(0, -1, 0), element.getRepresentation()->getVelocity());
    EXPECT_FLOAT_EQ(0, controller.getMovementTimer());
    // One more update, with no move left, clears the busy flag.
    element.update(1);
    EXPECT_FALSE(element.isBeingInteractedWith());
}

// The element runs once in five frames and is handed five frames' time, so
// the velocity comes off up to five frames early: a lever-raised bridge
// stopped short of the floor depending on when the lever was pulled. The
// move ends at its full interval all the same.
TEST(TimedMovement, EndsAtTheFullIntervalWhateverFrameItStartedIn) {
    // Each pass shifts the update phase by one frame, so the first update lands one to five world
    // frames after the move. In every phase the 42-unit move from y = -44 must end at y = -2 with
    // zero velocity.
    for (int late = 0; late < 5; ++late) {
        SCOPED_TRACE("moved " + std::to_string(late) + " frames before its update");
        LevelElement element, lever;
        LevelElementController& controller = *element.getController();
        controller.setProperty("MaxMovements", "1");
        controller.setProperty("MovementInterval_Y", "42");
        controller.setProperty("MovementTime", "1.5");
        IRepresentation& body = *element.getRepresentation();
        body.setPosition(Ogre::Vector3(220, -44, 0));
        element.move(lever);
        // The world moves the element every frame by its velocity; its
        // update comes every fifth frame with the time of all five.
        const float frame = 1.0f / 60;
        // 120 frames at 1/60 s make 2 seconds, more than the 1.5-second movement time, so every
        // phase has finished its move by the end of the loop.
        for (int i = 1; i <= 120; ++i) {
            body.setPosition(body.getPosition() + body.getVelocity() * frame);
            // With late = 0 the updates fall on frames 5, 10 and so on; with late = 4 they fall on
            // frames 1, 6 and so on. In the second case the first update is handed 5/60 s when the
            // element has moved for only 1/60 s.
            if ((i + late) % 5 == 0) element.update(5 * frame);
        }
        // 42 units over 1.5 s is 28 units a second, about 0.47 per frame. The 1e-3 tolerance
        // allows for rounding but not for even one frame of travel gained or lost.
        EXPECT_NEAR(-2, body.getPosition().y, 1e-3);
        EXPECT_EQ(Ogre::Vector3::ZERO, body.getVelocity());
    }
}

// Moved by something else as well (here a fall), the element is left
// where that took it.
TEST(TimedMovement, AnElementAlsoMovedOtherwiseIsNotSetDown) {
    LevelElement element, lever;
    LevelElementController& controller = *element.getController();
    controller.setProperty("MaxMovements", "1");
    controller.setProperty("MovementInterval_X", "10");
    controller.setProperty("MovementTime", "2");
    IRepresentation& body = *element.getRepresentation();
    body.setVelocity(Ogre::Vector3(0, -1, 0));
    element.move(lever);
    element.update(1);
    element.update(1);
    // Nothing in this test adds the velocity to the position, so the element stays at the origin.
    // The test expects the end of the move not to place it at the origin plus the 10-unit
    // interval.
    EXPECT_EQ(Ogre::Vector3::ZERO, body.getPosition());
}

// With MaxMovements 1, the single move already reaches the maximum. Right after it the count is
// back at 0 and the 4-unit Y interval has turned to -4.
TEST(TimedMovement, CountWrapsAndTheIntervalTurnsAround) {
    LevelElement element, lever;
    LevelElementController& controller = *element.getController();
    controller.setProperty("MaxMovements", "1");
    controller.setProperty("MovementInterval_Y", "4");
    element.move(lever);
    EXPECT_EQ(Ogre::Vector3(0, -4, 0), controller.getMovementInterval());
    EXPECT_EQ(0, controller.getNumMovements());
}

// MovementTime 0 means no velocity phase: the move request puts the element straight from (1, 1,
// 0) to (3, 1, 0) and adds no velocity. The next update finds nothing to do, clears the busy flag
// and must leave the position free of NaN.
TEST(TimedMovement, ZeroTimeMovesAtOnce) {
    LevelElement element, lever;
    LevelElementController& controller = *element.getController();
    controller.setProperty("MaxMovements", "3");
    controller.setProperty("MovementInterval_X", "2");
    controller.setProperty("MovementTime", "0");
    element.getRepresentation()->setPosition(Ogre::Vector3(1, 1, 0));
    element.move(lever);
    EXPECT_EQ(Ogre::Vector3(3, 1, 0), element.getRepresentation()->getPosition());
    EXPECT_EQ(Ogre::Vector3::ZERO, element.getRepresentation()->getVelocity());
    element.update(0.02f);
    EXPECT_FALSE(element.isBeingInteractedWith());
    EXPECT_FALSE(std::isnan(element.getRepresentation()->getPosition().x));
}

// Without MaxMovements, a move request is expected to start nothing and add no velocity.
TEST(TimedMovement, NoMaximumMeansNoMovement) {
    LevelElement element, lever;
    element.move(lever);
    EXPECT_FALSE(element.isBeingInteractedWith());
    EXPECT_EQ(Ogre::Vector3::ZERO, element.getRepresentation()->getVelocity());
}

// Both animations advance by the frame time from their own starting positions: Walk goes from 0 to
// 0.25, and Jump goes from 0.5 to 0.75. Neither passes its length (2 and 1), so looping and ending
// play no part.
TEST(ControllerStep, AdvancesEveryAnimation) {
    LevelElement element;
    // This is a reference cast, so it throws std::bad_cast if a new element's representation is
    // not an UnbuiltRepresentation.
    auto& representation = dynamic_cast<UnbuiltRepresentation&>(*element.getRepresentation());
    representation.addAnimation(AnimationPtr(new UnbuiltAnimation("Walk", true, true, 2, 0)));
    representation.addAnimation(AnimationPtr(new UnbuiltAnimation("Jump", false, false, 1, 0.5f)));
    element.update(0.25f);
    EXPECT_FLOAT_EQ(0.25f, representation.getAnimation("Walk").getTimePosition());
    EXPECT_FLOAT_EQ(0.75f, representation.getAnimation("Jump").getTimePosition());
}

// The clone must carry MaxRotations 3 and RotationInterval 10 but get its own controller that
// points back at the copy. Rotating only the copy turns it 10 degrees, while six frames of the
// original leave it at 0, so the two share no controller state.
TEST(ControllerClone, CopiesFieldsAndBindsToTheNewElement) {
    LevelElement original, lever;
    original.getController()->setProperty("MaxRotations", "3");
    original.getController()->setProperty("RotationInterval", "10");
    std::unique_ptr<LevelElement> copy(original.clone());
    ASSERT_NE(original.getController(), copy->getController());
    EXPECT_EQ(copy.get(), &copy->getController()->getElement());
    EXPECT_EQ(3, copy->getController()->getMaxRotations());
    copy->rotate(lever);
    run(*copy, 6, 1);
    run(original, 6, 1);
    EXPECT_NEAR(10, angleAboutZ(*copy), 1e-3);
    EXPECT_NEAR(0, angleAboutZ(original), 1e-3);
}

// A non-looping animation keeps counting past its length (3 against 2) and still reports ended. A
// looping one also reads 3, not wrapped to 1, and never ends. One that starts exactly at its
// length counts as ended, so the end test is at or past the length.
TEST(UnbuiltAnimation, NonLoopingEndsAtItsLength) {
    UnbuiltAnimation once("Once", true, false, 2, 0);
    once.addTime(3);
    EXPECT_FLOAT_EQ(3, once.getTimePosition());
    EXPECT_TRUE(once.hasEnded());
    UnbuiltAnimation looping("Loop", true, true, 2, 0);
    looping.addTime(3);
    EXPECT_FLOAT_EQ(3, looping.getTimePosition());
    EXPECT_FALSE(looping.hasEnded());
    UnbuiltAnimation exact("Exact", true, false, 2, 2);
    EXPECT_TRUE(exact.hasEnded());
}

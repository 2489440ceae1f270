// The contact search with the resting geometries (without body, or on a
// kinematic body at rest) kept out of ODE's space: it finds the contacts the
// whole space finds, in the same order, and follows resting things that are
// moved, woken, switched off or deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "physics/CollisionListener.h"
#include "physics/Contact.h"
#include "tests/physics/PhysicsTestScene.h"

namespace bwtest {
namespace {

// Writes down every pair the world asks about, by the numbers the test gave
// the geometries.
class RecordingListener : public Physics::CollisionListener {
public:
    // Each pair is stored by the numbers the test gave its geometries, so two runs with different
    // addresses can be compared. Returning true accepts every contact, so both runs of the
    // comparison go through the same contacts.
    bool collision(Physics::Contact* contact) override {
        calls.emplace_back(numberOf(contact->getFirstGeometry()),
                           numberOf(contact->getSecondGeometry()));
        return true;
    }
    // Any geometry the test never numbered reports as -1, for example the unnumbered static boxes
    // in the switched-off test.
    int numberOf(const Physics::Geometry* geometry) const {
        auto found = numbers.find(geometry);
        return found == numbers.end() ? -1 : found->second;
    }

    // Numbers follow creation order, so matching geometries in two separate runs get the same
    // number.
    std::map<const Physics::Geometry*, int> numbers;
    std::vector<std::pair<int, int>> calls;
};

class RestingGridTest : public PhysicsSceneTest {
protected:
    // The base SetUp builds the world, so the listener can only be set on it afterwards.
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        world->setCollisionListener(&listener);
    }

    PhysicsBox kinematicBox(const Ogre::Vector3& position, const Ogre::Vector3& size) {
        PhysicsBox box = addBox(position, size, false);
        box.body->setKinematic(true);
        number(box.geometry);
        return box;
    }
    PhysicsBox fallingBox(const Ogre::Vector3& position, const Ogre::Vector3& size) {
        PhysicsBox box = addBox(position, size);
        number(box.geometry);
        return box;
    }
    // The next number is the map's current size, so the first geometry gets 0, the second 1, and
    // so on.
    void number(const Physics::Geometry* geometry) {
        const int next = static_cast<int>(listener.numbers.size());
        listener.numbers[geometry] = next;
    }

    // What a run of the mixed scene gives: every pair asked about, in order,
    // and where every box ended.
    struct Outcome {
        std::vector<std::pair<int, int>> calls;
        std::vector<Ogre::Vector3> positions;
        // This is the resting geometry count, read at frame 90 of the mixed scene.
        std::size_t restingMidway = 0;
    };

    // A level in small: static ground pieces, a pile of resting kinematic
    // crates, boxes falling and sliding onto them with random speeds, a
    // kinematic platform that rises and stops, a resting block moved by
    // code, one switched off, one of no volume and one deleted midway.
    Outcome playMixedScene(bool gridUsed) {
        // The flag is set before anything is added. The fixed seed 17 and the same order of draws
        // give both runs the same jitter values.
        world->setRestingGridUsed(gridUsed);
        std::mt19937 random(17);
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        // Six ground pieces, each 7.1 wide, spaced about 7.3 apart, with their tops at y = 0.
        for (int i = 0; i < 6; ++i) {
            number(addStaticBox(Ogre::Vector3(i * 7.3f + jitter(random), -1, 0),
                                Ogre::Vector3(7.1f, 2, 6)));
        }
        // The pile has 5 columns of 6 crates, 30 in all. Rows are 2.05 apart for boxes 2 high, so
        // each crate floats 0.05 above the one below it; the bottom row sits 0.02 above the
        // ground.
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 6; ++row) {
                kinematicBox(Ogre::Vector3(column * 2.6f + jitter(random) * 0.5f + 1,
                                           row * 2.05f + 1.02f, jitter(random)),
                             Ogre::Vector3(2, 2, 2));
            }
        }
        std::vector<PhysicsBox> falling;
        for (int i = 0; i < 14; ++i) {
            PhysicsBox box =
                fallingBox(Ogre::Vector3(i * 3.1f + jitter(random), 16 + i * 1.7f, jitter(random)),
                           Ogre::Vector3(1.5f, 1.5f, 1.5f));
            // Each falling box gets a sideways speed between -3 and 3.
            box.body->setLinearVelocity(Ogre::Vector3(jitter(random) * 10, 0, 0));
            falling.push_back(box);
        }
        PhysicsBox platform = kinematicBox(Ogre::Vector3(30.4f, 1.5f, 0), Ogre::Vector3(6, 1, 6));
        PhysicsBox moved = kinematicBox(Ogre::Vector3(-9.7f, 2, 0), Ogre::Vector3(3, 1, 3));
        PhysicsBox switchedOff = kinematicBox(Ogre::Vector3(20.6f, 3, 0), Ogre::Vector3(5, 1, 5));
        switchedOff.geometry->setEnabled(false);
        // This box has zero height.
        kinematicBox(Ogre::Vector3(24.2f, 4, 0), Ogre::Vector3(5, 0, 5));  // flat
        PhysicsBox doomed = kinematicBox(Ogre::Vector3(36.1f, 5, 0), Ogre::Vector3(5, 1, 5));

        Outcome outcome;
        const float frame = 1.0f / 60.0f;
        // The scene runs 180 frames, 3 seconds at 60 frames per second. It steps by hand rather
        // than through play so that each event happens on an exact frame.
        for (int f = 0; f < 180; ++f) {
            // The platform rises from frame 20 to frame 80: 60 frames at 3 units per second, about
            // 3 units in all. It has stopped before frame 90, when the resting count is read.
            if (f == 20) platform.body->setLinearVelocity(Ogre::Vector3(0, 3, 0));
            if (f == 80) platform.body->setLinearVelocity(Ogre::Vector3::ZERO);
            // The block is placed again every 25 frames. At frame 25 it moves to x = -9.7 + 2.75 =
            // -6.95.
            if (f % 25 == 0) moved.body->setPosition(Ogre::Vector3(-9.7f + f * 0.11f, 2, 0));
            if (f == 60) {
                // The entry in boxes is cleared too, so that TearDown does not delete the geometry
                // a second time. All falling boxes are then woken, the same way in both runs.
                delete doomed.geometry;
                doomed.geometry = nullptr;
                for (PhysicsBox& box : boxes) {
                    if (box.body == doomed.body) box.geometry = nullptr;
                }
                for (PhysicsBox& box : falling) box.body->wake();
            }
            if (f == 90) outcome.restingMidway = world->getRestingGeometryCount();
            if (stepper->step(frame)) world->synchronise();
        }
        outcome.calls = listener.calls;
        // Positions are listed for every box in creation order, kinematic ones included.
        for (const PhysicsBox& box : boxes) outcome.positions.push_back(box.body->getPosition());
        return outcome;
    }

    RecordingListener listener;
};

TEST_F(RestingGridTest, FindsTheContactsTheWholeSpaceFindsInTheSameOrder) {
    // A fresh listener between the runs empties calls and numbers, so the second run's numbering
    // starts at 0 again. SetUp then registers the listener on the new world.
    const Outcome whole = playMixedScene(false);
    TearDown();
    listener = RecordingListener();
    SetUp();
    const Outcome grid = playMixedScene(true);

    EXPECT_EQ(whole.restingMidway, 0u);
    // The ground, the crates and the still blocks rest; the rising platform
    // has stopped by then and rests again.
    EXPECT_GE(grid.restingMidway, 6u + 30u + 3u);
    // More than 1000 calls makes sure the comparison covers a busy scene.
    ASSERT_GT(whole.calls.size(), 1000u);
    ASSERT_EQ(whole.calls.size(), grid.calls.size());
    for (std::size_t i = 0; i < whole.calls.size(); ++i) {
        // ASSERT stops at the first call that differs, so one divergence does not produce hundreds
        // of failures.
        ASSERT_EQ(whole.calls[i], grid.calls[i]) << "call " << i;
    }
    ASSERT_EQ(whole.positions.size(), grid.positions.size());
    for (std::size_t i = 0; i < whole.positions.size(); ++i) {
        // Positions must be exactly equal, not just close.
        EXPECT_EQ(whole.positions[i], grid.positions[i]) << "box " << i;
    }
}

TEST_F(RestingGridTest, ARestingBlockMovedByCodeIsMetWhereItIsNow) {
    // The block's top is at y = 1, and this fixture has no ground. onIt should rest at 1 + 1 = 2.
    // whereItWas has nothing under it: in 1.5 s under gravity 50 it drops far below -10.
    PhysicsBox block = kinematicBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(4, 2, 4));
    play(0.1f);
    EXPECT_EQ(world->getRestingGeometryCount(), 1u);
    block.body->setPosition(Ogre::Vector3(20, 0, 0));
    PhysicsBox onIt = fallingBox(Ogre::Vector3(20, 6, 0), Ogre::Vector3(2, 2, 2));
    PhysicsBox whereItWas = fallingBox(Ogre::Vector3(0, 6, 0), Ogre::Vector3(2, 2, 2));
    play(1.5f);
    EXPECT_NEAR(onIt.body->getPosition().y, 2.0f, 0.05f);
    EXPECT_LT(whereItWas.body->getPosition().y, -10.0f);
}

TEST_F(RestingGridTest, AWokenBlockLeavesTheGridPushesAndRestsAgainWhenItStops) {
    // The lift's top is at 0.5, so the rider rests with its centre at 1.5 above the lift's. The
    // rider is woken because it would be asleep after resting for a second.
    PhysicsBox lift = kinematicBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(6, 1, 6));
    PhysicsBox rider = fallingBox(Ogre::Vector3(0, 2, 0), Ogre::Vector3(2, 2, 2));
    play(1.0f);
    EXPECT_EQ(world->getRestingGeometryCount(), 1u);
    lift.body->setLinearVelocity(Ogre::Vector3(0, 4, 0));
    rider.body->wake();
    play(0.5f);
    EXPECT_EQ(world->getRestingGeometryCount(), 0u);
    EXPECT_NEAR(rider.body->getPosition().y - lift.body->getPosition().y, 1.5f, 0.05f);
    lift.body->setLinearVelocity(Ogre::Vector3::ZERO);
    const float stopped = lift.body->getPosition().y;
    play(1.0f);
    EXPECT_EQ(world->getRestingGeometryCount(), 1u);
    EXPECT_NEAR(rider.body->getPosition().y, stopped + 1.5f, 0.05f);
}

TEST_F(RestingGridTest, SwitchedOffDeletedAndFlatRestingShapesHoldNothingUp) {
    // Without support, a box starting at y = 3 falls about 0.5 × 50 × 1² = 25 units in one second,
    // to about -22.
    Physics::BoxGeometry* off = addStaticBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(4, 2, 4));
    off->setEnabled(false);
    addStaticBox(Ogre::Vector3(10, 0, 0), Ogre::Vector3(4, 0, 4));  // flat
    Physics::BoxGeometry* doomed = addStaticBox(Ogre::Vector3(20, 0, 0), Ogre::Vector3(4, 2, 4));
    PhysicsBox onOff = fallingBox(Ogre::Vector3(0, 3, 0), Ogre::Vector3(2, 2, 2));
    PhysicsBox onFlat = fallingBox(Ogre::Vector3(10, 3, 0), Ogre::Vector3(2, 2, 2));
    PhysicsBox onDoomed = fallingBox(Ogre::Vector3(20, 3, 0), Ogre::Vector3(2, 2, 2));
    play(1.0f);
    EXPECT_LT(onOff.body->getPosition().y, -10.0f);
    EXPECT_LT(onFlat.body->getPosition().y, -10.0f);
    EXPECT_NEAR(onDoomed.body->getPosition().y, 2.0f, 0.05f);
    // The shape is removed from statics before it is deleted, so TearDown does not delete it
    // again. onDoomed is woken because it is asleep on the shape.
    statics.erase(std::find(statics.begin(), statics.end(), doomed));
    delete doomed;
    onDoomed.body->wake();
    play(1.0f);
    EXPECT_LT(onDoomed.body->getPosition().y, -10.0f);
}

TEST_F(RestingGridTest, AHashWorldKeepsEveryGeometryInItsSpace) {
    Physics::World hashWorld(sceneManager, Physics::Space::Hash);
    Physics::BoxGeometry floor(Ogre::Vector3(20, 2, 20), &hashWorld);
    // The resting grid is switched off once the hash world steps, so the floor stays in the space.
    hashWorld.setRestingGridUsed(true);
    hashWorld.step(0.005f, true);
    EXPECT_FALSE(hashWorld.isRestingGridUsed());
    EXPECT_EQ(hashWorld.getRestingGeometryCount(), 0u);
    EXPECT_EQ(hashWorld.getDefaultSpace()->getGeometryCount(), 1);
}

}  // namespace
}  // namespace bwtest

// Falling, resting, and what the collision listener decides about contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "physics/CollisionListener.h"
#include "physics/Contact.h"
#include "tests/physics/PhysicsTestScene.h"

namespace bwtest {
namespace {

// A listener whose answer and surface settings a test chooses.
class ScriptedListener : public Physics::CollisionListener {
public:
    bool collision(Physics::Contact* contact) override {
        ++calls;
        first = contact->getFirstGeometry();
        second = contact->getSecondGeometry();
        if (onContact) onContact(*contact);
        return accept;
    }

    bool accept = true;
    int calls = 0;
    Physics::Geometry* first = nullptr;
    Physics::Geometry* second = nullptr;
    std::function<void(Physics::Contact&)> onContact;
};

class CollisionTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        PhysicsSceneTest::SetUp();
        world->setCollisionListener(&listener);
        // Ground: 20 wide, 2 high, its top at y = 1.
        ground = addStaticBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(20, 2, 20));
    }

    bool touched(const Physics::Geometry* a, const Physics::Geometry* b) const {
        return (listener.first == a && listener.second == b) ||
               (listener.first == b && listener.second == a);
    }

    ScriptedListener listener;
    Physics::BoxGeometry* ground = nullptr;
};

TEST_F(CollisionTest, ABoxFallsOntoAStaticBoxAndRestsOnIt) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 10, 0), Ogre::Vector3(2, 2, 2));
    play(3.0f);
    // Resting: bottom face on the ground's top face, no speed left.
    EXPECT_NEAR(box.body->getPosition().y, 2.0f, 0.05f);
    EXPECT_NEAR(box.body->getLinearVelocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(box.node->getPosition().y, box.body->getPosition().y, 1e-4f);
    EXPECT_GT(listener.calls, 0);
    EXPECT_TRUE(touched(box.geometry, ground));
}

TEST_F(CollisionTest, AHashSpaceWorldWorksTheSameWay) {
    Physics::World hashWorld(sceneManager, Physics::Space::Hash);
    EXPECT_EQ(hashWorld.getDefaultSpace()->getKind(), Physics::Space::Hash);
    EXPECT_EQ(world->getDefaultSpace()->getKind(), Physics::Space::SweepAndPrune);
    hashWorld.setGravity(Ogre::Vector3(0, -50, 0));
    hashWorld.setCollisionListener(&listener);
    Physics::BoxGeometry floor(Ogre::Vector3(20, 2, 20), &hashWorld);
    auto* node = sceneManager->getRootSceneNode()->createChildSceneNode("HashNode");
    node->setPosition(0, 10, 0);
    Physics::BoxGeometry shape(Ogre::Vector3(2, 2, 2), &hashWorld);
    Physics::Body body(&hashWorld, "HashBody");
    body.setMass(Physics::BoxMass(5, Ogre::Vector3(2, 2, 2)));
    shape.setBody(&body);
    node->attachObject(&body);
    EXPECT_EQ(hashWorld.getDefaultSpace()->getGeometryCount(), 2);
    Physics::StepHandler hashStepper(&hashWorld, Physics::StepHandler::QuickStep, 0.005f, 1, 1);
    for (int i = 0; i < 180; ++i) {
        if (hashStepper.step(1.0f / 60.0f)) hashWorld.synchronise();
    }
    EXPECT_NEAR(node->getPosition().y, 2.0f, 0.05f);
    EXPECT_TRUE(touched(&shape, &floor));
}

TEST_F(CollisionTest, ARefusedContactLetsTheBoxFallThroughButIsStillReported) {
    listener.accept = false;
    PhysicsBox box = addBox(Ogre::Vector3(0, 10, 0), Ogre::Vector3(2, 2, 2));
    play(3.0f);
    EXPECT_LT(box.body->getPosition().y, -20.0f);
    EXPECT_GT(listener.calls, 0);
    EXPECT_TRUE(touched(box.geometry, ground));
}

TEST_F(CollisionTest, TwoBodiesCollideAndTheListenerSeesBoth) {
    PhysicsBox lower = addBox(Ogre::Vector3(0, 2, 0), Ogre::Vector3(2, 2, 2));
    PhysicsBox upper = addBox(Ogre::Vector3(0, 8, 0), Ogre::Vector3(2, 2, 2));
    bool sawPair = false;
    listener.onContact = [&](Physics::Contact& c) {
        const auto* a = c.getFirstGeometry();
        const auto* b = c.getSecondGeometry();
        if ((a == lower.geometry && b == upper.geometry) ||
            (a == upper.geometry && b == lower.geometry)) {
            sawPair = true;
        }
    };
    play(3.0f);
    EXPECT_TRUE(sawPair);
    EXPECT_NEAR(lower.body->getPosition().y, 2.0f, 0.05f);
    EXPECT_NEAR(upper.body->getPosition().y, 4.0f, 0.1f);
}

TEST_F(CollisionTest, BouncynessSetInTheListenerMakesTheBoxBounce) {
    listener.onContact = [](Physics::Contact& c) { c.setBouncyness(0.8f, 0.1f); };
    PhysicsBox box = addBox(Ogre::Vector3(0, 12, 0), Ogre::Vector3(2, 2, 2));
    // Fall to the ground, then record the highest point after the first touch.
    float highestAfterTouch = -1e9f;
    bool touchedGround = false;
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {
        stepper->step(frame);
        const float y = box.body->getPosition().y;
        if (listener.calls > 0) touchedGround = true;
        if (touchedGround) highestAfterTouch = std::max(highestAfterTouch, y);
    }
    ASSERT_TRUE(touchedGround);
    // Dropped from 10 above rest, 0.8 restitution climbs back about 6.4.
    EXPECT_GT(highestAfterTouch, 2.0f + 4.0f);
}

TEST_F(CollisionTest, WithoutBouncynessTheBoxDoesNotBounce) {
    listener.onContact = [](Physics::Contact& c) {
        c.setBouncyness(0, -1);
        c.setForceDependentSlip(1);
    };
    PhysicsBox box = addBox(Ogre::Vector3(0, 12, 0), Ogre::Vector3(2, 2, 2));
    float highestAfterTouch = -1e9f;
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {
        stepper->step(frame);
        if (listener.calls > 0) {
            highestAfterTouch = std::max(highestAfterTouch, box.body->getPosition().y);
        }
    }
    ASSERT_GT(listener.calls, 0);
    EXPECT_LT(highestAfterTouch, 2.2f);
}

TEST_F(CollisionTest, ContactsStartFrictionlessAndTheListenerCanAddFriction) {
    // A box sliding along the ground keeps its speed on the plain surface...
    PhysicsBox slider = addBox(Ogre::Vector3(-6, 2.0f, 0), Ogre::Vector3(2, 2, 2));
    slider.body->setLinearVelocity(Ogre::Vector3(4, 0, 0));
    play(1.0f);
    EXPECT_NEAR(slider.body->getLinearVelocity().x, 4.0f, 0.1f);

    // ...and stops once the listener gives the contact friction.
    listener.onContact = [](Physics::Contact& c) { c.setCoulombFriction(1.0f); };
    play(1.0f);
    EXPECT_NEAR(slider.body->getLinearVelocity().x, 0.0f, 0.1f);
}

TEST_F(CollisionTest, TheContactReportsWhatTheListenerSet) {
    float bounce = -1, threshold = 0, slip = -1, friction = -1, depth = -1;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    listener.onContact = [&](Physics::Contact& c) {
        EXPECT_EQ(c.getBouncyness(), 0.0f);  // plain surface first
        EXPECT_EQ(c.getCoulombFriction(), 0.0f);
        c.setBouncyness(0.25f, -1);
        c.setForceDependentSlip(1);
        c.setCoulombFriction(0.5f);
        bounce = c.getBouncyness();
        threshold = c.getBouncynessVelocity();
        slip = c.getForceDependentSlip();
        friction = c.getCoulombFriction();
        depth = c.getPenetrationDepth();
        normal = c.getNormal();
    };
    addBox(Ogre::Vector3(0, 3, 0), Ogre::Vector3(2, 2, 2));
    play(1.0f);
    ASSERT_GT(listener.calls, 0);
    EXPECT_FLOAT_EQ(bounce, 0.25f);
    EXPECT_FLOAT_EQ(threshold, -1.0f);
    EXPECT_FLOAT_EQ(slip, 1.0f);
    EXPECT_FLOAT_EQ(friction, 0.5f);
    EXPECT_GE(depth, 0.0f);
    EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-3f);
}

TEST_F(CollisionTest, ARestingBoxFallsAsleepAndCostsNoMoreContactsUntilWoken) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 4, 0), Ogre::Vector3(2, 2, 2));
    play(4.0f);
    ASSERT_FALSE(box.body->isAwake());
    const int callsWhenAsleep = listener.calls;
    play(1.0f);
    EXPECT_EQ(listener.calls, callsWhenAsleep);

    box.body->wake();
    box.body->setLinearVelocity(Ogre::Vector3(0, 20, 0));
    play(2.0f);
    EXPECT_GT(listener.calls, callsWhenAsleep);
    EXPECT_NEAR(box.body->getPosition().y, 2.0f, 0.05f);
}

TEST_F(CollisionTest, AGeometryOffsetShiftsTheShapeAgainstTheBody) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 10, 0), Ogre::Vector3(2, 2, 2));
    box.geometry->setOffsetPosition(Ogre::Vector3(0, -3, 0));
    EXPECT_NEAR(box.geometry->getPosition().y, 7.0f, 1e-4f);
    play(3.0f);
    // The shape rests on the ground; the body floats three units above it.
    EXPECT_NEAR(box.geometry->getPosition().y, 2.0f, 0.05f);
    EXPECT_NEAR(box.body->getPosition().y, 5.0f, 0.05f);
    EXPECT_EQ(box.geometry->getOffsetPosition(), Ogre::Vector3(0, -3, 0));
}

TEST_F(CollisionTest, AnOffsetSetBeforeAttachingIsKept) {
    auto* node = sceneManager->getRootSceneNode()->createChildSceneNode("OffsetNode");
    node->setPosition(0, 10, 0);
    Physics::BoxGeometry geometry(Ogre::Vector3(2, 2, 2), world.get());
    geometry.setOffsetPosition(Ogre::Vector3(1, 2, 0));
    Physics::Body body(world.get(), "OffsetBody");
    node->attachObject(&body);
    geometry.setBody(&body);
    EXPECT_NEAR(geometry.getPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(geometry.getPosition().y, 12.0f, 1e-4f);
}

TEST_F(CollisionTest, TheListenerMayDeleteTheGeometryItIsToldAbout) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 3, 0), Ogre::Vector3(2, 2, 2));
    Physics::BoxGeometry* doomed = box.geometry;
    listener.onContact = [&](Physics::Contact& c) {
        if (c.getFirstGeometry() == doomed || c.getSecondGeometry() == doomed) {
            delete doomed;
            doomed = nullptr;
        }
    };
    boxes.back().geometry = nullptr;  // deleted by the listener
    play(2.0f);
    EXPECT_EQ(doomed, nullptr);
    // Without its shape the body falls through the ground.
    EXPECT_LT(box.body->getPosition().y, -10.0f);
    EXPECT_TRUE(box.body->getGeometries().empty());
}

TEST_F(CollisionTest, AnExceptionInTheListenerLeavesTheWorldUsable) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 3, 0), Ogre::Vector3(2, 2, 2));
    bool fail = true;
    listener.onContact = [&](Physics::Contact&) {
        if (fail) throw std::runtime_error("a reaction went wrong");
    };
    EXPECT_THROW(play(1.0f), std::runtime_error);
    EXPECT_FALSE(world->isColliding());
    // The game carries on: the next steps search and solve contacts again.
    fail = false;
    play(2.0f);
    EXPECT_NEAR(box.body->getPosition().y, 2.0f, 0.05f);
}

TEST_F(CollisionTest, TheListenerMayDeleteABodyAndItsShapeStaysBehindAsStatic) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 3, 0), Ogre::Vector3(2, 2, 2));
    Physics::Body* doomed = box.body;
    listener.onContact = [&](Physics::Contact&) {
        if (doomed) {
            delete doomed;
            doomed = nullptr;
        }
    };
    boxes.back().body = nullptr;  // deleted by the listener
    play(0.5f);
    ASSERT_EQ(doomed, nullptr);
    EXPECT_EQ(box.geometry->getBody(), nullptr);
    EXPECT_TRUE(box.geometry->isEnabled());
    // A box dropped onto the left-over shape lands on it.
    listener.onContact = nullptr;
    PhysicsBox dropped = addBox(Ogre::Vector3(0, 8, 0), Ogre::Vector3(2, 2, 2));
    play(2.0f);
    EXPECT_NEAR(dropped.body->getPosition().y, box.geometry->getPosition().y + 2.0f, 0.05f);
}

TEST_F(CollisionTest, StaticBoxesTouchingEachOtherAreNeverReported) {
    addStaticBox(Ogre::Vector3(0, 1.5f, 0), Ogre::Vector3(2, 2, 2));
    play(0.5f);
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(CollisionTest, WithoutListenerEveryContactIsAccepted) {
    world->setCollisionListener(nullptr);
    PhysicsBox box = addBox(Ogre::Vector3(0, 10, 0), Ogre::Vector3(2, 2, 2));
    play(3.0f);
    EXPECT_NEAR(box.body->getPosition().y, 2.0f, 0.05f);
}

TEST_F(CollisionTest, AGravityOffBodyGivesWayUnderALandingBoxButAKinematicOneDoesNot) {
    // Both "ground" blocks float with gravity off, side by side above the
    // static ground; a box lands on each.
    PhysicsBox pushed = addBox(Ogre::Vector3(-5, 10, 0), Ogre::Vector3(4, 2, 4), false);
    PhysicsBox solid = addBox(Ogre::Vector3(5, 10, 0), Ogre::Vector3(4, 2, 4), false);
    solid.body->setKinematic(true);
    solid.body->setMass(Physics::BoxMass(5, Ogre::Vector3(4, 2, 4)));  // stays kinematic
    EXPECT_TRUE(solid.body->isKinematic());
    EXPECT_FALSE(pushed.body->isKinematic());
    PhysicsBox onPushed = addBox(Ogre::Vector3(-5, 16, 0), Ogre::Vector3(2, 2, 2));
    PhysicsBox onSolid = addBox(Ogre::Vector3(5, 16, 0), Ogre::Vector3(2, 2, 2));
    play(1.5f);
    EXPECT_TRUE(solid.body->getPosition().positionEquals(Ogre::Vector3(5, 10, 0), 1e-4f));
    EXPECT_NEAR(onSolid.body->getPosition().y, 12.0f, 0.05f);
    // The dynamic block took the blow and went down with its load.
    EXPECT_LT(pushed.body->getPosition().y, 8.0f);
    EXPECT_LT(onPushed.body->getPosition().y, 14.0f);
}

TEST_F(CollisionTest, ABoxThatLandsComesToRestInsteadOfHopping) {
    // It falls 20 units onto the ground (top at 1) and meets it at about 30
    // units per second.
    PhysicsBox crate = addBox(Ogre::Vector3(0, 22, 0), Ogre::Vector3(2, 2, 2));
    play(1.5f);
    float highest = -1;
    for (int i = 0; i < 100; ++i) {
        play(0.01f);
        highest = std::max(highest, crate.body->getPosition().y);
    }
    EXPECT_NEAR(crate.body->getPosition().y, 2.0f, 0.02f);
    EXPECT_LT(highest, 2.05f) << "still hopping a second after landing";
}

// A level plays out the same every time it starts, whatever ran before it:
// retries and recorded key presses depend on it.
TEST_F(CollisionTest, ANewWorldPlaysTheSameWayWhateverRanBefore) {
    auto playPile = [&] {
        std::vector<PhysicsBox> pile;
        for (int i = 0; i < 4; ++i) {
            pile.push_back(
                addBox(Ogre::Vector3(0.4f * i, 2.5f + 2.2f * i, 0.1f * i), Ogre::Vector3(2, 2, 2)));
        }
        play(2.0f);
        std::vector<Ogre::Vector3> at;
        for (const PhysicsBox& box : pile) at.push_back(box.body->getPosition());
        return at;
    };
    const std::vector<Ogre::Vector3> first = playPile();
    // A new world, after the solver of the old one has run for a while.
    TearDown();
    SetUp();
    const std::vector<Ogre::Vector3> second = playPile();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "box " << i;
}

TEST_F(CollisionTest, AKinematicBodyAtRestSleepsYetHoldsUpWhatLandsOnIt) {
    // The level's ground and walls are kinematic bodies at rest: they sleep
    // (the step skips them) but still stop what falls onto them.
    PhysicsBox ground = addBox(Ogre::Vector3(0, 5, 0), Ogre::Vector3(10, 1, 6), false);
    ground.body->setKinematic(true);
    EXPECT_FALSE(ground.body->isAwake());
    ground.body->wake();
    EXPECT_FALSE(ground.body->isAwake());  // nothing to move it
    PhysicsBox box = addBox(Ogre::Vector3(0, 9, 0), Ogre::Vector3(2, 2, 2));
    play(2.0f);
    EXPECT_NEAR(box.body->getPosition().y, 6.5f, 0.05f);
    EXPECT_FALSE(ground.body->isAwake());
    EXPECT_FALSE(box.body->isAwake());  // resting on it, asleep too

    // A velocity wakes it, and it carries the box along.
    ground.body->setLinearVelocity(Ogre::Vector3(0, 4, 0));
    EXPECT_TRUE(ground.body->isAwake());
    box.body->wake();
    play(0.5f);
    EXPECT_NEAR(ground.body->getPosition().y, 7.0f, 0.05f);
    EXPECT_NEAR(box.body->getPosition().y, 8.5f, 0.05f);
    // Stopped, it sleeps again where it stopped.
    ground.body->setLinearVelocity(Ogre::Vector3::ZERO);
    EXPECT_FALSE(ground.body->isAwake());
    play(0.5f);
    EXPECT_NEAR(ground.body->getPosition().y, 7.0f, 0.05f);
    EXPECT_NEAR(box.body->getPosition().y, 8.5f, 0.05f);
    // Turning also wakes it.
    ground.body->setAngularVelocity(Ogre::Vector3(0, 1, 0));
    EXPECT_TRUE(ground.body->isAwake());
    ground.body->setAngularVelocity(Ogre::Vector3::ZERO);
    EXPECT_FALSE(ground.body->isAwake());

    // Made dynamic again (gravity is off), it is awake and the box's weight
    // pushes it down.
    ground.body->setKinematic(false);
    EXPECT_TRUE(ground.body->isAwake());
    box.body->wake();
    play(0.5f);
    EXPECT_LT(ground.body->getPosition().y, 6.9f);
}

TEST_F(CollisionTest, AKinematicBodyMovesByItsVelocityAndPushesOthers) {
    PhysicsBox platform = addBox(Ogre::Vector3(0, 5, 0), Ogre::Vector3(6, 1, 6), false);
    platform.body->setKinematic(true);
    PhysicsBox rider = addBox(Ogre::Vector3(0, 6.5f, 0), Ogre::Vector3(2, 2, 2));
    platform.body->setLinearVelocity(Ogre::Vector3(0, 4, 0));
    play(1.0f);
    // Carried up on top of the platform.
    EXPECT_NEAR(rider.body->getPosition().y - platform.body->getPosition().y, 1.5f, 0.05f);
    EXPECT_GT(platform.body->getPosition().y, 8.9f);
    platform.body->setKinematic(false);
    EXPECT_FALSE(platform.body->isKinematic());
    EXPECT_FLOAT_EQ(platform.body->getMass(), 5.0f);
}

}  // namespace
}  // namespace bwtest

// Bodies and their scene nodes, geometries and masses, and the orders in
// which the game may delete them.
#include <OgreRay.h>
#include <OgreSceneQuery.h>
#include <gtest/gtest.h>

#include <limits>

#include "tests/physics/PhysicsTestScene.h"

namespace bwtest {
namespace {

using Physics::Body;
using Physics::BoxGeometry;
using Physics::BoxMass;

// Adds nothing; PhysicsSceneTest supplies sceneManager, world, stepper, addBox, play and the boxes
// list.
class BodyTest : public PhysicsSceneTest {};

// The third argument of addBox turns gravity on or off. After 2 seconds, the floating box's body
// and node are exactly where they started. Its twin falls under the world's gravity of -50, about
// half of 50 times 2 squared, or 100 units, well past -50.
TEST_F(BodyTest, ABodyWithGravityOffStaysPut) {
    PhysicsBox floating = addBox(Ogre::Vector3(3, 7, -2), Ogre::Vector3(1, 1, 1), false);
    PhysicsBox falling = addBox(Ogre::Vector3(-3, 7, -2), Ogre::Vector3(1, 1, 1), true);
    play(2.0f);
    EXPECT_FALSE(floating.body->getAffectedByGravity());
    EXPECT_TRUE(floating.body->getPosition().positionEquals(Ogre::Vector3(3, 7, -2), 1e-4f));
    EXPECT_TRUE(floating.node->getPosition().positionEquals(Ogre::Vector3(3, 7, -2), 1e-4f));
    // The same box with gravity has fallen a long way meanwhile.
    EXPECT_LT(falling.body->getPosition().y, -50.0f);
}

// Auto-sleep is on and the box sat still for half a second, so the test wakes it after enabling
// gravity. Half a second at -50 drops it about 6 units, below -1.
TEST_F(BodyTest, GravityCanBeSwitchedOnLater) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 1, 1), false);
    play(0.5f);
    box.body->setAffectedByGravity(true);
    box.body->wake();
    play(0.5f);
    EXPECT_TRUE(box.body->getAffectedByGravity());
    EXPECT_LT(box.body->getPosition().y, -1.0f);
}

// A step moves only the body; the scene node catches up on world->synchronise(). At 10 units per
// second for 0.1 second, x goes from 1 to 2. One radian per second about Z turns the node about
// 0.1 radian, more than the 0.05 tolerance.
TEST_F(BodyTest, SynchroniseMovesTheSceneNode) {
    PhysicsBox box = addBox(Ogre::Vector3(1, 2, 3), Ogre::Vector3(1, 1, 1), false);
    box.body->setLinearVelocity(Ogre::Vector3(10, 0, 0));
    box.body->setAngularVelocity(Ogre::Vector3(0, 0, 1));
    // Stepping alone leaves the node where it was...
    ASSERT_TRUE(stepper->step(0.1f));
    EXPECT_TRUE(box.node->getPosition().positionEquals(Ogre::Vector3(1, 2, 3), 1e-5f));
    // ...synchronising brings it to the body.
    world->synchronise();
    EXPECT_NEAR(box.node->getPosition().x, 2.0f, 1e-3f);
    EXPECT_TRUE(box.node->getPosition().positionEquals(box.body->getPosition(), 1e-5f));
    EXPECT_TRUE(box.node->getOrientation().equals(box.body->getOrientation(), Ogre::Radian(1e-3f)));
    EXPECT_FALSE(
        box.node->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(0.05f)));
}

// The body's pose is in world space even under a parent that is moved and turned: setting (5,6,7)
// puts the child's derived position there. After 0.1 second at 10 upward, the derived position is
// (5,7,7).
TEST_F(BodyTest, SynchroniseWorksUnderAMovedParentNode) {
    auto* parent = sceneManager->getRootSceneNode()->createChildSceneNode("ParentNode");
    parent->setPosition(100, 0, 0);
    parent->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    auto* child = parent->createChildSceneNode("ChildNode");
    Body body(world.get(), "ChildBody");
    body.setAffectedByGravity(false);
    child->attachObject(&body);
    body.setPosition(Ogre::Vector3(5, 6, 7));
    EXPECT_TRUE(child->_getDerivedPosition().positionEquals(Ogre::Vector3(5, 6, 7), 1e-4f));
    body.setLinearVelocity(Ogre::Vector3(0, 10, 0));
    stepper->step(0.1f);
    world->synchronise();
    EXPECT_TRUE(child->_getDerivedPosition().positionEquals(Ogre::Vector3(5, 7, 7), 1e-3f));
}

// Attaching a body to a node copies the node's current position and orientation into the body.
TEST_F(BodyTest, AttachingTakesTheNodesPose) {
    auto* node = sceneManager->getRootSceneNode()->createChildSceneNode("PosedNode");
    const Ogre::Quaternion turned(Ogre::Degree(30), Ogre::Vector3::UNIT_Z);
    node->setPosition(4, 5, 6);
    node->setOrientation(turned);
    Body body(world.get(), "PosedBody");
    node->attachObject(&body);
    EXPECT_TRUE(body.getPosition().positionEquals(Ogre::Vector3(4, 5, 6), 1e-5f));
    EXPECT_TRUE(body.getOrientation().equals(turned, Ogre::Radian(1e-3f)));
}

// Setting the pose directly moves the node immediately, without synchronise, and the geometry
// moves along with the body.
TEST_F(BodyTest, SettingThePoseMovesTheNodeAtOnce) {
    PhysicsBox box = addBox(Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1), false);
    const Ogre::Quaternion turned(Ogre::Degree(45), Ogre::Vector3::UNIT_Y);
    box.body->setPosition(Ogre::Vector3(-8, 3, 1));
    box.body->setOrientation(turned);
    EXPECT_TRUE(box.node->getPosition().positionEquals(Ogre::Vector3(-8, 3, 1), 1e-5f));
    EXPECT_TRUE(box.node->getOrientation().equals(turned, Ogre::Radian(1e-3f)));
    // The geometry follows the body.
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(Ogre::Vector3(-8, 3, 1), 1e-5f));
}

// A NaN position and an infinite velocity are dropped, which keeps the old position and zero
// velocity. A zero quaternion becomes identity, and (2,0,0,0) is normalised to norm 1. With
// gravity off, the world then steps with no drift.
TEST_F(BodyTest, BadValuesAreIgnoredAndOrientationsNormalised) {
    PhysicsBox box = addBox(Ogre::Vector3(1, 1, 1), Ogre::Vector3(1, 1, 1), false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    box.body->setPosition(Ogre::Vector3(nan, 0, 0));
    box.body->setLinearVelocity(Ogre::Vector3(0, inf, 0));
    box.body->setOrientation(Ogre::Quaternion(0, 0, 0, 0));
    EXPECT_TRUE(box.body->getPosition().positionEquals(Ogre::Vector3(1, 1, 1), 1e-6f));
    EXPECT_EQ(box.body->getLinearVelocity(), Ogre::Vector3::ZERO);
    EXPECT_TRUE(box.body->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-3f)));

    box.body->setOrientation(Ogre::Quaternion(2, 0, 0, 0));
    EXPECT_NEAR(box.body->getOrientation().Norm(), 1.0f, 1e-5f);
    play(0.5f);  // and the world still steps
    EXPECT_TRUE(box.body->getPosition().positionEquals(Ogre::Vector3(1, 1, 1), 1e-4f));
}

// The last argument of addBox is the mass. setMass with a BoxMass replaces it, from 5 to 12.5.
TEST_F(BodyTest, BoxMassSetsTheBodysMass) {
    PhysicsBox box = addBox(Ogre::Vector3::ZERO, Ogre::Vector3(1, 2, 3), false, 5);
    EXPECT_FLOAT_EQ(box.body->getMass(), 5.0f);
    box.body->setMass(BoxMass(12.5f, Ogre::Vector3(1, 2, 3)));
    EXPECT_FLOAT_EQ(box.body->getMass(), 12.5f);
}

// BoxMass clamps zero sizes, negative sizes, zero mass and NaN mass so that every result is valid.
// A zero size keeps a given mass of 5 exactly. A zero-sized box with mass 0 therefore still gets a
// positive mass and falls.
TEST_F(BodyTest, DegenerateMassesBecomeTheSmallestValidOnes) {
    // An element without mesh has a zero-sized box; a designer may type 0.
    EXPECT_TRUE(BoxMass(5, Ogre::Vector3::ZERO).isValid());
    EXPECT_TRUE(BoxMass(0, Ogre::Vector3(1, 1, 1)).isValid());
    EXPECT_TRUE(BoxMass(-3, Ogre::Vector3(-1, -1, -1)).isValid());
    EXPECT_TRUE(BoxMass(std::numeric_limits<float>::quiet_NaN(), Ogre::Vector3(1, 1, 1)).isValid());
    EXPECT_FLOAT_EQ(BoxMass(5, Ogre::Vector3::ZERO).getMass(), 5.0f);

    PhysicsBox box = addBox(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, true, 0);
    EXPECT_GT(box.body->getMass(), 0.0f);
    play(0.2f);
    EXPECT_LT(box.body->getPosition().y, 0.0f);
}

// Negative extents are taken as positive, both at construction and in setSize. A geometry given
// only a world goes into the world's default space.
TEST_F(BodyTest, BoxGeometrySizesAreNeverNegative) {
    BoxGeometry mirrored(Ogre::Vector3(-2, 3, -4), world.get());
    EXPECT_EQ(mirrored.getSize(), Ogre::Vector3(2, 3, 4));
    mirrored.setSize(Ogre::Vector3(-1, -1, 5));
    EXPECT_EQ(mirrored.getSize(), Ogre::Vector3(1, 1, 5));
    BoxGeometry empty(Ogre::Vector3::ZERO, world.get());
    EXPECT_EQ(empty.getSize(), Ogre::Vector3::ZERO);
    EXPECT_EQ(empty.getSpace(), world->getDefaultSpace());
}

// A base type and a derived type, used to show that user data is tied to the exact type it was
// stored as.
struct Element {
    virtual ~Element() = default;
};
struct Enemy : Element {};

// The pointer was stored as Element*, so asking for Enemy, its real dynamic type, or for int
// returns null. getUserDataPointer gives the raw address, and a Body accepts user data the same
// way.
TEST_F(BodyTest, UserDataComesBackOnlyAsTheTypeItWasStoredAs) {
    Enemy enemy;
    BoxGeometry geometry(Ogre::Vector3(1, 1, 1), world.get());
    EXPECT_EQ(geometry.getUserData<Element>(), nullptr);
    geometry.setUserData(static_cast<Element*>(&enemy));
    EXPECT_EQ(geometry.getUserData<Element>(), static_cast<Element*>(&enemy));
    EXPECT_EQ(geometry.getUserData<Enemy>(), nullptr);
    EXPECT_EQ(geometry.getUserData<int>(), nullptr);
    EXPECT_EQ(geometry.getUserDataPointer(), static_cast<void*>(static_cast<Element*>(&enemy)));

    Body body(world.get(), "UserBody");
    body.setUserData(static_cast<Element*>(&enemy));
    EXPECT_EQ(body.getUserData<Element>(), static_cast<Element*>(&enemy));
}

// The body is the node's only attached object. It is a MovableObject with "Body" in its name and
// Body::MOVABLE_TYPE, yet a ray straight through the box at z = -10 returns no results.
TEST_F(BodyTest, TheBodyIsANamedAttachedObjectThatRayQueriesNeverHit) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 0, -10), Ogre::Vector3(4, 4, 4), false);
    ASSERT_EQ(box.node->numAttachedObjects(), 1u);
    Ogre::MovableObject* attached = box.node->getAttachedObject(0);
    EXPECT_EQ(attached, box.body);
    EXPECT_NE(attached->getName().find("Body"), std::string::npos);
    EXPECT_EQ(attached->getMovableType(), Physics::Body::MOVABLE_TYPE);

    Ogre::RaySceneQuery* query = sceneManager->createRayQuery(
        Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::NEGATIVE_UNIT_Z));
    query->setSortByDistance(true);
    EXPECT_TRUE(query->execute().empty());
    sceneManager->destroyQuery(query);
}

// Deleting the body detaches it from the node and unlinks its geometry. The geometry stays at its
// last world centre, offset included, even while the world keeps stepping. The fixture's entry is
// set to null so that cleanup does not delete the body a second time.
TEST_F(BodyTest, DeletingABodyLeavesItsGeometryWhereItWas) {
    PhysicsBox box = addBox(Ogre::Vector3(2, 9, 0), Ogre::Vector3(1, 1, 1), true);
    box.geometry->setOffsetPosition(Ogre::Vector3(0, 1, 0));
    play(0.2f);
    const Ogre::Vector3 lastCentre = box.geometry->getPosition();
    delete box.body;
    boxes.back().body = nullptr;
    EXPECT_EQ(box.geometry->getBody(), nullptr);
    EXPECT_EQ(box.node->numAttachedObjects(), 0u);
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(lastCentre, 1e-4f));
    play(0.5f);
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(lastCentre, 1e-4f));
}

// Destroying the node first detaches the body, which keeps falling on its own.
TEST_F(BodyTest, DestroyingTheNodeFirstDetachesTheBody) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(1, 1, 1), true);
    sceneManager->destroySceneNode(box.node);
    EXPECT_FALSE(box.body->isAttached());
    play(0.2f);  // no node to move any more
    EXPECT_LT(box.body->getPosition().y, 0.0f);
}

// setBody(nullptr) takes the geometry out of the body's list and leaves it where it was,
// unaffected by gravity. After that, setPosition moves it directly.
TEST_F(BodyTest, DetachingAGeometryMakesItStatic) {
    PhysicsBox box = addBox(Ogre::Vector3(0, 5, 0), Ogre::Vector3(1, 1, 1), true);
    box.geometry->setBody(nullptr);
    EXPECT_TRUE(box.body->getGeometries().empty());
    play(0.5f);
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(Ogre::Vector3(0, 5, 0), 1e-5f));
    box.geometry->setPosition(Ogre::Vector3(1, 1, 1));
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(Ogre::Vector3(1, 1, 1), 1e-5f));
}

// The stepper is reset before the world. Once the world is gone, the body and geometry IDs are
// null: setPosition is ignored, wake leaves the body asleep, and the geometry reports its last
// position.
TEST_F(BodyTest, DeletingTheWorldFirstLeavesInertObjectsThatCanStillBeDeleted) {
    PhysicsBox box = addBox(Ogre::Vector3(1, 2, 3), Ogre::Vector3(1, 1, 1), true);
    stepper.reset();
    world.reset();
    EXPECT_EQ(box.body->getBodyID(), nullptr);
    EXPECT_EQ(box.geometry->getGeomID(), nullptr);
    box.body->setPosition(Ogre::Vector3(9, 9, 9));  // ignored, no crash
    box.body->wake();
    EXPECT_FALSE(box.body->isAwake());
    EXPECT_TRUE(box.geometry->getPosition().positionEquals(Ogre::Vector3(1, 2, 3), 1e-5f));
    // TearDown deletes both now.
}

TEST_F(BodyTest, SeveralWorldsLiveSideBySide) {
    // The editor makes its own world while the game's still exists.
    auto second = std::make_unique<Physics::World>(sceneManager);
    second->setGravity(Ogre::Vector3(0, -10, 0));
    Body body(second.get(), "SecondBody");
    Physics::StepHandler secondStepper(second.get(), Physics::StepHandler::BasicStep, 0.01f, 1.0f,
                                       1.0f);
    secondStepper.step(0.5f);
    EXPECT_NEAR(body.getLinearVelocity().y, -5.0f, 1e-3f);
    PhysicsBox box = addBox(Ogre::Vector3::ZERO, Ogre::Vector3(1, 1, 1), true);
    play(0.1f);
    EXPECT_LT(box.body->getPosition().y, 0.0f);
}

// The fixture's world settings: gravity -50 on Y, the CFM, ERP and contact values, auto-sleep with
// 10 samples, and its scene manager.
TEST_F(BodyTest, WorldSettingsReadBack) {
    EXPECT_EQ(world->getGravity(), Ogre::Vector3(0, -50, 0));
    EXPECT_FLOAT_EQ(world->getCFM(), 1e-11f);
    EXPECT_FLOAT_EQ(world->getERP(), 1.0f);
    EXPECT_FLOAT_EQ(world->getContactCorrectionVelocity(), 100.0f);
    EXPECT_FLOAT_EQ(world->getContactSurfaceLayer(), 0.001f);
    EXPECT_TRUE(world->getAutoSleep());
    EXPECT_EQ(world->getAutoSleepAverageSamplesCount(), 10u);
    EXPECT_EQ(world->getSceneManager(), sceneManager);
}

}  // namespace
}  // namespace bwtest

// The level element: collisions, notifications, clones and triggers.
#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>
#include <memory>

#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"

// collide is called on the exit with the block as its argument, and it is the block's handlers
// that fire: the argument hears about the element it was called on. Because the caller is an Exit,
// the block's Exit-typed notification fires first and the general one follows, and both name the
// exit.
TEST(CollisionDispatch, ExitTouchingAnElementReachesItsExitOverload) {
    Exit exit("Next.level");
    LevelElement block;
    int withExit = 0, general = 0;
    LevelElement* generalOther = nullptr;
    block.connectCollidedWithExit([&](LevelElement& self, Exit& other) {
        EXPECT_EQ(&block, &self);
        EXPECT_EQ(&exit, &other);
        EXPECT_EQ(0, general);  // the typed notification comes first
        ++withExit;
    });
    block.connectCollided([&](LevelElement&, LevelElement& other) {
        ++general;
        generalOther = &other;
    });
    exit.collide(block);
    EXPECT_EQ(1, withExit);
    EXPECT_EQ(1, general);
    EXPECT_EQ(&exit, generalOther);
}

// The roles are reversed: the block calls collide on the exit, so the exit's listeners hear, with
// the block as the other element. A plain LevelElement caller reaches only the general
// notification, and the exit's Exit-typed listener stays silent.
TEST(CollisionDispatch, PlainElementReachesOnlyTheGeneralOverload) {
    Exit exit("Next.level");
    LevelElement block;
    int exitHeard = 0, exitTyped = 0;
    exit.connectCollided([&](LevelElement& self, LevelElement& other) {
        EXPECT_EQ(&exit, &self);
        EXPECT_EQ(&block, &other);
        ++exitHeard;
    });
    exit.connectCollidedWithExit([&](LevelElement&, Exit&) { ++exitTyped; });
    block.collide(exit);
    EXPECT_EQ(1, exitHeard);
    EXPECT_EQ(0, exitTyped);
}

// One collide call notifies only its argument. Each half of the pair must call it once for both to
// hear, and neither hears twice.
TEST(CollisionDispatch, BothHalvesOfAPairHearOnce) {
    Exit a("A.level"), b("B.level");
    int aHeard = 0, bHeard = 0;
    a.connectCollidedWithExit([&](LevelElement&, Exit& other) {
        EXPECT_EQ(&b, &other);
        ++aHeard;
    });
    b.connectCollidedWithExit([&](LevelElement&, Exit& other) {
        EXPECT_EQ(&a, &other);
        ++bHeard;
    });
    a.collide(b);
    b.collide(a);
    EXPECT_EQ(1, aHeard);
    EXPECT_EQ(1, bHeard);
}

// The clone must keep its concrete type and its own fields (next level file, name, constant
// rotation speed) while holding a separate representation. Listeners stay with the original, so
// changing the copy's position leaves the counter at 0 and the original at x = 0.
TEST(ElementClone, OwnRepresentationAndNoListeners) {
    Exit original("Next.level");
    original.getRepresentation()->setName("Door");
    original.setConstantRotationSpeed(15);
    int heard = 0;
    original.connectPositionChanged([&](const LevelElement&) { ++heard; });
    std::unique_ptr<LevelElement> copy(original.clone());
    EXPECT_EQ("Exit", copy->getTypeName());
    EXPECT_EQ("Next.level", dynamic_cast<Exit&>(*copy).getNextLevelFilename());
    EXPECT_EQ("Door", copy->getName());
    EXPECT_FLOAT_EQ(15, copy->getConstantRotationSpeed());
    EXPECT_NE(original.getRepresentation(), copy->getRepresentation());
    copy->setProperty("Position_X", "5");
    EXPECT_EQ(0, heard);
    EXPECT_FLOAT_EQ(0, original.getRepresentation()->getPosition().x);
}

// Each action sends its own notification with the target and the element that caused it. The
// string records the order: trigger, rotate, move.
TEST(ElementActions, TriggerRotateAndMoveNotify) {
    LevelElement target, lever;
    std::string heard;
    target.connectTriggered([&](LevelElement& e, LevelElement& by) {
        EXPECT_EQ(&target, &e);
        EXPECT_EQ(&lever, &by);
        heard += "t";
    });
    target.connectRotateRequest([&](LevelElement&, LevelElement&) { heard += "r"; });
    target.connectMoveRequest([&](LevelElement&, LevelElement&) { heard += "m"; });
    target.trigger(lever);
    target.rotate(lever);
    target.move(lever);
    EXPECT_EQ("trm", heard);
}

TEST(ElementActions, ConnectionsEndWhenTheListenerDies) {
    // Deriving from boost::signals2::trackable lets the signal drop a slot that is bound to this
    // object through boost::bind once the object is destroyed.
    struct Listener : boost::signals2::trackable {
        void onTriggered(LevelElement&, LevelElement&) { ++count; }
        int count = 0;
    };
    LevelElement target, lever;
    {
        // The listener is held on the heap, so leaving the block frees it, and a later call into
        // it would touch freed memory.
        auto listener = std::make_unique<Listener>();
        using namespace boost::placeholders;
        target.connectTriggered(boost::bind(&Listener::onTriggered, listener.get(), _1, _2));
        target.trigger(lever);
        EXPECT_EQ(1, listener->count);
    }
    // Calling the dead listener would touch freed memory (AddressSanitizer
    // catches it); the connection must be gone instead.
    EXPECT_NO_THROW(target.trigger(lever));
}

// setBuilt(false) on an element that was never built must keep the same representation object and
// not replace it.
TEST(ElementBuild, UnbuildingAnUnbuiltElementChangesNothing) {
    LevelElement element;
    RepresentationPtr before = element.getRepresentation();
    element.setBuilt(false);
    EXPECT_EQ(before, element.getRepresentation());
    EXPECT_FALSE(element.isBuilt());
}

// A fresh element has no scene to build into, so building must fail with std::logic_error and
// leave the element unbuilt.
TEST(ElementBuild, BuildingWithoutASceneIsRefused) {
    LevelElement element;
    EXPECT_THROW(element.setBuilt(true), std::logic_error);
    EXPECT_FALSE(element.isBuilt());
}

// A new element starts unbuilt and unnamed, with mass 5, visible, with a hitbox, no gravity, unit
// scale, identity orientation, texture tiling (1, 1) and no animations. It already has a
// controller bound to this element.
TEST(ElementBuild, NewElementHasDefaultsAndADefaultController) {
    LevelElement element;
    const IRepresentation& r = *element.getRepresentation();
    EXPECT_FALSE(r.isBuilt());
    EXPECT_EQ("", r.getName());
    EXPECT_FLOAT_EQ(5, r.getMass());
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(r.hasHitbox());
    EXPECT_FALSE(r.isAffectedByGravity());
    EXPECT_EQ(Ogre::Vector3::UNIT_SCALE, r.getScale());
    EXPECT_EQ(Ogre::Quaternion::IDENTITY, r.getOrientation());
    EXPECT_EQ(Ogre::Vector2(1, 1), r.getTextureTiling());
    EXPECT_EQ(r.animationsBegin(), r.animationsEnd());
    ASSERT_TRUE(element.getController());
    EXPECT_EQ(&element, &element.getController()->getElement());
    EXPECT_EQ("LevelElement", element.getTypeName());
}

TEST(ElementBuild, UnbuiltSceneGettersThrowTheirMessages) {
    LevelElement element;
    const IRepresentation& r = *element.getRepresentation();
    // Returns the exception text, or a marker string when nothing is thrown, so a failed
    // comparison shows which getter misbehaved and how.
    auto message = [](auto call) {
        try {
            call();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ("Tried to get the Node from an unbuilt representation!",
              message([&] { r.getNode(); }));
    EXPECT_EQ("Tried to get the Entity from an unbuilt representation!",
              message([&] { r.getEntity(); }));
    EXPECT_EQ("Tried to get the Body from an unbuilt representation!",
              message([&] { r.getBody(); }));
    EXPECT_EQ("Tried to get the Geom from an unbuilt representation!",
              message([&] { r.getGeom(); }));
    EXPECT_EQ("Tried to get the size from an unbuilt representation!",
              message([&] { r.getSize(); }));
}

// getAnimation throws std::invalid_argument for an unknown name; hasAnimation answers the same
// question without throwing.
TEST(ElementBuild, MissingAnimationIsAClearError) {
    LevelElement element;
    EXPECT_THROW(element.getRepresentation()->getAnimation("up"), std::invalid_argument);
    EXPECT_FALSE(element.getRepresentation()->hasAnimation("up"));
}

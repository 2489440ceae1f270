// The collision listener: surface values, both elements told, and which
// touches are solid.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <boost/make_shared.hpp>

#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "gameplay/BWCollisionListener.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "physics/Contact.h"
#include "support/TestWorld.h"

using bwtest::TestWorld;

namespace {

// Counts every touch an element hears of.
struct TouchCounter {
    // Both arguments of the collided signal are ignored; every touch counts, whatever the other
    // element is.
    explicit TouchCounter(LevelElement& element) {
        element.connectCollided([this](LevelElement&, LevelElement&) { ++touches; });
    }
    int touches = 0;
};

// Builds an Element from args, gives it the test cube mesh scaled to size and centred, then adds
// it to the world; the returned reference is usable only while the world holds the element.
template <class Element, class... Args>
Element& place(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
               const Ogre::Vector3& size, Args&&... args) {
    boost::shared_ptr<Element> element = boost::make_shared<Element>(std::forward<Args>(args)...);
    IRepresentation& r = *element->getRepresentation();
    r.setName(name);
    r.setModelName("bwtest_cube.mesh");
    r.setScale(size);
    r.setPosition(centre);
    world.addElement(element);
    return *element;
}

class CollisionTest : public ::testing::Test {
protected:
    // Asks the listener about one contact between the two elements.
    bool ask(LevelElement& a, LevelElement& b) {
        // The contact data is cleared on each call so values set for one ask cannot carry into the
        // next; the Contact works on it through the pointer together with both geoms.
        contactData = dContact();
        Physics::Contact contact(&contactData, a.getRepresentation()->getGeom(),
                                 b.getRepresentation()->getGeom());
        // The surface values are read back after the listener has set them for this contact.
        const bool solid = listener.collision(&contact);
        bouncyness = contact.getBouncyness();
        bounceVelocity = contact.getBouncynessVelocity();
        slip = contact.getForceDependentSlip();
        return solid;
    }

    TestWorld world;
    BWCollisionListener listener;
    dContact contactData;
    float bouncyness = -1, bounceVelocity = 0, slip = 0;
};

// Overlapping boxes give a solid contact with bounciness 0, bounce velocity -1 and slip 1, and
// each box hears of the touch once.
TEST_F(CollisionTest, OrdinaryElementsTouchSolidlyWithoutBounce) {
    LevelElement& a = world.addBox("A", Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 2, 2));
    LevelElement& b = world.addBox("B", Ogre::Vector3(1, 0, 0), Ogre::Vector3(2, 2, 2));
    TouchCounter touchesA(a), touchesB(b);
    EXPECT_TRUE(ask(a, b));
    EXPECT_EQ(0, bouncyness);
    EXPECT_EQ(-1, bounceVelocity);
    EXPECT_EQ(1, slip);
    EXPECT_EQ(1, touchesA.touches);
    EXPECT_EQ(1, touchesB.touches);
}

// A beam is never solid in either argument order, yet both sides hear each touch, and the box also
// gets its beam-specific signal on both asks, making 2 each.
TEST_F(CollisionTest, ABeamMakesNoContactButBothAreTold) {
    LevelElement& box = world.addBox("Box", Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 2, 2));
    LaserBeam& beam =
        place<LaserBeam>(world, "Beam", Ogre::Vector3(1, 0, 0), Ogre::Vector3(10, 0.2f, 0.2f),
                         LaserBeam::Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    TouchCounter touchesBox(box), touchesBeam(beam);
    int beamTouches = 0;
    box.connectCollidedWithBeam([&](LevelElement&, LaserBeam&) { ++beamTouches; });
    EXPECT_FALSE(ask(box, beam));
    EXPECT_FALSE(ask(beam, box));
    EXPECT_EQ(2, touchesBox.touches);
    EXPECT_EQ(2, touchesBeam.touches);
    EXPECT_EQ(2, beamTouches);
}

TEST_F(CollisionTest, TwoEnemiesPassThroughEachOther) {
    Enemy& a = place<Enemy>(world, "EnemyA", Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 2, 2));
    Enemy& b = place<Enemy>(world, "EnemyB", Ogre::Vector3(10, 0, 0), Ogre::Vector3(2, 2, 2));
    // B's huge mass means a push from A would hardly move it, so A ending near x 20 shows that it
    // passed through.
    b.getRepresentation()->setMass(1e6f);
    int met = 0;
    a.connectCollidedWithEnemy([&](LevelElement&, Enemy&) { ++met; });
    EXPECT_FALSE(ask(a, b));
    // Reset so only meetings during the simulated second are counted.
    met = 0;
    // A walks into B and out the other side.
    a.getRepresentation()->setVelocity(Ogre::Vector3(20, 0, 0));
    world.run(1.0f);
    EXPECT_NEAR(20, a.getRepresentation()->getPosition().x, 0.5);
    EXPECT_GT(met, 0);
}

// Unlike two enemies, an enemy and the player are solid in both argument orders.
TEST_F(CollisionTest, AnEnemyAndThePlayerCollideSolidly) {
    Enemy& enemy = place<Enemy>(world, "Enemy", Ogre::Vector3(0, 5, 0), Ogre::Vector3(2, 2, 2));
    Player& player = world.addPlayer(Ogre::Vector3(1, 0, 0));
    EXPECT_TRUE(ask(enemy, player));
    EXPECT_TRUE(ask(player, enemy));
}

}  // namespace

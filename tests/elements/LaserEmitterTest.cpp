// Emitters: switching on and off (by trigger, by property, with sounds only
// when built), where the beam leaves and where it points as the emitter
// turns, and emitters switched or destroyed from inside their own beam's
// notifications.
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <boost/signals2/connection.hpp>
#include <stdexcept>

#include "LaserTestSupport.h"
#include "elements/LaserEmitter.h"
#include "elements/LaserPrototypes.h"
#include "model/IRepresentation.h"
#include "model/ValidationException.h"

using namespace bwtest;

namespace {

// Members are destroyed in reverse order of declaration, so declaring hits before world is what
// makes it the later of the two to go.
class LaserEmitterTest : public ::testing::Test {
protected:
    // Outlives the world, whose beams end their hits as it goes.
    HitRecord hits;
    TestWorld world;
};

TEST_F(LaserEmitterTest, EveryTriggerSwitchesItAndTwoTriggersLeaveItAsItWas) {
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(100, 0, 0));
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Red, false);
    EXPECT_FALSE(emitter.isActivated());
    // getBeam throws while the emitter is off. The try block repeats the call only to check the
    // message text.
    EXPECT_THROW(emitter.getBeam(), std::logic_error);
    try {
        emitter.getBeam();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ("Tried to get a beam from an unactivated emitter!", e.what());
    }
    // The box is only the element passed as the one doing the triggering; each trigger flips the
    // emitter whatever element is passed.
    emitter.trigger(box);
    EXPECT_TRUE(emitter.isActivated());
    // beamsInScene counts scene entities owned by a LaserBeam, so 1 means the beam was built into
    // the scene and not merely created.
    EXPECT_EQ(1, beamsInScene(world));
    EXPECT_TRUE(world.soundCreated(laserprototypes::TurnOnSound));
    emitter.trigger(box);
    EXPECT_FALSE(emitter.isActivated());
    EXPECT_EQ(0, beamsInScene(world));
    EXPECT_TRUE(world.soundCreated(laserprototypes::TurnOffSound));
    // From off, on and then off again: hasBeam being false shows that switching off drops the beam
    // object rather than hiding it.
    emitter.trigger(box);
    emitter.trigger(box);
    EXPECT_FALSE(emitter.isActivated());
    EXPECT_FALSE(emitter.hasBeam());
}

TEST_F(LaserEmitterTest, WritingTheStateItHasChangesNothingAndAnUnbuiltEmitterIsSilent) {
    auto emitter = laserprototypes::makeEmitter(LaserBeam::Green);
    emitter->getRepresentation()->setName("Quiet");
    emitter->setEnvironment(&world.sceneManager(), &world.world(), world.soundManager());
    emitter->setProperty("IsActivated", "0");
    EXPECT_FALSE(emitter->isActivated());
    // Switching on unbuilt still creates the beam object, but no turn-on sound is created, unlike
    // the built case in the test above.
    emitter->setProperty("IsActivated", "1");
    EXPECT_TRUE(emitter->isActivated());
    EXPECT_TRUE(emitter->hasBeam());
    EXPECT_FALSE(world.soundCreated(laserprototypes::TurnOnSound));
    // The value is read with boost::lexical_cast, which refuses "yes". The emitter keeps its
    // state.
    EXPECT_THROW(emitter->setProperty("IsActivated", "yes"), boost::bad_lexical_cast);
    EXPECT_TRUE(emitter->isActivated());
    // Built while on: the beam is built and cast with it.
    world.addElement(emitter);
    EXPECT_TRUE(emitter->getBeam().isBuilt());
    EXPECT_EQ(1, beamsInScene(world));
}

TEST_F(LaserEmitterTest, TheBeamLeavesTheNozzleAlongTheEmittersOwnAxis) {
    // Placed at (10, 20, 0) and turned 0 degrees, the nozzle is 17.4 units along +X: 10 + 17.4
    // gives an origin x of 27.4.
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3(10, 20, 0), 0);
    EXPECT_TRUE(emitter.getBeam().getOrigin().positionEquals(Ogre::Vector3(27.4f, 20, 0), 1e-3f));
    EXPECT_TRUE(emitter.getBeam().getDirection().positionEquals(Ogre::Vector3::UNIT_X, 1e-5f));
    // The emitter's scale does not move the nozzle.
    emitter.getRepresentation()->setScale(Ogre::Vector3(6, 6, 6));
    // The scale change is reported and a frame is run, so the emitter has had the chance to
    // recompute. The expected origin is still 27.4, not 10 + 6 × 17.4.
    emitter.fireScaleChanged();
    emitter.update(0.1f);
    EXPECT_TRUE(emitter.getBeam().getOrigin().positionEquals(Ogre::Vector3(27.4f, 20, 0), 1e-3f));
    // Turned half round about its vertical axis, it shines the other way.
    emitter.getRepresentation()->setOrientation(
        Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y));
    // Half a turn about Y maps +X to −X, so the nozzle moves to 10 − 17.4 = −7.4 and the beam
    // points along −X.
    emitter.fireOrientationChanged();
    EXPECT_TRUE(emitter.getBeam().getOrigin().positionEquals(Ogre::Vector3(-7.4f, 20, 0), 1e-3f));
    EXPECT_TRUE(
        emitter.getBeam().getDirection().positionEquals(Ogre::Vector3::NEGATIVE_UNIT_X, 1e-5f));
}

TEST_F(LaserEmitterTest, AnOffsetWithoutXStillShinesAlongXAndANegativeOneBackwards) {
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    // With an X offset of 0 the beam still points along +X. At −17.4 it points along −X. The
    // expected direction follows the sign of the X offset, with zero counting as forward.
    emitter.setProperty("BeamOffset_X", "0");
    emitter.update(0.1f);
    EXPECT_TRUE(emitter.getBeam().getDirection().positionEquals(Ogre::Vector3::UNIT_X, 1e-5f));
    emitter.setProperty("BeamOffset_X", "-17.4");
    emitter.update(0.1f);
    EXPECT_TRUE(
        emitter.getBeam().getDirection().positionEquals(Ogre::Vector3::NEGATIVE_UNIT_X, 1e-5f));
    // A failed parse leaves the Y offset at its previous value of 0.
    EXPECT_THROW(emitter.setProperty("BeamOffset_Y", "high"), boost::bad_lexical_cast);
    EXPECT_FLOAT_EQ(0, emitter.getBeamOffset().y);
}

TEST_F(LaserEmitterTest, ANewColourIsTheNextBeamsAndAWordThatIsNoColourIsRefused) {
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    // The emitter's material changes at once, but the beam already shining keeps red. Only the
    // beam made after an off/on toggle is blue.
    emitter.setProperty("Colour", "blue");
    EXPECT_EQ("Laser_Emitter_Blue", emitter.getRepresentation()->getMaterialName());
    EXPECT_EQ(LaserBeam::Red, emitter.getBeam().getColour());
    emitter.toggle();
    emitter.toggle();
    EXPECT_EQ(LaserBeam::Blue, emitter.getBeam().getColour());
    // ValidationException is expected, and its message must name both the property and the refused
    // word. The colour stays blue afterwards.
    try {
        emitter.setProperty("Colour", "violet");
        FAIL() << "a colour that is none of the three was taken";
    } catch (const ValidationException& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Colour"));
        EXPECT_NE(std::string::npos, std::string(e.what()).find("violet"));
    }
    EXPECT_EQ(LaserBeam::Blue, emitter.getColour());
}

TEST_F(LaserEmitterTest, ItsBadgeTellsTheColourByShapeAndIsLitWhileOn) {
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Blue, false);
    ASSERT_NE(nullptr, emitter.getMark());
    // Each colour has its own badge shape: blue is the square mesh, red the triangle. Each has
    // material ReceiverMark/<colour>/Unlit or Lit, following the on state.
    EXPECT_EQ("receiver_mark_square.mesh", emitter.getMark()->getMesh()->getName());
    EXPECT_EQ("ReceiverMark/blue/Unlit", emitter.getMark()->getSubEntity(0)->getMaterialName());
    // Query flags of 0 keep the badge out of every Ogre scene query, whatever mask the query uses.
    EXPECT_EQ(0u, emitter.getMark()->getQueryFlags());
    emitter.toggle();
    EXPECT_EQ("ReceiverMark/blue/Lit", emitter.getMark()->getSubEntity(0)->getMaterialName());
    emitter.setProperty("Colour", "red");
    EXPECT_EQ("receiver_mark_triangle.mesh", emitter.getMark()->getMesh()->getName());
    EXPECT_EQ("ReceiverMark/red/Lit", emitter.getMark()->getSubEntity(0)->getMaterialName());
    // Once the level is unbuilt, the badge entity is gone and getMark returns null.
    world.level().setBuilt(false);
    EXPECT_EQ(nullptr, emitter.getMark());
}

TEST_F(LaserEmitterTest, AClonedEmitterMakesItsOwnBeamWhenBuilt) {
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Green);
    // The clone is not yet in the level, so it has no beam of its own. It must copy the on state,
    // colour, offset and sound.
    ElementPtr copy(emitter.clone());
    auto& twin = static_cast<LaserEmitter&>(*copy);
    EXPECT_TRUE(twin.isActivated());
    EXPECT_EQ(LaserBeam::Green, twin.getColour());
    EXPECT_EQ(emitter.getBeamOffset(), twin.getBeamOffset());
    EXPECT_EQ(laserprototypes::TurnOnSound, twin.getTurnOnSound());
    // The clone is renamed and moved to y = 50, so its name is unique and its beam runs parallel
    // to the original's instead of along it.
    copy->getRepresentation()->setName("Twin");
    copy->getRepresentation()->setPosition(Ogre::Vector3(0, 50, 0));
    world.addElement(copy);
    EXPECT_EQ(2, beamsInScene(world));
    EXPECT_NE(&emitter.getBeam(), &twin.getBeam());
    // The clone's controller switches the clone, not the original.
    twin.trigger(emitter);
    EXPECT_FALSE(twin.isActivated());
    EXPECT_TRUE(emitter.isActivated());
}

TEST_F(LaserEmitterTest, AnEmitterSwitchedOffOrDestroyedByWhatItsBeamStrikesIsSafe) {
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(100, 0, 0));
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Red, false);
    int started = 0;
    // A switch that turns the emitter off as soon as its light arrives.
    // Cut when the test body ends, before the world tears the level down.
    boost::signals2::scoped_connection switchOff =
        box.connectLaserHitStarted([&](LevelElement&, const LaserBeam&, const Ogre::Vector3&) {
            ++started;
            emitter.toggle();
        });
    emitter.toggle();
    // The handler ran exactly once and left the emitter off with no beam entity left in the scene.
    EXPECT_EQ(1, started);
    EXPECT_FALSE(emitter.isActivated());
    EXPECT_EQ(0, beamsInScene(world));

    // A second emitter that its struck box takes out of the level.
    LevelElement& trap = addTarget(world, "Trap", Ogre::Vector3(100, 100, 0));
    LaserEmitter& doomed =
        addEmitter(world, "Doomed", Ogre::Vector3(0, 100, 0), 0, LaserBeam::Red, false);
    // The handler removes the emitter from the level during the cast of that emitter's own beam.
    // The test expects the level to lose it and no beam to remain.
    boost::signals2::scoped_connection remove =
        trap.connectLaserHitStarted([&](LevelElement&, const LaserBeam&, const Ogre::Vector3&) {
            world.level().removeElement(doomed);
        });
    doomed.toggle();
    EXPECT_FALSE(world.level().hasElement("Doomed"));
    EXPECT_EQ(0, beamsInScene(world));
}

TEST_F(LaserEmitterTest, AnEmitterThatSwitchesItselfOnEveryHitDoesNotRunAway) {
    // Each start and end of a hit on the box switches the emitter: a loop
    // inside one cast, which must end rather than exhaust the stack.
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(100, 0, 0));
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Red, false);
    int switches = 0;
    boost::signals2::scoped_connection onStart =
        box.connectLaserHitStarted([&](LevelElement&, const LaserBeam&, const Ogre::Vector3&) {
            ++switches;
            emitter.toggle();
        });
    boost::signals2::scoped_connection onEnd =
        box.connectLaserHitEnded([&](LevelElement&, const LaserBeam&) {
            ++switches;
            emitter.toggle();
        });
    // Switching on starts the hit, which switches off, which ends the hit, which switches on
    // again.
    emitter.toggle();
    // Ten more frames show the switching stays bounded across updates as well as within one cast.
    for (int frame = 0; frame < 10; ++frame) world.step();
    // More than one switch proves the loop happened at all. The upper bound proves it stopped.
    EXPECT_GT(switches, 1);
    EXPECT_LT(switches, 100000);
    EXPECT_LE(beamsInScene(world), 1);
}

}  // namespace

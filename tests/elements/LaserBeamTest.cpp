// Beams in small test worlds: what stops them and what they pass through,
// how their mesh is fitted, and which element is told what, in which order,
// as things move into, out of and away from the light.
#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "LaserTestSupport.h"
#include "elements/BeamSpark.h"
#include "elements/LaserEmitter.h"
#include "elements/Mirror.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/PopupController.h"
#include "model/ValidationException.h"

using namespace bwtest;

namespace {

class LaserBeamTest : public ::testing::Test {
protected:
    // A beam of its own, not an emitter's, from origin along direction.
    boost::shared_ptr<LaserBeam> looseBeam(LaserBeam::Colour colour, const Ogre::Vector3& origin,
                                           const Ogre::Vector3& direction) {
        auto beam = boost::make_shared<LaserBeam>(colour, origin, direction);
        beam->getRepresentation()->setName("Loose");
        beam->setEnvironment(&world.sceneManager(), &world.world(), world.soundManager());
        beam->setBuilt(true);
        return beam;
    }

    // Outlives the world, whose beams end their hits as it goes.
    HitRecord hits;
    TestWorld world;
};

TEST_F(LaserBeamTest, StopsAtTheFirstSolidElementWithItsMeshStretchedToIt) {
    LevelElement& near = addTarget(world, "Near", Ogre::Vector3(100, 0, 0));
    LevelElement& far = addTarget(world, "Far", Ogre::Vector3(200, 0, 0));
    hits.watch(near);
    hits.watch(far);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    LaserBeam& beam = emitter.getBeam();
    EXPECT_EQ("E_Beam", beam.getName());
    // From the nozzle 17.4 out to the near cube's face at x = 95.
    EXPECT_NEAR(77.6f, beam.getLength(), 0.01f);
    EXPECT_EQ(&near, beam.getCurrentlyHitting().get());
    EXPECT_NEAR(77.6f, beam.getRepresentation()->getSize().x, 0.01f);
    EXPECT_TRUE(beam.getRepresentation()->getPosition().positionEquals(
        Ogre::Vector3(17.4f + 77.6f / 2, 0, 0), 0.01f));
    EXPECT_FALSE(beam.getRepresentation()->getEntity()->getCastShadows());
    // A glow where it strikes.
    ASSERT_NE(nullptr, beam.getSpark());
    EXPECT_TRUE(beam.getSpark()->isShown());
    EXPECT_TRUE(beam.getSpark()->getPosition().positionEquals(Ogre::Vector3(95, 0, 0), 0.01f));
    ASSERT_FALSE(hits.lines().empty());
    EXPECT_EQ("started Near by E_Beam", hits.lines().front());
    EXPECT_TRUE(hits.only("started").size() == 1u);

    // Every later cast goes on hitting the same cube.
    hits.clear();
    beam.castBeam(true);
    beam.castBeam(false);
    EXPECT_EQ((std::vector<std::string>{"continued Near by E_Beam", "continued Near by E_Beam"}),
              hits.lines());
}

// Blocks of one material share one copy of it; beams of one colour must not,
// or a short beam's marks would be spaced as for the longest beam.
TEST_F(LaserBeamTest, BeamsOfOneColourSpaceTheirMarksEachByItsOwnLength) {
    addTarget(world, "Near", Ogre::Vector3(50, 0, 0));
    auto shortBeam = looseBeam(LaserBeam::Green, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    auto longBeam = looseBeam(LaserBeam::Green, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
    shortBeam->castBeam(true);
    longBeam->castBeam(true);
    ASSERT_NEAR(45.0f, shortBeam->getLength(), 0.01f);
    ASSERT_FLOAT_EQ(LaserBeam::MaxLength, longBeam->getLength());
    auto marksScale = [](const LaserBeam& beam) {
        const Ogre::MaterialPtr& material =
            beam.getRepresentation()->getEntity()->getSubEntity(0)->getMaterial();
        EXPECT_EQ(LaserBeam::materialFor(LaserBeam::Green),
                  beam.getRepresentation()->getMaterialName());
        Ogre::Technique* technique = material->getTechnique(0);
        EXPECT_GE(technique->getNumPasses(), 2u);
        if (technique->getNumPasses() < 2) return 0.0f;
        return technique->getPass(1)->getTextureUnitState(0)->getTextureVScale();
    };
    EXPECT_NE(shortBeam->getRepresentation()->getEntity()->getSubEntity(0)->getMaterialName(),
              longBeam->getRepresentation()->getEntity()->getSubEntity(0)->getMaterialName());
    EXPECT_NEAR(6.0f / 45.0f, marksScale(*shortBeam), 1e-4f);
    EXPECT_NEAR(6.0f / LaserBeam::MaxLength, marksScale(*longBeam), 1e-6f);
}

TEST_F(LaserBeamTest, ABeamThatStrikesNothingReaches1500AndEndsItsLastHit) {
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(100, 0, 0));
    hits.watch(box);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    hits.clear();
    // Turned to look straight up, past the cube.
    emitter.getRepresentation()->setOrientation(
        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    emitter.fireOrientationChanged();
    EXPECT_FLOAT_EQ(LaserBeam::MaxLength, emitter.getBeam().getLength());
    EXPECT_FALSE(emitter.getBeam().getCurrentlyHitting());
    EXPECT_FALSE(emitter.getBeam().getSpark()->isShown());
    EXPECT_EQ((std::vector<std::string>{"ended Box by E_Beam"}), hits.lines());
}

TEST_F(LaserBeamTest, OnlyRedLightStopsAtThePlayerAndNoLightStopsAtSignsOrOtherBeams) {
    Player& player = world.addPlayer(Ogre::Vector3(60, -5, 0));
    LevelElement& wall = addTarget(world, "Wall", Ogre::Vector3(120, 0, 0));
    // A message sign's zone and a crossing beam stand in the path as well.
    LevelElement& sign = addTarget(world, "Sign", Ogre::Vector3(40, 0, 0));
    sign.setController(ControllerPtr(new PopupController(sign)));
    addEmitter(world, "Cross", Ogre::Vector3(80, -40, 0), 90, LaserBeam::Blue);

    LaserEmitter& green = addEmitter(world, "Green", Ogre::Vector3::ZERO, 0, LaserBeam::Green);
    EXPECT_EQ(&wall, green.getBeam().getCurrentlyHitting().get());
    green.toggle();

    LaserEmitter& red = addEmitter(world, "Red", Ogre::Vector3(0, 0, 0), 0, LaserBeam::Red);
    EXPECT_EQ(&player, red.getBeam().getCurrentlyHitting().get());
}

TEST_F(LaserBeamTest, PassesOverWhatIsOneTenthOfAUnitAwayButStrikesWhatIsFurther) {
    // The cube's face at x = 5: beams from x = 4.9 and from 4.89.
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(10, 0, 0));
    addTarget(world, "Behind", Ogre::Vector3(-100, 0, 0));
    auto atTenth = looseBeam(LaserBeam::Red, Ogre::Vector3(4.9f, 0, 0), Ogre::Vector3::UNIT_X);
    atTenth->castBeam(true);
    EXPECT_NE(&box, atTenth->getCurrentlyHitting().get());
    auto beyond = looseBeam(LaserBeam::Red, Ogre::Vector3(4.89f, 0, 0), Ogre::Vector3::UNIT_X);
    beyond->castBeam(true);
    EXPECT_EQ(&box, beyond->getCurrentlyHitting().get());
}

TEST_F(LaserBeamTest, AnObstacleMovedIntoTheBeamEndsTheOldHitBeforeStartingItsOwn) {
    LevelElement& receiver = addTarget(world, "Receiver", Ogre::Vector3(150, 0, 0));
    LevelElement& crate = addTarget(world, "Crate", Ogre::Vector3(60, 100, 0));
    hits.watch(receiver);
    hits.watch(crate);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    hits.clear();
    crate.getRepresentation()->setPosition(Ogre::Vector3(60, 0, 0));
    emitter.getBeam().castBeam(true);
    EXPECT_EQ((std::vector<std::string>{"ended Receiver by E_Beam", "started Crate by E_Beam"}),
              hits.lines());
}

TEST_F(LaserBeamTest, CastWithoutNotifyingTellsOnlyMirrorsOfANewHit) {
    // The editor's casts: the beam moves from a mirror onto a cube behind it.
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(200, 0, 0));
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
    hits.watch(mirror);
    hits.watch(box);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    LaserBeam& beam = emitter.getBeam();
    EXPECT_EQ(&mirror, beam.getCurrentlyHitting().get());
    hits.clear();
    beam.castBeam(false);
    EXPECT_EQ((std::vector<std::string>{"continued M by E_Beam"}), hits.only("continued"));

    hits.clear();
    mirror.getRepresentation()->setPosition(Ogre::Vector3(100, 300, 0));
    beam.castBeam(false);
    EXPECT_EQ((std::vector<std::string>{"ended M by E_Beam"}), hits.lines());
    EXPECT_FALSE(beam.getCurrentlyHitting());

    // Back on the mirror, unnotified: a mirror is always told.
    mirror.getRepresentation()->setPosition(Ogre::Vector3(100, 0, 0));
    hits.clear();
    beam.castBeam(false);
    EXPECT_EQ((std::vector<std::string>{"started M by E_Beam"}), hits.lines());
    EXPECT_EQ(&mirror, beam.getCurrentlyHitting().get());
}

TEST_F(LaserBeamTest, SwitchingOffOrDestroyingTheEmitterEndsWhatItsBeamStruck) {
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(100, 0, 0));
    hits.watch(box);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    emitter.toggle();
    EXPECT_EQ("ended Box by E_Beam", hits.lines().back());
    emitter.toggle();
    hits.clear();
    world.level().removeElement(emitter);
    EXPECT_EQ((std::vector<std::string>{"ended Box by E_Beam"}), hits.lines());
    EXPECT_EQ(0, beamsInScene(world));
}

TEST_F(LaserBeamTest, AStruckElementThatIsDestroyedLeavesNoHitBehind) {
    addTarget(world, "Wall", Ogre::Vector3(200, 0, 0));
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    world.level().removeElement(world.level().getElement("Wall"));
    EXPECT_FALSE(emitter.getBeam().getCurrentlyHitting());
    // Nothing is left to strike: the next cast reaches its full length.
    emitter.getBeam().castBeam(true);
    EXPECT_FLOAT_EQ(LaserBeam::MaxLength, emitter.getBeam().getLength());
}

TEST_F(LaserBeamTest, EndsOnATurnedBlockWhereTheBlockIsNotWhereItsBoundsAre) {
    // A long thin slab turned by 45 degrees: its axis-aligned bounds reach
    // far further left than the slab does at the beam's height.
    LevelElement& slab = world.addBox("Slab", Ogre::Vector3(100, 0, 0), Ogre::Vector3(60, 2, 10));
    slab.getRepresentation()->setOrientation(
        Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_Z));
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0, LaserBeam::Red, false);
    emitter.toggle();
    emitter.getBeam().castBeam(true);
    // The slab's lower face crosses y = 0 at x = 100 - 1 / sin 45.
    EXPECT_NEAR(100 - std::sqrt(2.0f) - 17.4f, emitter.getBeam().getLength(), 0.05f);
}

TEST_F(LaserBeamTest, PropertiesRefuseBadTextAndKeepTheOldValue) {
    auto beam = looseBeam(LaserBeam::Green, Ogre::Vector3(1, 2, 3), Ogre::Vector3::UNIT_X);
    EXPECT_EQ("green", beam->getProperties().at("Colour"));
    EXPECT_THROW(beam->setProperty("Colour", "purple"), ValidationException);
    EXPECT_THROW(beam->setProperty("Colour", "Red"), ValidationException);
    EXPECT_EQ(LaserBeam::Green, beam->getColour());
    EXPECT_THROW(beam->setProperty("Origin_Y", "2.5x"), boost::bad_lexical_cast);
    EXPECT_FLOAT_EQ(2, beam->getOrigin().y);
    beam->setProperty("Origin_Y", "-7.5");
    EXPECT_FLOAT_EQ(-7.5f, beam->getOrigin().y);
    EXPECT_FLOAT_EQ(1, beam->getOrigin().x);
    beam->setProperty("Colour", "blue");
    EXPECT_EQ(LaserBeam::Blue, beam->getColour());
    EXPECT_EQ(LaserBeam::materialFor(LaserBeam::Blue),
              beam->getRepresentation()->getMaterialName());
}

}  // namespace

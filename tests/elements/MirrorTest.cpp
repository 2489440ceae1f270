// Mirrors: reflection off the front face only, reflected beams that follow
// the incoming beam and the mirror, chains that collapse from where they are
// cut, and loops of mirrors that end instead of reflecting for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <tuple>

#include "LaserTestSupport.h"
#include "elements/LaserEmitter.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"

using namespace bwtest;

namespace {

// Where a beam along y = 0 meets the face of a mirror at (100, 0) turned to
// look up and left (135 degrees): the face is 1 unit before its centre.
const float FaceX = 100 - std::sqrt(2.0f);

class MirrorTest : public ::testing::Test {
protected:
    boost::shared_ptr<LaserBeam> looseBeam(const Ogre::Vector3& origin,
                                           const Ogre::Vector3& direction) {
        auto beam =
            boost::make_shared<LaserBeam>(LaserBeam::Red, origin, direction.normalisedCopy());
        beam->getRepresentation()->setName("Loose");
        beam->setEnvironment(&world.sceneManager(), &world.world(), world.soundManager());
        beam->setBuilt(true);
        beam->castBeam(true);
        return beam;
    }

    void turn(LevelElement& element, float faceAngle) {
        element.getRepresentation()->setOrientation(
            Ogre::Quaternion(Ogre::Degree(faceAngle + 90), Ogre::Vector3::UNIT_Z));
        element.fireOrientationChanged();
    }

    // Outlives the world, whose beams end their hits as it goes.
    HitRecord hits;
    TestWorld world;
};

TEST_F(MirrorTest, ABeamOnTheFaceIsReflectedFromWhereItStrikes) {
    LevelElement& above = addTarget(world, "Above", Ogre::Vector3(FaceX, 100, 0));
    hits.watch(above);
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
    addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    ASSERT_EQ(1u, mirror.getReflectedBeams().size());
    LaserBeam& reflected = *mirror.getReflectedBeams().front();
    EXPECT_EQ("M_Beam_E_Beam", reflected.getName());
    EXPECT_EQ(2, reflected.getDepth());
    EXPECT_TRUE(reflected.getOrigin().positionEquals(Ogre::Vector3(FaceX, 0, 0), 0.02f));
    EXPECT_TRUE(reflected.getDirection().positionEquals(Ogre::Vector3::UNIT_Y, 1e-4f));
    EXPECT_EQ((std::vector<std::string>{"started Above by M_Beam_E_Beam"}), hits.lines());
}

TEST_F(MirrorTest, TheBackOfAMirrorOnlyStopsTheBeam) {
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 0);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    EXPECT_EQ(&mirror, emitter.getBeam().getCurrentlyHitting().get());
    EXPECT_TRUE(mirror.getReflectedBeams().empty());
    EXPECT_EQ(1, beamsInScene(world));
}

TEST_F(MirrorTest, TurningTheMirrorTurnsTheReflectionAndTurningItAwayRemovesIt) {
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
    addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    turn(mirror, 150);
    world.run(0.2f);
    ASSERT_EQ(1u, mirror.getReflectedBeams().size());
    const Ogre::Vector3 direction = mirror.getReflectedBeams().front()->getDirection();
    // Face at 150 degrees: the light leaves at 120 degrees.
    EXPECT_TRUE(
        direction.positionEquals(Ogre::Vector3(std::cos(Ogre::Math::DegreesToRadians(120)),
                                               std::sin(Ogre::Math::DegreesToRadians(120)), 0),
                                 1e-3f));
    // Turned to face away: the beam now ends on the back.
    turn(mirror, 315);
    world.run(0.2f);
    EXPECT_TRUE(mirror.getReflectedBeams().empty());
    EXPECT_EQ(1, beamsInScene(world));
}

TEST_F(MirrorTest, TwoBeamsOnOneMirrorGiveTwoReflectionsWithTheirOwnNames) {
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
    addEmitter(world, "A", Ogre::Vector3(0, 1, 0), 0);
    addEmitter(world, "B", Ogre::Vector3(0, -1, 0), 0);
    std::vector<std::string> names;
    for (const auto& beam : mirror.getReflectedBeams()) names.push_back(beam->getName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"M_Beam_A_Beam", "M_Beam_B_Beam"}), names);
}

TEST_F(MirrorTest, CuttingTheFirstBeamCollapsesTheWholeChain) {
    // Emitter -> M1 (up) -> M2 (right) -> the box.
    Mirror& first = addMirror(world, "M1", Ogre::Vector3(100, 0, 0), 135);
    Mirror& second = addMirror(world, "M2", Ogre::Vector3(FaceX - std::sqrt(2.0f), 100, 0), 315);
    LevelElement& box = addTarget(world, "Box", Ogre::Vector3(200, 100, 0));
    hits.watch(first);
    hits.watch(second);
    hits.watch(box);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    EXPECT_EQ(3, beamsInScene(world));
    ASSERT_EQ(3u, hits.only("started").size()) << "the light did not reach the box";
    hits.clear();
    world.level().removeElement(emitter);
    std::vector<std::string> ended = hits.only("ended");
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ((std::vector<std::string>{"ended Box by M2_Beam_M1_Beam_E_Beam", "ended M1 by E_Beam",
                                        "ended M2 by M1_Beam_E_Beam"}),
              ended);
    EXPECT_EQ(0, beamsInScene(world));
    EXPECT_TRUE(first.getReflectedBeams().empty());
    EXPECT_TRUE(second.getReflectedBeams().empty());
}

TEST_F(MirrorTest, TwoFacingMirrorsEndTheLoopAtTheDeepestBeam) {
    addMirror(world, "Left", Ogre::Vector3(0, 0, 0), 0);
    addMirror(world, "Right", Ogre::Vector3(100, 0, 0), 180);
    auto beam = looseBeam(Ogre::Vector3(50, 0, 0), Ogre::Vector3::UNIT_X);
    EXPECT_EQ(LaserBeam::MaxDepth, beamsInScene(world));
    // Every frame recasts the loop without growing it.
    world.run(0.5f);
    EXPECT_EQ(LaserBeam::MaxDepth, beamsInScene(world));
    beam.reset();
    EXPECT_EQ(0, beamsInScene(world));
}

TEST_F(MirrorTest, AWaveguideThatWouldBounceHundredsOfTimesStopsAtTheBound) {
    // Two long mirrors 12 units apart; a steep beam would bounce every few
    // units along their 1600.
    for (const auto& [name, y, face] :
         {std::tuple<const char*, float, float>{"Floor", 0, 90},
          std::tuple<const char*, float, float>{"Ceiling", 12, 270}}) {
        Mirror& m = addMirror(world, name, Ogre::Vector3(800, y, 0), face);
        m.getRepresentation()->setScale(Ogre::Vector3(400, 4, 4));
        m.fireScaleChanged();
    }
    auto beam = looseBeam(Ogre::Vector3(1, 6, 0), Ogre::Vector3(1, 1, 0));
    world.run(0.2f);
    EXPECT_EQ(LaserBeam::MaxDepth, beamsInScene(world));
}

TEST_F(MirrorTest, AClonedMirrorReflectsAtOnce) {
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
    ElementPtr copy(mirror.clone());
    world.level().removeElement(mirror);
    copy->getRepresentation()->setName("Copy");
    world.addElement(copy);
    addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    EXPECT_EQ(1u, static_cast<Mirror&>(*copy).getReflectedBeams().size());
}

TEST_F(MirrorTest, InTheEditorAReflectionAppearsAndTellsWhatItStrikes) {
    LevelElement& above = addTarget(world, "Above", Ogre::Vector3(FaceX, 100, 0));
    hits.watch(above);
    Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, -300, 0), 135);
    LaserEmitter& emitter = addEmitter(world, "E", Ogre::Vector3::ZERO, 0);
    EXPECT_TRUE(mirror.getReflectedBeams().empty());
    // Dragged into the light, then cast the editor's way: the mirror is told
    // all the same, and its reflection tells what it strikes.
    mirror.getRepresentation()->setPosition(Ogre::Vector3(100, 0, 0));
    emitter.getBeam().castBeam(false);
    EXPECT_EQ(1u, mirror.getReflectedBeams().size());
    EXPECT_EQ((std::vector<std::string>{"started Above by M_Beam_E_Beam"}), hits.lines());
}

}  // namespace

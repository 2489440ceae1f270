// Emitters and mirrors as level files keep them: a level holding them is
// written, read and written again to the same text, and comes back lit.
// Beams are never stored; a stored beam alone still reads back whole.
#include <gtest/gtest.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/make_shared.hpp>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "BuildPaths.h"
#include "LaserTestSupport.h"
#include "elements/LaserEmitter.h"
#include "elements/LaserEmitterController.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElementController.h"
#include "model/SharedPointerLoading.h"
#include "support/TestFiles.h"

using namespace bwtest;

namespace {

// Test levels are written under the build tree. Each test creates the folder before saving there.
const std::string folder = std::string(BW_BINARY_DIR) + "/test-data/";

TEST(LaserStorageTest, ALevelOfEmittersAndMirrorsRoundTripsToTheSameText) {
    std::filesystem::create_directories(folder);
    const std::string first = folder + "lasers_first.level";
    const std::string second = folder + "lasers_second.level";
    {
        TestWorld world;
        // Green light from On runs along +X into the mirror at (100, 0, 0). Reflecting (1, 0)
        // about the face normal (−√½, √½) gives (0, 1), so the light rises towards this box at y =
        // 100.
        addTarget(world, "Box", Ogre::Vector3(100 - std::sqrt(2.0f), 100, 0));
        Mirror& mirror = addMirror(world, "M", Ogre::Vector3(100, 0, 0), 135);
        // The controller's rotation settings are set so that they too must come back: MaxRotations
        // is checked after loading.
        mirror.getController()->setProperty("RotationInterval", "45");
        mirror.getController()->setProperty("MaxRotations", "2");
        LaserEmitter& on = addEmitter(world, "On", Ogre::Vector3::ZERO, 0, LaserBeam::Green);
        on.setProperty("BeamOffset_Y", "0.5");
        addEmitter(world, "Off", Ogre::Vector3(0, -100, 0), 0, LaserBeam::Blue, false);
        world.level().setFilename("lasers_first.level");
        world.level().setBuilt(false);
        world.level().save(first);
    }
    const std::string text = readFile(first);
    // Each tag proves a part is written: the element and controller class names, the mirror's
    // plane as normal and distance, the beam offset, the turn-on sound file and the on flag of On.
    for (const char* tag :
         {"class_name=\"LaserEmitter\"", "class_name=\"LaserEmitterController\"",
          "class_name=\"Mirror\"", "<Plane", "<Normal>", "<Distance>", "<BeamOffset>",
          "<TurnOnSound>laser_on.wav</TurnOnSound>", "<IsActivated>1</IsActivated>"}) {
        EXPECT_NE(std::string::npos, text.find(tag)) << tag;
    }
    // Reflections and beams are made again when built, never stored.
    EXPECT_EQ(std::string::npos, text.find("LaserBeam"));

    std::unique_ptr<Level> level = Level::load(first);
    // Saving the loaded level again and getting the same text back shows that loading loses, adds
    // and reorders nothing.
    level->save(second);
    EXPECT_EQ(text, readFile(second));

    // dynamic_cast on a reference throws std::bad_cast if the element did not come back as the
    // expected class.
    auto& on = dynamic_cast<LaserEmitter&>(level->getElement("On"));
    EXPECT_TRUE(on.isActivated());
    EXPECT_EQ(LaserBeam::Green, on.getColour());
    EXPECT_FLOAT_EQ(0.5f, on.getBeamOffset().y);
    auto& off = dynamic_cast<LaserEmitter&>(level->getElement("Off"));
    EXPECT_FALSE(off.isActivated());
    EXPECT_EQ("Laser_Emitter_Blue", off.getRepresentation()->getMaterialName());
    auto& mirror = dynamic_cast<Mirror&>(level->getElement("M"));
    EXPECT_TRUE(mirror.getPlane().normal.positionEquals(Ogre::Vector3(0, -1, 0)));
    EXPECT_EQ(2, mirror.getController()->getMaxRotations());

    // Built again, the light comes back: through the mirror onto the box.
    TestWorld world;
    // The loaded elements are added by name to a fresh world, which builds them. That build must
    // recreate On's beam and the mirror's reflection.
    for (const char* name : {"Box", "M", "On", "Off"}) {
        world.addElement(level->getElements().at(name));
    }
    ASSERT_EQ(1u, mirror.getReflectedBeams().size());
    EXPECT_EQ("Box", mirror.getReflectedBeams().front()->getCurrentlyHitting()->getName());
    // The read controller switches its emitter.
    off.trigger(on);
    EXPECT_TRUE(off.isActivated());
    // Both levels hold the same element objects, so both are unbuilt before the world and the
    // loaded level are destroyed.
    world.level().setBuilt(false);
    level->setBuilt(false);
}

TEST(LaserStorageTest, AStoredBeamReadsBackWithItsColourAndRay) {
    std::stringstream stored;
    {
        // The beam is held as a LevelElement pointer, so it is written and read through the base
        // class, and must come back as a LaserBeam.
        boost::shared_ptr<LevelElement> beam = boost::make_shared<LaserBeam>(
            LaserBeam::Blue, Ogre::Vector3(1, 2, 3), Ogre::Vector3::UNIT_Y);
        // The output archive is scoped so that its destructor closes the XML before the stream is
        // read.
        boost::archive::xml_oarchive out(stored);
        out << boost::serialization::make_nvp("Element", beam);
    }
    // The hit target is written even though the beam hits nothing, and it reads back empty.
    EXPECT_NE(std::string::npos, stored.str().find("<CurrentlyHitting"));
    boost::shared_ptr<LevelElement> read;
    {
        boost::archive::xml_iarchive in(stored);
        in >> boost::serialization::make_nvp("Element", read);
    }
    auto* beam = dynamic_cast<LaserBeam*>(read.get());
    ASSERT_NE(nullptr, beam);
    EXPECT_EQ(LaserBeam::Blue, beam->getColour());
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), beam->getOrigin());
    EXPECT_EQ(Ogre::Vector3::UNIT_Y, beam->getDirection());
    EXPECT_FALSE(beam->getCurrentlyHitting());
}

TEST(LaserStorageTest, AMirrorWithoutAFaceDirectionIsRefused) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "lasers_flat.level";
    {
        Level level;
        level.setFilename("lasers_flat.level");
        // A plane with a zero normal has no face direction. It saves without complaint, but
        // loading it must throw.
        ElementPtr mirror = boost::make_shared<Mirror>(Ogre::Plane(Ogre::Vector3::ZERO, 0));
        mirror->getRepresentation()->setName("Flat");
        level.addElement(mirror);
        level.save(path);
    }
    EXPECT_ANY_THROW(Level::load(path));
}

}  // namespace

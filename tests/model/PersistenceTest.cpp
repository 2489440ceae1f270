// Round trips of levels, elements and their parts through their files.
#include <gtest/gtest.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/vector.hpp>
#include <sstream>

#include "ModelTestSupport.h"
#include "model/ArchiveFile.h"
#include "model/BackgroundLayer.h"
#include "model/DefaultController.h"
#include "model/Exit.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/UnbuiltAnimation.h"
#include "model/UnbuiltRepresentation.h"

using modeltest::readText;
using modeltest::TempFolder;
using modeltest::writeText;

namespace {

// Builds a plain element whose representation carries the given name and position, which is enough
// for lookups by name and for position checks.
ElementPtr makeElement(const std::string& name, const Ogre::Vector3& position) {
    ElementPtr element(new LevelElement());
    element->getRepresentation()->setName(name);
    element->getRepresentation()->setPosition(position);
    return element;
}

template <class T>
std::string toXml(const char* name, const T& object) {
    std::ostringstream out;
    {
        boost::archive::xml_oarchive archive(out);
        archive << boost::serialization::make_nvp(name, object);
    }
    return out.str();
}

template <class T>
void fromXml(const std::string& xml, const char* name, T& object) {
    std::istringstream in(xml);
    boost::archive::xml_iarchive archive(in);
    // The name must match the tag toXml wrote for the object, or the read fails.
    archive >> boost::serialization::make_nvp(name, object);
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search restarts one character past each match, so overlapping matches count: "aa"
    // appears twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(RoundTrip, ElementReferredToTwiceIsStoredOnceAndComesBackAsOneObject) {
    std::vector<ElementPtr> twice;
    twice.push_back(makeElement("Crate", Ogre::Vector3(1, 2, 3)));
    twice.push_back(twice[0]);
    const std::string xml = toXml("Elements", twice);
    // The second pointer to the same element is written as a reference to the first, so its fields
    // appear only once.
    EXPECT_EQ(1u, countOf(xml, "<Name>Crate</Name>"));

    std::vector<ElementPtr> loaded;
    fromXml(xml, "Elements", loaded);
    ASSERT_EQ(2u, loaded.size());
    // Both slots hold one shared object, not two equal copies, as the change of position through
    // the first slot shows.
    ASSERT_EQ(loaded[0], loaded[1]);
    loaded[0]->getRepresentation()->setPosition(Ogre::Vector3(9, 9, 9));
    EXPECT_EQ(Ogre::Vector3(9, 9, 9), loaded[1]->getRepresentation()->getPosition());
}

TEST(RoundTrip, ControllerOfALevelElementRefersBackToItsElement) {
    TempFolder folder;
    Level level;
    level.addElement(makeElement("Crate", Ogre::Vector3(1, 2, 3)));
    level.save(folder.path("a.level"));
    const std::string xml = readText(folder.path("a.level"));
    EXPECT_NE(std::string::npos, xml.find("class_name=\"DefaultController\""));
    // The controller's link back to its element is written as a reference to the element already
    // stored, not as a second copy.
    EXPECT_NE(std::string::npos, xml.find("object_id_reference="));

    std::unique_ptr<Level> loaded = Level::load(folder.path("a.level"));
    LevelElement& crate = loaded->getElement("Crate");
    // Loading restores the back link to this very element, not to a copy of it.
    EXPECT_EQ(&crate, &crate.getController()->getElement());
    // The loaded controller answers the element's requests.
    crate.setProperty("Position_X", "4");
    EXPECT_FLOAT_EQ(4, crate.getRepresentation()->getPosition().x);
}

TEST(RoundTrip, DerivedElementThroughElementPtrComesBackAsItsClass) {
    TempFolder folder;
    ElementPtr exit(new Exit("SecondLevel.level"));
    exit->getRepresentation()->setName("TheExit");
    saveToFile(folder.path("exit.element"), "Element", exit);
    // Storing through the base pointer still records the derived class by name, and that name is
    // what lets loading rebuild an Exit.
    EXPECT_NE(std::string::npos, readText(folder.path("exit.element")).find("class_name=\"Exit\""));

    ElementPtr loaded;
    loadFromFile(folder.path("exit.element"), "Element", loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ("Exit", loaded->getTypeName());
    Exit* asExit = dynamic_cast<Exit*>(loaded.get());
    // The loaded object must really be an Exit, not only report the type name "Exit".
    ASSERT_NE(nullptr, asExit);
    EXPECT_EQ("SecondLevel.level", asExit->getNextLevelFilename());
    EXPECT_EQ("TheExit", loaded->getName());
}

TEST(RoundTrip, BackgroundLayerKeepsItsFlag) {
    ElementPtr layer(new BackgroundLayer(true));
    ElementPtr loaded;
    fromXml(toXml("Element", layer), "Element", loaded);
    auto* asLayer = dynamic_cast<BackgroundLayer*>(loaded.get());
    ASSERT_NE(nullptr, asLayer);
    EXPECT_TRUE(asLayer->followsCamera());
    // Besides the camera flag, the loaded layer keeps the model name "background.mesh".
    EXPECT_EQ("background.mesh", loaded->getRepresentation()->getModelName());
}

TEST(RoundTrip, FileWithClassVersion1IsRefused) {
    TempFolder folder;
    Level level;
    level.addElement(makeElement("Crate", Ogre::Vector3::ZERO));
    level.save(folder.path("v.level"));
    std::string xml = readText(folder.path("v.level"));
    // The class information of the element's class is written with its first
    // occurrence (the pointee of the first element pointer): make it claim
    // version 1.
    const std::size_t at = xml.find("<px ", xml.find("<Elements"));
    ASSERT_NE(std::string::npos, at);
    // The first version="0" after that pointer belongs to the element class's information.
    // Replacing those 11 characters makes the class claim version 1.
    const std::size_t version = xml.find("version=\"0\"", at);
    ASSERT_NE(std::string::npos, version);
    xml.replace(version, 11, "version=\"1\"");
    writeText(folder.path("v.level"), xml);
    try {
        Level::load(folder.path("v.level"));
        FAIL() << "a newer class version was read";
    } catch (const ArchiveFileError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(folder.path("v.level")));
        // The error must name both the file and the version it refused.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("version 1"));
    }
}

TEST(RoundTrip, QuaternionIsWrittenWThenXYZ) {
    // Every component is a power of two and exact in a float, so the text has a fixed form and the
    // round trip can be compared exactly.
    const Ogre::Quaternion q(0.5f, 0.25f, 0.125f, 0.0625f);
    const std::string xml = toXml("Orientation", q);
    const std::size_t w = xml.find("<W>5.000000000e-01</W>");
    const std::size_t x = xml.find("<X>2.500000000e-01</X>");
    const std::size_t y = xml.find("<Y>1.250000000e-01</Y>");
    const std::size_t z = xml.find("<Z>6.250000000e-02</Z>");
    ASSERT_NE(std::string::npos, w);
    EXPECT_LT(w, x);
    EXPECT_LT(x, y);
    EXPECT_LT(y, z);
    Ogre::Quaternion loaded;
    fromXml(xml, "Orientation", loaded);
    EXPECT_EQ(q, loaded);
}

TEST(RoundTrip, EngineValueTypesKeepTheirValues) {
    const Ogre::Plane plane(Ogre::Vector3(0, 1, 0), 2.5f);
    Ogre::Plane planeBack;
    const std::string planeXml = toXml("Plane", plane);
    // A plane is written as its normal followed by its distance.
    EXPECT_LT(planeXml.find("<Normal"), planeXml.find("<Distance>2.500000000e+00</Distance>"));
    fromXml(planeXml, "Plane", planeBack);
    EXPECT_EQ(plane, planeBack);

    const Ogre::Degree degrees(33);
    Ogre::Degree degreesBack;
    const std::string degreesXml = toXml("Angle", degrees);
    // An angle is stored in degrees, not radians.
    EXPECT_NE(std::string::npos, degreesXml.find("<Degrees>3.300000000e+01</Degrees>"));
    fromXml(degreesXml, "Angle", degreesBack);
    EXPECT_FLOAT_EQ(33, degreesBack.valueDegrees());

    const Ogre::Vector2 v2(1.5f, -2);
    Ogre::Vector2 v2Back;
    fromXml(toXml("V", v2), "V", v2Back);
    EXPECT_EQ(v2, v2Back);
}

TEST(RoundTrip, ElementStoresNoNameTagOfItsOwn) {
    ElementPtr element = makeElement("Lamp", Ogre::Vector3::ZERO);
    const std::string xml = toXml("Element", element);
    // The name is written only once, inside the representation, and that is where loading reads it
    // back from.
    EXPECT_EQ(1u, countOf(xml, "<Name>"));
    EXPECT_LT(xml.find("<Representation"), xml.find("<Name>Lamp</Name>"));
    ElementPtr loaded;
    fromXml(xml, "Element", loaded);
    EXPECT_EQ("Lamp", loaded->getName());
}

TEST(RoundTrip, ElementTagsAreInTheirOrder) {
    const std::string xml = toXml("Element", makeElement("A", Ogre::Vector3::ZERO));
    const std::vector<std::string> tags = {"<Representation",
                                           "<IRepresentation",
                                           "<Name>",
                                           "<ModelName>",
                                           "<MaterialName>",
                                           "<Position",
                                           "<Scale",
                                           "<Orientation",
                                           "<TextureTiling",
                                           "<Velocity",
                                           "<AffectedByGravity>",
                                           "<IsVisible>",
                                           "<Mass>",
                                           "<HasHitbox>",
                                           "<HitboxOffset",
                                           "<Animations",
                                           "<Controller",
                                           "<LevelElementController",
                                           "<RotationInterval>",
                                           "<RotationTime>",
                                           "<MaxRotations>",
                                           "<NumRotations>",
                                           "<MovementInterval",
                                           "<MovementTime>",
                                           "<MaxMovements>",
                                           "<NumMovements>",
                                           "<Element",
                                           "<IsBeingInteractedWith>",
                                           "<ConstantRotationSpeed>"};
    // Each search starts at the previous match, so a tag found only before the one ahead of it in
    // the list fails as out of order.
    std::size_t last = 0;
    for (const std::string& tag : tags) {
        const std::size_t at = xml.find(tag, last);
        ASSERT_NE(std::string::npos, at) << tag << " missing or out of order";
        last = at;
    }
}

TEST(RoundTrip, UnbuiltAnimationsKeepAllFiveFields) {
    ElementPtr element = makeElement("Walker", Ogre::Vector3::ZERO);
    auto& representation = dynamic_cast<UnbuiltRepresentation&>(*element->getRepresentation());
    // The arguments are name, enabled, looping, length and time position. The two animations use
    // opposite flags, so a swapped field would show.
    representation.addAnimation(
        AnimationPtr(new UnbuiltAnimation("Walk", true, false, 2.5f, 1.25f)));
    representation.addAnimation(AnimationPtr(new UnbuiltAnimation("Idle", false, true, 4, 0)));

    ElementPtr loaded;
    fromXml(toXml("Element", element), "Element", loaded);
    const IAnimation& walk = loaded->getRepresentation()->getAnimation("Walk");
    EXPECT_EQ("Walk", walk.getName());
    EXPECT_TRUE(walk.isEnabled());
    EXPECT_FALSE(walk.isLooping());
    EXPECT_FLOAT_EQ(2.5f, walk.getLength());
    EXPECT_FLOAT_EQ(1.25f, walk.getTimePosition());
    const IAnimation& idle = loaded->getRepresentation()->getAnimation("Idle");
    EXPECT_FALSE(idle.isEnabled());
    EXPECT_TRUE(idle.isLooping());
    EXPECT_FLOAT_EQ(4, idle.getLength());
}

TEST(RoundTrip, RepresentationAndControllerFieldsSurvive) {
    TempFolder folder;
    ElementPtr element = makeElement("Box", Ogre::Vector3(1, -2, 3.5f));
    IRepresentation& r = *element->getRepresentation();
    r.setModelName("crate.mesh");
    r.setMaterialName("Crate");
    r.setScale(Ogre::Vector3(2, 3, 4));
    r.setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Z));
    r.setTextureTiling(Ogre::Vector2(3, 0.5f));
    r.setVelocity(Ogre::Vector3(0, 7, 0));
    r.setAffectedByGravity(true);
    r.setVisible(false);
    r.setMass(12.5f);
    r.setHasHitbox(false);
    r.setHitboxOffset(Ogre::Vector3(0, 0.5f, 0));
    // The rotation speed and the interaction flag belong to the element, not to its representation
    // or controller.
    element->setConstantRotationSpeed(45);
    element->setBeingInteractedWith(true);
    element->getController()->setProperty("MaxRotations", "2");
    element->getController()->setProperty("RotationInterval", "-15");
    // Only the Y component is set, so the interval should come back as (0, 3, 0).
    element->getController()->setProperty("MovementInterval_Y", "3");
    element->getController()->setProperty("MovementTime", "2");

    Level level;
    level.setFilename("Box.level");
    level.setMusicFilename("theme.ogg");
    level.setDeathHeight(-12);
    level.addElement(element);
    level.addHighScore("Ann", Time(42.5f));
    level.save(folder.path("Box.level"));

    std::unique_ptr<Level> loaded = Level::load(folder.path("Box.level"));
    EXPECT_EQ("Box.level", loaded->getFilename());
    EXPECT_EQ("theme.ogg", loaded->getMusicFilename());
    EXPECT_FLOAT_EQ(-12, loaded->getDeathHeight());
    ASSERT_EQ(1u, loaded->getHighScores().size());
    EXPECT_EQ("Ann", loaded->getHighScores()[0].first);
    EXPECT_FLOAT_EQ(42.5f, loaded->getHighScores()[0].second.Elapsed);

    LevelElement& box = loaded->getElement("Box");
    const IRepresentation& b = *box.getRepresentation();
    // A loaded representation has not been built into the scene yet.
    EXPECT_FALSE(b.isBuilt());
    EXPECT_EQ("crate.mesh", b.getModelName());
    EXPECT_EQ("Crate", b.getMaterialName());
    EXPECT_EQ(Ogre::Vector3(1, -2, 3.5f), b.getPosition());
    EXPECT_EQ(Ogre::Vector3(2, 3, 4), b.getScale());
    // The orientation passes through text, so it is compared within a tolerance, and a negated
    // quaternion also counts as the same rotation.
    EXPECT_TRUE(modeltest::sameRotation(b.getOrientation(), r.getOrientation(), 1e-6f));
    EXPECT_EQ(Ogre::Vector2(3, 0.5f), b.getTextureTiling());
    EXPECT_EQ(Ogre::Vector3(0, 7, 0), b.getVelocity());
    EXPECT_TRUE(b.isAffectedByGravity());
    EXPECT_FALSE(b.isVisible());
    EXPECT_FLOAT_EQ(12.5f, b.getMass());
    EXPECT_FALSE(b.hasHitbox());
    EXPECT_EQ(Ogre::Vector3(0, 0.5f, 0), b.getHitboxOffset());
    EXPECT_FLOAT_EQ(45, box.getConstantRotationSpeed());
    EXPECT_TRUE(box.isBeingInteractedWith());
    const LevelElementController& c = *box.getController();
    EXPECT_EQ(2, c.getMaxRotations());
    EXPECT_FLOAT_EQ(-15, c.getRotationInterval());
    EXPECT_EQ(Ogre::Vector3(0, 3, 0), c.getMovementInterval());
    EXPECT_FLOAT_EQ(2, c.getMovementTime());
}

TEST(RoundTrip, HighScoresAreStoredAsAVectorOfPairs) {
    TempFolder folder;
    Level level;
    level.addHighScore("Bo", Time(12));
    level.save(folder.path("hs.level"));
    const std::string xml = readText(folder.path("hs.level"));
    const std::size_t scores = xml.find("<HighScores");
    ASSERT_NE(std::string::npos, scores);
    // The count, first and Elapsed tags are searched only after the HighScores tag, so equal text
    // elsewhere in the file cannot match.
    EXPECT_NE(std::string::npos, xml.find("<count>1</count>", scores));
    EXPECT_NE(std::string::npos, xml.find("<first>Bo</first>", scores));
    EXPECT_NE(std::string::npos, xml.find("<Elapsed>1.200000000e+01</Elapsed>", scores));
}

TEST(RoundTrip, FileHasTheLibraryHeaderAndTopItem) {
    TempFolder folder;
    Level().save(folder.path("h.level"));
    const std::string xml = readText(folder.path("h.level"));
    // The declaration must start the file at offset 0.
    EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"));
    EXPECT_NE(std::string::npos, xml.find("<!DOCTYPE boost_serialization>"));
    EXPECT_NE(std::string::npos, xml.find("signature=\"serialization::archive\""));
    const std::size_t level = xml.find("<Level ");
    ASSERT_NE(std::string::npos, level);
    // The defaults "untitled.level" and a death height of -50 are what an untouched level writes,
    // with the file name first.
    EXPECT_LT(xml.find("<Filename>untitled.level</Filename>"),
              xml.find("<DeathHeight>-5.000000000e+01"));
}

TEST(Saving, FailedWriteIsReportedAndNamesTheFile) {
    TempFolder folder;
    const std::string path = folder.path("missing/folder/x.level");
    try {
        Level().save(path);
        FAIL() << "writing into a missing folder succeeded";
    } catch (const ArchiveFileError& e) {
        // A write that fails is reported as ArchiveFileError, and the message names the path.
        EXPECT_NE(std::string::npos, std::string(e.what()).find(path));
    }
}

TEST(Saving, ElementThatCannotBeStoredLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.path("keep.level");
    Level level;
    level.setMusicFilename("old.ogg");
    level.save(path);
    const std::string before = readText(path);

    // A controller the file format does not know cannot be written.
    struct UnknownController : DefaultController {
        using DefaultController::DefaultController;
    };
    ElementPtr element = makeElement("Odd", Ogre::Vector3::ZERO);
    element->setController(ControllerPtr(new UnknownController(*element)));
    level.addElement(element);
    // The music name is changed so that a partly written file would differ from the old one.
    level.setMusicFilename("new.ogg");
    EXPECT_THROW(level.save(path), ArchiveFileError);
    // The file on disk must still hold the earlier save, byte for byte.
    EXPECT_EQ(before, readText(path));
}

namespace {

// The file's "Level" item claims that class version instead of its own.
std::string withLevelVersion(std::string xml, const std::string& version) {
    const std::size_t level = xml.find("<Level ");
    // The first version=" after "<Level " holds the level's class version. The 9 characters of
    // version=" are skipped, and the text up to the closing quote is replaced, for example "1"
    // becoming "0".
    const std::size_t at = xml.find("version=\"", level);
    const std::size_t end = xml.find('"', at + 9);
    xml.replace(at + 9, end - at - 9, version);
    return xml;
}

}  // namespace

TEST(RoundTrip, ParTimeIsKeptAndALevelFileWithoutOneStillLoads) {
    TempFolder folder;
    Level level;
    level.setMusicFilename("caves.ogg");
    level.setParTime(75.5f);
    level.addHighScore("Bo", Time(12));
    level.save(folder.path("par.level"));
    const std::string xml = readText(folder.path("par.level"));
    // ParTime is written after DeathHeight.
    EXPECT_LT(xml.find("<DeathHeight>"), xml.find("<ParTime>7.550000000e+01</ParTime>"));
    EXPECT_FLOAT_EQ(75.5f, Level::load(folder.path("par.level"))->getParTime());

    // A file from before par times: class version 0 and no "ParTime".
    std::string old = withLevelVersion(xml, "0");
    const std::size_t par = old.find("<ParTime>");
    // The erase runs from "<ParTime>" to the end of "</ParTime>", which is 10 characters long, so
    // no trace of the tag is left.
    old.erase(par, old.find("</ParTime>") + 10 - par);
    ASSERT_EQ(std::string::npos, old.find("ParTime"));
    writeText(folder.path("old.level"), old);
    std::unique_ptr<Level> loaded = Level::load(folder.path("old.level"));
    // A version 0 file leaves the par time at 0, and the rest of the level still loads.
    EXPECT_FLOAT_EQ(0, loaded->getParTime());
    EXPECT_EQ("caves.ogg", loaded->getMusicFilename());
    ASSERT_EQ(1u, loaded->getHighScores().size());
    // The death height was never set in this test, so -50 is the default that was written.
    EXPECT_FLOAT_EQ(-50, loaded->getDeathHeight());

    // A level from a later game is refused, naming the versions read.
    writeText(folder.path("new.level"), withLevelVersion(xml, "2"));
    try {
        Level::load(folder.path("new.level"));
        FAIL() << "a newer level version was read";
    } catch (const ArchiveFileError& e) {
        // The message gives the range of versions that can be read.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("versions 0 to 1"));
    }
}

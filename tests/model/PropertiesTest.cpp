// Editing levels, elements and controllers through their text properties.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "ModelTestSupport.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/ValidationException.h"

namespace {

// Shorthand used by the flip and rotation tests to read the element's current orientation from its
// representation.
Ogre::Quaternion orientationOf(const LevelElement& element) {
    return element.getRepresentation()->getOrientation();
}

}  // namespace

// AffectedByGravity accepts only the exact strings "0" and "1": "true" throws ValidationException
// and leaves gravity off. After "1" is accepted, the listing writes the flag back as "1".
TEST(ElementProperties, GravityTakesOnlyZeroOrOne) {
    LevelElement element;
    EXPECT_THROW(element.setProperty("AffectedByGravity", "true"), ValidationException);
    EXPECT_FALSE(element.getRepresentation()->isAffectedByGravity());
    element.setProperty("AffectedByGravity", "1");
    EXPECT_TRUE(element.getRepresentation()->isAffectedByGravity());
    EXPECT_EQ("1", element.getProperties()["AffectedByGravity"]);
}

// A value must parse in full, so "12abc" is refused even though it starts with a valid number. The
// exception carries the property name and the raw value, and its message is compared character for
// character, so any change to that wording breaks this test. The position set beforehand stays at
// (1,2,3), so a failed parse applies nothing.
TEST(ElementProperties, NumberWithTrailingLettersGivesTheExactMessage) {
    LevelElement element;
    element.getRepresentation()->setPosition(Ogre::Vector3(1, 2, 3));
    try {
        element.setProperty("Position_X", "12abc");
        FAIL() << "no ValidationException";
    } catch (const ValidationException& e) {
        EXPECT_STREQ(
            "An unknown validation error occured when parsing controller property 'Position_X' "
            "with value '12abc'.",
            e.what());
        EXPECT_EQ("Position_X", e.getPropertyName());
        EXPECT_EQ("12abc", e.getValue());
    }
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), element.getRepresentation()->getPosition());
}

// Non-finite values are refused even though they parse as floats. Position_Y keeps its default 0
// and Mass keeps its default 5.
TEST(ElementProperties, NotANumberAndInfinityAreRefused) {
    LevelElement element;
    EXPECT_THROW(element.setProperty("Position_Y", "nan"), ValidationException);
    EXPECT_THROW(element.setProperty("Mass", "inf"), ValidationException);
    EXPECT_FLOAT_EQ(0, element.getRepresentation()->getPosition().y);
    EXPECT_FLOAT_EQ(5, element.getRepresentation()->getMass());
}

// FlippedInY ignores its value: every set applies a half turn about Y on top of the current
// orientation. The first set uses "whatever" and the second uses "", and together they return to
// the start.
TEST(ElementProperties, FlippingInYTwiceLeavesTheElementAsItWas) {
    LevelElement element;
    const Ogre::Quaternion start(Ogre::Degree(20), Ogre::Vector3::UNIT_Z);
    element.getRepresentation()->setOrientation(start);
    element.setProperty("FlippedInY", "whatever");
    // One flip must move the orientation by more than the 0.01 tolerance.
    EXPECT_FALSE(modeltest::sameRotation(orientationOf(element), start, 0.01f));
    // A half turn about Y sends X to -X.
    EXPECT_TRUE((start.Inverse() * orientationOf(element) * Ogre::Vector3::UNIT_X)
                    .positionEquals(Ogre::Vector3::NEGATIVE_UNIT_X, 1e-4f));
    // An empty value still flips, so this second set undoes the first, to within 1e-5.
    element.setProperty("FlippedInY", "");
    EXPECT_TRUE(modeltest::sameRotation(orientationOf(element), start, 1e-5f));
}

// RotationAroundZ sets an absolute rotation of that many degrees about Z. The earlier 40 degrees
// about X is discarded, not composed with the new turn.
TEST(ElementProperties, RotationAroundZReplacesTheWholeOrientation) {
    LevelElement element;
    element.getRepresentation()->setOrientation(
        Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_X));
    element.setProperty("RotationAroundZ", "90");
    EXPECT_TRUE(modeltest::sameRotation(orientationOf(element),
                                        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z)));
}

// RotationAroundZ and FlippedInY act as commands whose effect lands in the orientation. The
// listing always reports both as "0", here after 45 and 1 were set.
TEST(ElementProperties, ListingShowsRotationAndFlipAsZero) {
    LevelElement element;
    element.setProperty("RotationAroundZ", "45");
    element.setProperty("FlippedInY", "1");
    PropertyMap properties = element.getProperties();
    EXPECT_EQ("0", properties["RotationAroundZ"]);
    EXPECT_EQ("0", properties["FlippedInY"]);
}

// The listing holds exactly twenty keys, each base property once. Defaults show up in it as Mass
// "5" and an identity orientation whose W reads "1".
TEST(ElementProperties, ListingHasEveryBaseProperty) {
    LevelElement element;
    element.getRepresentation()->setName("Crate");
    const PropertyMap properties = element.getProperties();
    for (const char* name : {"Name",
                             "Position_X",
                             "Position_Y",
                             "Position_Z",
                             "Scale_X",
                             "Scale_Y",
                             "Scale_Z",
                             "Orientation_W",
                             "Orientation_X",
                             "Orientation_Y",
                             "Orientation_Z",
                             "TextureTiling_X",
                             "TextureTiling_Y",
                             "RotationAroundZ",
                             "FlippedInY",
                             "ModelName",
                             "MaterialName",
                             "AffectedByGravity",
                             "ConstantRotationSpeed",
                             "Mass"}) {
        EXPECT_EQ(1u, properties.count(name)) << name;
    }
    // The exact count makes any extra key in the listing fail the test.
    EXPECT_EQ(20u, properties.size());
    EXPECT_EQ("Crate", properties.at("Name"));
    EXPECT_EQ("5", properties.at("Mass"));
    EXPECT_EQ("1", properties.at("Orientation_W"));
}

// An element silently ignores a name it does not know and leaves its listing unchanged. Level and
// the controller throw ValidationException for unknown names instead.
TEST(ElementProperties, UnknownNameIsIgnoredByAnElement) {
    LevelElement element;
    const PropertyMap before = element.getProperties();
    EXPECT_NO_THROW(element.setProperty("NoSuchThing", "12"));
    EXPECT_EQ(before, element.getProperties());
}

// Each component property writes one component and keeps the others, so successive sets add up:
// position (1.5,-2,0), scale Z 3 over the default 1, tiling Y 4. Orientation components are stored
// raw. Setting W to 0 briefly leaves (0,0,0,0), and that value is not replaced with identity, or
// the final Quaternion(0,0,0,1) would not match exactly.
TEST(ElementProperties, ComponentsSetOneAfterAnotherAllChange) {
    LevelElement element;
    element.setProperty("Position_X", "1.5");
    element.setProperty("Position_Y", "-2");
    element.setProperty("Scale_Z", "3");
    element.setProperty("TextureTiling_Y", "4");
    element.setProperty("Orientation_W", "0");
    element.setProperty("Orientation_Z", "1");
    const IRepresentation& r = *element.getRepresentation();
    EXPECT_EQ(Ogre::Vector3(1.5f, -2, 0), r.getPosition());
    EXPECT_EQ(Ogre::Vector3(1, 1, 3), r.getScale());
    EXPECT_EQ(Ogre::Vector2(1, 4), r.getTextureTiling());
    EXPECT_EQ(Ogre::Quaternion(0, 0, 0, 1), r.getOrientation());
}

// Each set fires its matching signal once. There is one position and one scale change, and two
// orientation changes, because RotationAroundZ and Orientation_X both alter orientation. The name
// signal receives the old name while the element already reports the new one, which yields
// "Old>New".
TEST(ElementProperties, ChangesAnnounceThemselves) {
    LevelElement element;
    element.getRepresentation()->setName("Old");
    int positions = 0, scales = 0, orientations = 0;
    std::string oldName;
    element.connectPositionChanged([&](const LevelElement&) { ++positions; });
    element.connectScaleChanged([&](const LevelElement&) { ++scales; });
    element.connectOrientationChanged([&](const LevelElement&) { ++orientations; });
    element.connectNameChanged(
        [&](const std::string& old, LevelElement& e) { oldName = old + ">" + e.getName(); });
    element.setProperty("Position_Z", "1");
    element.setProperty("Scale_X", "2");
    element.setProperty("RotationAroundZ", "10");
    element.setProperty("Orientation_X", "0.5");
    element.setProperty("Name", "New");
    EXPECT_EQ(1, positions);
    EXPECT_EQ(1, scales);
    EXPECT_EQ(2, orientations);
    EXPECT_EQ("Old>New", oldName);
    EXPECT_EQ("New", element.getName());
}

// ConstantRotationSpeed is read back from the element itself, while Mass, ModelName and
// MaterialName are read from the representation. All of them also appear in getProperties.
TEST(ElementProperties, OwnFieldsAndRepresentationFields) {
    LevelElement element;
    element.setProperty("ConstantRotationSpeed", "90");
    element.setProperty("Mass", "2.5");
    element.setProperty("ModelName", "lamp.mesh");
    element.setProperty("MaterialName", "Lamp");
    EXPECT_FLOAT_EQ(90, element.getConstantRotationSpeed());
    EXPECT_FLOAT_EQ(2.5f, element.getRepresentation()->getMass());
    EXPECT_EQ("lamp.mesh", element.getRepresentation()->getModelName());
    EXPECT_EQ("Lamp", element.getProperties()["MaterialName"]);
    EXPECT_EQ("Element Properties", element.getPropertiesTitle());
}

// An Exit handles its own two property names and still accepts the base element names such as
// Position_X. Its listing contains both sets.
TEST(ExitProperties, OwnNamesThenTheElementsOnes) {
    Exit exit("Next.level");
    exit.setProperty("NextLevelFilename", "Other.level");
    exit.setProperty("PlayerReachedSound", "ding.wav");
    exit.setProperty("Position_X", "3");
    PropertyMap properties = exit.getProperties();
    EXPECT_EQ("Other.level", properties["NextLevelFilename"]);
    EXPECT_EQ("ding.wav", properties["PlayerReachedSound"]);
    EXPECT_EQ("3", properties["Position_X"]);
    EXPECT_EQ("Other.level", exit.getNextLevelFilename());
}

// The level's name follows its filename with the ".level" ending shown as ".le": the default gives
// "untitled.le" and "Caves.level" gives "Caves.le". Numbers are listed back in short form, "-75.5"
// and "95".
TEST(LevelProperties, NamesTitleAndValues) {
    Level level;
    EXPECT_EQ("untitled.le", level.getName());
    EXPECT_EQ("Level Properties", level.getPropertiesTitle());
    level.setProperty("Filename", "Caves.level");
    level.setProperty("MusicFilename", "caves.ogg");
    level.setProperty("DeathHeight", "-75.5");
    level.setProperty("ParTime", "95");
    EXPECT_EQ("Caves.le", level.getName());
    PropertyMap properties = level.getProperties();
    // A level lists exactly these four properties.
    EXPECT_EQ(4u, properties.size());
    EXPECT_EQ("95", properties["ParTime"]);
    EXPECT_EQ("Caves.level", properties["Filename"]);
    EXPECT_EQ("caves.ogg", properties["MusicFilename"]);
    EXPECT_EQ("-75.5", properties["DeathHeight"]);
}

// Level errors come in two kinds: an unknown name throws ValidationException, and a non-numeric
// value lets boost::bad_lexical_cast through unwrapped. Neither changes the death height from its
// default -50.
TEST(LevelProperties, UnknownNameAndBadNumberAreErrors) {
    Level level;
    EXPECT_THROW(level.setProperty("Gravity", "1"), ValidationException);
    EXPECT_THROW(level.setProperty("DeathHeight", "low"), boost::bad_lexical_cast);
    EXPECT_FLOAT_EQ(-50, level.getDeathHeight());
    // A par time is a length of time: none (0) or more.
    level.setProperty("ParTime", "60");
    // A negative par time throws ValidationException and, like the non-numeric case after it,
    // leaves the earlier 60 in place.
    EXPECT_THROW(level.setProperty("ParTime", "-1"), ValidationException);
    EXPECT_THROW(level.setProperty("ParTime", "soon"), boost::bad_lexical_cast);
    EXPECT_FLOAT_EQ(60, level.getParTime());
    // A fresh level lists ParTime as "0".
    EXPECT_EQ("0", Level().getProperties().at("ParTime"));
}

// The controller drops negative times and counts silently instead of throwing. RotationTime and
// MovementTime stay at their default 5, and the maximum counts stay at 0. Intervals are signed, so
// a RotationInterval of -45 is kept.
TEST(ControllerProperties, NegativeTimesAndCountsAreIgnored) {
    LevelElement element;
    LevelElementController& controller = *element.getController();
    EXPECT_NO_THROW(controller.setProperty("RotationTime", "-1"));
    EXPECT_FLOAT_EQ(5, controller.getRotationTime());
    controller.setProperty("MovementTime", "-3");
    controller.setProperty("MaxRotations", "-2");
    controller.setProperty("MaxMovements", "-1");
    EXPECT_FLOAT_EQ(5, controller.getMovementTime());
    EXPECT_EQ(0, controller.getMaxRotations());
    EXPECT_EQ(0, controller.getMaxMovements());
    controller.setProperty("RotationInterval", "-45");
    EXPECT_FLOAT_EQ(-45, controller.getRotationInterval());
}

// The controller throws ValidationException for an unknown name and passes bad_lexical_cast
// through for a bad number. Count properties parse as integers, so "2.5" fails and MaxRotations
// stays 0.
TEST(ControllerProperties, UnknownNameAndBadNumberAreErrors) {
    LevelElement element;
    LevelElementController& controller = *element.getController();
    EXPECT_THROW(controller.setProperty("Speed", "1"), ValidationException);
    EXPECT_THROW(controller.setProperty("MaxRotations", "2.5"), boost::bad_lexical_cast);
    EXPECT_THROW(controller.setProperty("MovementInterval_X", "x"), boost::bad_lexical_cast);
    EXPECT_EQ(0, controller.getMaxRotations());
}

// The controller lists eight properties, with a default RotationInterval of "30". Its name is the
// element's name with "Controller" appended, so "Door" gives "DoorController".
TEST(ControllerProperties, ListingNameAndTitle) {
    LevelElement element;
    element.getRepresentation()->setName("Door");
    LevelElementController& controller = *element.getController();
    controller.setProperty("MovementInterval_Z", "2");
    PropertyMap properties = controller.getProperties();
    EXPECT_EQ(8u, properties.size());
    EXPECT_EQ("2", properties["MovementInterval_Z"]);
    EXPECT_EQ("30", properties["RotationInterval"]);
    EXPECT_EQ("DoorController", controller.getName());
    EXPECT_EQ("Controller Properties", controller.getPropertiesTitle());
}

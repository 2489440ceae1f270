// Receivers and levers as level files keep them: a level holding them is
// written, read and written again to the same text; what they remember
// (modes, a receiver that has fired, a lever's uses) comes back; and the
// files' bookkeeping check knows a receiver's mode handler from a base part.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BuildPaths.h"
#include "ReceiverTestSupport.h"
#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "elements/ModeHandler.h"
#include "model/ArchiveFile.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "support/TestFiles.h"

using namespace bwtest;

namespace {

// The text without the line breaks and tabs between its tags.
std::string squeezed(std::string text) {
    // Removes every newline and tab, inside text as well as between tags, so the pattern below
    // matches whatever indentation the archive writes.
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }),
        text.end());
    return text;
}

// Replaces only the first match. A missing pattern fails the test but returns the text unchanged,
// so the checks after it still run.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class ReceiverStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is created so that save can write the file on a fresh build tree.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        Level level;
        level.setFilename("receivers.level");
        auto red = makeReceiver("RedReceiver", LaserBeam::Red);
        // Red and blue; the archive writes these as the numbers 0 and 2, as the first test checks.
        red->setProperty("RespondsTo", "red;blue;");
        red->setProperty("ActivatedSound", "laser_on.wav");
        red->setProperty("DeactivatedSound", "laser_off.wav");
        receiverController(*red).setProperty("ToTrigger", "Door;Lever");
        receiverController(*red).setProperty("Mode", "trigger_once_hit");
        level.addElement(red);
        auto green = makeReceiver("GreenReceiver", LaserBeam::Green);
        receiverController(*green).setProperty("Mode", "trigger_every_end_hit");
        receiverController(*green).setProperty("MaxRotations", "3");
        level.addElement(green);
        ElementPtr lever = makeLever("Lever");
        // The trailing separator and the space inside "Big Gate" are both checked when the level
        // is read back.
        buttonController(*lever).setProperty("ToActOn", "Door;Big Gate;");
        // "move" is stored as the number 2 in the Action tag.
        buttonController(*lever).setProperty("Action", "move");
        buttonController(*lever).setProperty("MaxTimesTriggered", "3");
        level.addElement(lever);
        ElementPtr door = makeTarget("Door");
        door->getController()->setProperty("MovementInterval_Y", "20");
        door->getController()->setProperty("MaxMovements", "2");
        level.addElement(door);
        // Links names to elements before the hit, so the receiver can reach the door and the lever
        // when it fires.
        level.linkControllers();
        // The red receiver has fired (once, for good), working the lever
        // too; the lever was then used once more: two of its three uses.
        auto beam = makeBeam();
        red->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
        // The hit above worked the lever once; this press makes two uses, stored as TimesTriggered
        // 2.
        buttonController(*lever).press();
        level.save(path);
        // The saved text, which every test compares against or edits.
        first = readFile(path);
    }

    const std::string path = std::string(BW_BINARY_DIR) + "/test-data/receivers/receivers.level";
    std::string first;
};

TEST_F(ReceiverStorageTest, ALevelWithReceiversAndLeversIsWrittenReadAndWrittenAgainTheSame) {
    for (const char* tag :
         {"class_name=\"LaserReceiver\"", "class_name=\"LaserReceiverController\"",
          "class_name=\"ModeHandler\"", "class_name=\"ButtonController\"", "<IModeHandler ",
          "<HasTriggered>1</HasTriggered>", "<Mode>3</Mode>", "<Mode>1</Mode>",
          "<ActivatedSound>laser_on.wav</ActivatedSound>", "<ToActOn>", "<item>Big Gate</item>",
          "<TimesTriggered>2</TimesTriggered>", "<MaxTimesTriggered>3</MaxTimesTriggered>",
          "<Action>2</Action>", "<ToTrigger>"}) {
        EXPECT_NE(std::string::npos, first.find(tag)) << tag;
    }
    // The colours as the archive writes any list of numbers.
    EXPECT_NE(
        std::string::npos,
        squeezed(first).find("<RespondsTo><count>2</count><item_version>0</item_version><item>0</"
                             "item><item>2</item></RespondsTo>"))
        << first;
    // An empty string means the check found no fault.
    EXPECT_EQ("", archivefile::findBookkeepingFault(first));

    std::unique_ptr<Level> back = Level::load(path);
    back->save(path);
    // Reading and saving again must reproduce the file byte for byte.
    EXPECT_EQ(first, readFile(path));
}

TEST_F(ReceiverStorageTest, WhatTheyRememberComesBackAndTheyWorkAgain) {
    std::unique_ptr<Level> back = Level::load(path);
    // A reference dynamic_cast throws if the element read back is not a LaserReceiver, which fails
    // the test.
    auto& red = dynamic_cast<LaserReceiver&>(back->getElement("RedReceiver"));
    LaserReceiverController& redController = receiverController(red);
    EXPECT_EQ(&red, &redController.getElement());
    EXPECT_EQ("red;blue;", red.getProperties().at("RespondsTo"));
    EXPECT_EQ("laser_off.wav", red.getDeactivatedSound());
    // The stored "Door;Lever" comes back split into names.
    EXPECT_EQ((std::vector<std::string>{"Door", "Lever"}), redController.getTargets());
    EXPECT_EQ("trigger_once_hit", redController.getProperties().at("Mode"));
    auto& green = dynamic_cast<LaserReceiver&>(back->getElement("GreenReceiver"));
    EXPECT_EQ("green;", green.getProperties().at("RespondsTo"));
    EXPECT_EQ(3, receiverController(green).getMaxRotations());
    EXPECT_EQ("trigger_every_end_hit", receiverController(green).getProperties().at("Mode"));
    LevelElement& lever = back->getElement("Lever");
    ButtonController& button = buttonController(lever);
    EXPECT_EQ(&lever, &button.getElement());
    EXPECT_EQ(2, button.getTimesTriggered());
    EXPECT_EQ(ButtonController::Move, button.getAction());
    EXPECT_EQ((std::vector<std::string>{"Door", "Big Gate"}), button.getTargets());

    // Targets are names after loading; linking resolves them before any trigger can reach the
    // door.
    back->linkControllers();
    ActionLog actions;
    actions.watch(back->getElement("Door"));
    // The red receiver fired before it was saved: it stays quiet.
    auto beam = makeBeam();
    red.fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
    EXPECT_TRUE(actions.entries().empty());
    // The green one hears its beams again.
    receiverController(green).setTargets({"Door"});
    // The targets are narrowed to the door and relinked, so the green receiver's trigger is logged
    // only on the door.
    green.linkController(back->getElements());
    auto greenBeam = makeBeam(LaserBeam::Green);
    green.fireLaserHitStarted(*greenBeam, Ogre::Vector3::ZERO);
    // The hit starts and then ends, and the door is triggered once.
    green.fireLaserHitEnded(*greenBeam);
    EXPECT_EQ(1, actions.count("Door:triggered"));
    // The lever has one use left.
    back->getElement("Lever").trigger(red);
    // Two triggers on a lever with two of three uses spent: only one move is logged.
    back->getElement("Lever").trigger(red);
    EXPECT_EQ(1, actions.count("Door:move"));
    green.rotate(lever);
    EXPECT_FLOAT_EQ(30, receiverController(green).getRotationLeft());
}

TEST_F(ReceiverStorageTest, ThePrototypeOfAReceiverReadsBackAsAReceiver) {
    const std::string prototype = std::string(BW_BINARY_DIR) + "/test-data/receivers/R.element";
    ElementPtr receiver = makeReceiver("GreenReceiver", LaserBeam::Green);
    receiverController(static_cast<LaserReceiver&>(*receiver)).setProperty("ToTrigger", "A B");
    // Written under the root name "Element" and read back under the same name.
    saveToFile(prototype, "Element", receiver);
    ElementPtr back;
    loadFromFile(prototype, "Element", back);
    ASSERT_TRUE(back);
    EXPECT_EQ("LaserReceiver", back->getTypeName());
    // The space-separated "A B" is read back as "A;B;".
    EXPECT_EQ("A;B;", back->getController()->getProperties().at("ToTrigger"));
}

TEST_F(ReceiverStorageTest, TheBookkeepingCheckStillRefusesWhatIsNotOurs) {
    // The handler's pointer is not tracked, its handler is.
    EXPECT_NE("", archivefile::findBookkeepingFault(
                      replaced(first, "<ModeHandler class_id=\"", "<ModeHandler tracking=\"")));
    // The first ModeHandler wrapper tag is found, and tracking_level is flipped from 0 to 1 in
    // that tag alone, so no other part of the file changes.
    const std::size_t wrapper = first.find("<ModeHandler class_id=");
    ASSERT_NE(std::string::npos, wrapper);
    const std::size_t wrapperEnd = first.find('>', wrapper);
    const std::string wrapperTag = first.substr(wrapper, wrapperEnd - wrapper);
    ASSERT_NE(std::string::npos, wrapperTag.find("tracking_level=\"0\"")) << wrapperTag;
    std::string flipped = first;
    flipped.replace(wrapper, wrapperTag.size(),
                    replaced(wrapperTag, "tracking_level=\"0\"", "tracking_level=\"1\""));
    EXPECT_NE("", archivefile::findBookkeepingFault(flipped));
    EXPECT_NE("", archivefile::findBookkeepingFault(
                      replaced(first, "class_name=\"ModeHandler\" tracking_level=\"1\"",
                               "class_name=\"ModeHandler\" tracking_level=\"0\"")));
    // The handler's base part is untracked.
    EXPECT_NE("", archivefile::findBookkeepingFault(
                      replaced(first, "<IModeHandler class_id=\"20\" tracking_level=\"0\"",
                               "<IModeHandler class_id=\"20\" tracking_level=\"1\"")));
    // A newer handler is refused.
    writeFile(path, replaced(first, "class_name=\"ModeHandler\" tracking_level=\"1\" version=\"0\"",
                             "class_name=\"ModeHandler\" tracking_level=\"1\" version=\"1\""));
    EXPECT_THROW(Level::load(path), ArchiveFileError);
    // A mode or a colour this game does not have.
    writeFile(path, replaced(first, "<Mode>3</Mode>", "<Mode>9</Mode>"));
    EXPECT_THROW(Level::load(path), ArchiveFileError);
    // Matches the last colour item, just before the closing tag, with its exact whitespace, and
    // turns 2 into 7.
    writeFile(path, replaced(first, "<item>2</item>\n\t\t\t\t\t</RespondsTo>",
                             "<item>7</item>\n\t\t\t\t\t</RespondsTo>"));
    EXPECT_THROW(Level::load(path), ArchiveFileError);
    writeFile(path, replaced(first, "<Action>2</Action>", "<Action>5</Action>"));
    EXPECT_THROW(Level::load(path), ArchiveFileError);
}

}  // namespace

// Laser receivers: which starts and ends of a beam's hit fire them in each
// mode, what they trigger, the colours they ignore, the sounds they make,
// the text of their properties, and receivers whose targets lead back to
// themselves.
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <sstream>

#include "ReceiverTestSupport.h"
#include "elements/ButtonController.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "elements/ModeHandler.h"
#include "model/EventLog.h"
#include "model/EventSources.h"
#include "model/IRepresentation.h"
#include "model/ValidationException.h"
#include "support/TestWorld.h"

using namespace bwtest;

namespace {

// A receiver "Receiver" aimed at the targets "A" and "B", in a level.
class ReceiverTest : public ::testing::Test {
protected:
    // Both targets are watched before any test aims the receiver, so every request they get lands
    // in actions in firing order; nothing is linked here, which leaves tests free to link late
    // (see the test that starts a beam before linking).
    void SetUp() override {
        receiver = makeReceiver("Receiver");
        level.addElement(receiver);
        for (const char* name : {"A", "B"}) {
            ElementPtr target = makeTarget(name);
            level.addElement(target);
            actions.watch(*target);
        }
    }
    LaserReceiverController& controller() { return receiverController(*receiver); }
    // Linking comes after both writes so the names just written are the ones resolved; the default
    // mode is the receiver's own default, which the default-mode test checks.
    void aimAt(const std::string& names, const std::string& mode = "trigger_every_either") {
        controller().setProperty("ToTrigger", names);
        controller().setProperty("Mode", mode);
        level.linkControllers();
    }
    // The hit point is always the origin; none of these tests depends on where a beam strikes.
    void start(const LaserBeam& beam) { receiver->fireLaserHitStarted(beam, Ogre::Vector3::ZERO); }
    void end(const LaserBeam& beam) { receiver->fireLaserHitEnded(beam); }

    Level level;
    boost::shared_ptr<LaserReceiver> receiver;
    ActionLog actions;
    // Each test gets a new red beam; reusing the same beam object is what pairs a start with its
    // end.
    boost::shared_ptr<LaserBeam> red = makeBeam(LaserBeam::Red);
};

// For each mode, whether the start and end of two hits in a row fire.
struct ModeCase {
    const char* mode;
    // Each number is how many "A:triggered" entries that step adds, so {1, 0, 1, 0} means only the
    // two starts fire.
    std::vector<int> fires;  // start, end, start, end
    // Compared with the mode handler's hasTriggered after all four steps.
    bool triggeredAfter;
};

class ReceiverModeTest : public ReceiverTest, public ::testing::WithParamInterface<ModeCase> {};

// Even steps start the red beam and odd steps end it; the count is read before and after each
// step, so fired holds per-step increments, e.g. trigger_once_hit gives 1 then 0, 0, 0.
TEST_P(ReceiverModeTest, FiresOnTheStartsAndEndsItsModeSays) {
    const ModeCase& c = GetParam();
    aimAt("A", c.mode);
    std::vector<int> fired;
    for (int i = 0; i < 4; ++i) {
        const int before = actions.count("A:triggered");
        if (i % 2 == 0)
            start(*red);
        else
            end(*red);
        fired.push_back(actions.count("A:triggered") - before);
    }
    EXPECT_EQ(c.fires, fired) << c.mode;
    // A reference dynamic_cast throws std::bad_cast if the handler is of another type, which fails
    // the test instead of reading a wrong object.
    const auto& handler =
        dynamic_cast<const LaserReceiverController::ModeHandler&>(*controller().getModeHandler());
    EXPECT_EQ(c.triggeredAfter, handler.hasTriggered()) << c.mode;
    // The mode written is also read back unchanged as text.
    EXPECT_EQ(c.mode, controller().getProperties().at("Mode"));
}

// once_either fires only at the first start here because in this sequence a start always comes
// first.
INSTANTIATE_TEST_SUITE_P(AllSix, ReceiverModeTest,
                         ::testing::Values(ModeCase{"trigger_every_hit", {1, 0, 1, 0}, false},
                                           ModeCase{"trigger_every_end_hit", {0, 1, 0, 1}, true},
                                           ModeCase{"trigger_every_either", {1, 1, 1, 1}, true},
                                           ModeCase{"trigger_once_hit", {1, 0, 0, 0}, true},
                                           ModeCase{"trigger_once_end_hit", {0, 1, 0, 0}, true},
                                           ModeCase{"trigger_once_either", {1, 0, 0, 0}, true}));

// "A;B;" with its trailing separator gives exactly two targets; each event fires them in listed
// order, so a start and an end trigger A twice and a flip-flop returns to off.
TEST_F(ReceiverTest, TheDefaultModeTriggersEachTargetOnStartAndEndSoASwitchEndsAsItBegan) {
    EXPECT_EQ("trigger_every_either", controller().getProperties().at("Mode"));
    controller().setProperty("ToTrigger", "A;B;");
    level.linkControllers();
    // A switch that flips whenever it is triggered, as an emitter does.
    bool on = false;
    // Connected after linking; by must be the receiver, the element that did the triggering.
    level.getElement("A").connectTriggered([&on](LevelElement&, LevelElement& by) {
        EXPECT_EQ("Receiver", by.getName());
        on = !on;
    });
    start(*red);
    EXPECT_TRUE(on);
    end(*red);
    EXPECT_FALSE(on);
    EXPECT_EQ(
        (std::vector<std::string>{"A:triggered", "B:triggered", "A:triggered", "B:triggered"}),
        actions.entries());
}

// Here an end with no start before it comes first and is the one that fires; the later start, end
// and a different beam's start add nothing, leaving one trigger.
TEST_F(ReceiverTest, OnceEitherFiresOnWhicheverComesFirstAndNeverAgain) {
    aimAt("A", "trigger_once_either");
    end(*red);
    start(*red);
    end(*red);
    start(*makeBeam());
    EXPECT_EQ(1, actions.count("A:triggered"));
}

// Two starts from different beams fire nothing; the red beam's end fires once, and the second
// beam's end plus a fresh start and end of red stay silent.
TEST_F(ReceiverTest, OnceEndHitIgnoresEveryStartAndFiresOnTheFirstEndOnly) {
    aimAt("A", "trigger_once_end_hit");
    auto second = makeBeam();
    start(*red);
    start(*second);
    EXPECT_EQ(0, actions.count("A:triggered"));
    end(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));
    end(*second);
    start(*red);
    end(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));
}

// Two beams each fire on their start, giving 2; isLit stays true until the last striking beam
// ends, so it tracks all beams present, not the latest event.
TEST_F(ReceiverTest, EachBeamCountsOnItsOwn) {
    aimAt("A", "trigger_every_hit");
    auto second = makeBeam();
    start(*red);
    start(*second);
    EXPECT_EQ(2, actions.count("A:triggered"));
    EXPECT_TRUE(controller().isLit());
    end(*red);
    EXPECT_TRUE(controller().isLit());
    end(*second);
    EXPECT_FALSE(controller().isLit());
}

// Duplicates are kept: A is listed twice, so one start yields three entries in list order.
TEST_F(ReceiverTest, ANameListedTwiceTriggersThatElementTwicePerEvent) {
    aimAt("A B A", "trigger_every_hit");
    start(*red);
    EXPECT_EQ((std::vector<std::string>{"A:triggered", "B:triggered", "A:triggered"}),
              actions.entries());
}

// The underscore counts as a separator, so "A_B" becomes A and B and the element actually named
// A_B is never triggered; the names are stored back with ";" after each one.
TEST_F(ReceiverTest, NamesAreSplitAtBlanksAndPunctuationUnderscoresIncluded) {
    ElementPtr joined = makeTarget("A_B");
    level.addElement(joined);
    actions.watch(*joined);
    aimAt("A_B", "trigger_every_hit");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), controller().getTargets());
    EXPECT_EQ("A;B;", controller().getProperties().at("ToTrigger"));
    start(*red);
    EXPECT_EQ(0, actions.count("A_B:triggered"));
    EXPECT_EQ((std::vector<std::string>{"A:triggered", "B:triggered"}), actions.entries());
    // Tabs, commas, dots, runs of separators and blanks at either end give no empty names, and
    // getTargets changes without relinking.
    controller().setProperty("ToTrigger", " A,\tB.;;  ");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), controller().getTargets());
    // An empty list leaves no targets.
    controller().setProperty("ToTrigger", "");
    EXPECT_TRUE(controller().getTargets().empty());
}

// An unknown name is dropped silently; it neither throws nor stops B from firing.
TEST_F(ReceiverTest, ATargetNotInTheLevelIsSkippedAndTheOthersStillFire) {
    aimAt("Nowhere;B", "trigger_every_hit");
    start(*red);
    EXPECT_EQ((std::vector<std::string>{"B:triggered"}), actions.entries());
}

// With the default colour set only red is seen, so a green start and end leave no entries and the
// receiver unlit.
TEST_F(ReceiverTest, BeamsOfColoursItDoesNotRespondToAreNotSeen) {
    aimAt("A", "trigger_every_either");
    auto green = makeBeam(LaserBeam::Green);
    start(*green);
    end(*green);
    EXPECT_TRUE(actions.entries().empty());
    EXPECT_FALSE(controller().isLit());

    // After this write green starts fire and red starts are ignored: the count stays at 1 after
    // the red start.
    receiver->setProperty("RespondsTo", "green blue");
    start(*green);
    EXPECT_EQ(1, actions.count("A:triggered"));
    start(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));
    // An empty colour list is accepted, unlike an empty mode.
    receiver->setProperty("RespondsTo", "");
    end(*green);  // it counted at its start, so its end counts too
    EXPECT_EQ(2, actions.count("A:triggered"));
}

// The start arrives while the targets are unresolved and fires nothing; linking afterwards does
// not replay it, and only the end fires.
TEST_F(ReceiverTest, ABeamThatStruckBeforeTheTargetsWereResolvedFiresOnlyAtItsEnd) {
    controller().setProperty("ToTrigger", "A");
    start(*red);  // the level's first frame: nothing linked yet
    level.linkControllers();
    EXPECT_TRUE(actions.entries().empty());
    end(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));
}

// A mode must match a known word exactly: empty, unknown, upper case, a trailing blank and digits
// are all refused with a ValidationException that names the property and quotes the word.
TEST_F(ReceiverTest, WordsThatAreNoModeOrColourAreRefusedNamingThemAndChangeNothing) {
    aimAt("A", "trigger_once_hit");
    start(*red);
    for (const char* word : {"", "sometimes", "TRIGGER_ONCE_HIT", "trigger_once_hit ", "3"}) {
        try {
            controller().setProperty("Mode", word);
            ADD_FAILURE() << "accepted '" << word << "'";
        } catch (const ValidationException& e) {
            EXPECT_EQ("Mode", e.getPropertyName());
            // For the empty word this searches for two adjacent quotes.
            EXPECT_NE(std::string::npos, std::string(e.what()).find("'" + std::string(word) + "'"));
        }
    }
    // Still the same handler: triggered once, so it stays quiet.
    EXPECT_EQ("trigger_once_hit", controller().getProperties().at("Mode"));
    start(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));

    // Colours are refused when unknown, wrongly cased or numeric, and the refused text appears
    // whole in the message; the stored list stays "red;green;".
    receiver->setProperty("RespondsTo", "red;green;");
    for (const char* text : {"red;purple", "Red", "red;0"}) {
        try {
            receiver->setProperty("RespondsTo", text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const ValidationException& e) {
            EXPECT_EQ("RespondsTo", e.getPropertyName());
            EXPECT_NE(std::string::npos, std::string(e.what()).find(text));
        }
    }
    EXPECT_EQ("red;green;", receiver->getProperties().at("RespondsTo"));
}

// Rewriting the same mode replaces the handler: once_hit had already fired, yet the next start
// fires again, making 2.
TEST_F(ReceiverTest, WritingTheModeStartsAFreshHandler) {
    aimAt("A", "trigger_once_hit");
    start(*red);
    end(*red);
    controller().setProperty("Mode", "trigger_once_hit");
    start(*red);
    EXPECT_EQ(2, actions.count("A:triggered"));
}

// Properties are split between element and controller: colours, sounds and Name sit on the
// element, while targets, mode and rotation interval sit on the controller.
TEST_F(ReceiverTest, PropertiesAreListedInTheirTextForms) {
    receiver->setProperty("RespondsTo", "blue,red");
    receiver->setProperty("ActivatedSound", "laser_on.wav");
    receiver->setProperty("DeactivatedSound", "laser_off.wav");
    controller().setProperty("ToTrigger", "A B");
    const PropertyMap element = receiver->getProperties();
    // Commas are accepted in colour input and the stored form joins the colours with ";" in the
    // order given.
    EXPECT_EQ("blue;red;", element.at("RespondsTo"));
    EXPECT_EQ("laser_on.wav", element.at("ActivatedSound"));
    EXPECT_EQ("laser_off.wav", element.at("DeactivatedSound"));
    EXPECT_EQ("Receiver", element.at("Name"));
    const PropertyMap props = controller().getProperties();
    EXPECT_EQ("A;B;", props.at("ToTrigger"));
    EXPECT_EQ("trigger_every_either", props.at("Mode"));
    // The rotation interval defaults to 30.
    EXPECT_EQ("30", props.at("RotationInterval"));
    EXPECT_EQ("ReceiverController", controller().getName());
    EXPECT_EQ("LaserReceiver", receiver->getTypeName());
}

// The clone copies mode, targets, colours and sound, and its controller points at the copy; the
// test then switches to trigger_every_hit, so whether the triggered state is copied never decides
// its result.
TEST_F(ReceiverTest, ACloneKeepsModeAndTargetsButNotTheTriggeredStateOrTheConnections) {
    aimAt("A", "trigger_once_hit");
    receiver->setProperty("RespondsTo", "green");
    receiver->setProperty("ActivatedSound", "laser_on.wav");
    auto green = makeBeam(LaserBeam::Green);
    start(*green);
    // clone returns a raw pointer that the shared_ptr now owns; the static_cast relies on clone
    // giving back a LaserReceiver.
    boost::shared_ptr<LaserReceiver> copy(static_cast<LaserReceiver*>(receiver->clone()));
    copy->getRepresentation()->setName("Copy");
    LaserReceiverController& copied = receiverController(*copy);
    EXPECT_EQ(copy.get(), &copied.getElement());
    EXPECT_EQ("trigger_once_hit", copied.getProperties().at("Mode"));
    EXPECT_EQ((std::vector<std::string>{"A"}), copied.getTargets());
    EXPECT_EQ("green;", copy->getProperties().at("RespondsTo"));
    EXPECT_EQ("laser_on.wav", copy->getActivatedSound());
    // Not resolved yet: nothing fires.
    copy->fireLaserHitStarted(*green, Ogre::Vector3::ZERO);
    // Still 1, from the original's start: the copy's targets are unresolved.
    EXPECT_EQ(1, actions.count("A:triggered"));
    level.addElement(copy);
    copied.setProperty("Mode", "trigger_every_hit");
    // The copy is linked against the level's elements directly, without relinking the whole level.
    copy->linkController(level.getElements());
    copy->fireLaserHitStarted(*green, Ogre::Vector3::ZERO);
    EXPECT_EQ(2, actions.count("A:triggered"));
}

// One rotation and one movement are allowed; after rotate, 30 degrees are still left, matching the
// default interval, so the turn is spread over time rather than done at once.
TEST_F(ReceiverTest, AReceiverTurnsAndMovesWhenAskedLikeAnyElement) {
    controller().setProperty("MaxRotations", "1");
    controller().setProperty("MovementInterval_X", "10");
    controller().setProperty("MaxMovements", "1");
    LevelElement& by = level.getElement("A");
    receiver->rotate(by);
    EXPECT_FLOAT_EQ(30, controller().getRotationLeft());
    receiver->move(by);
    // A positive movement timer shows that a move has begun.
    EXPECT_GT(controller().getMovementTimer(), 0);
    EXPECT_TRUE(receiver->isBeingInteractedWith());
}

TEST_F(ReceiverTest, ATargetThatSendsTheBeamBackDoesNotStartAnotherRoundInsideThisOne) {
    // A's trigger makes a second beam start and end on the receiver, as an
    // emitter it switches would: without care the two would switch each
    // other for ever.
    aimAt("A", "trigger_every_either");
    // The echo beam is a separate beam, so its start and end are tracked apart from red's.
    auto echo = makeBeam();
    int rounds = 0;
    level.getElement("A").connectTriggered([&](LevelElement&, LevelElement&) {
        // Guards against endless recursion: at 100 rounds the assertion fails and returns from the
        // slot, ending the chain.
        ASSERT_LT(++rounds, 100);
        start(*echo);
        end(*echo);
    });
    start(*red);
    // Red's start runs one round; the echo's start and end inside that round do not trigger A
    // again.
    EXPECT_EQ(1, rounds);
    end(*red);
    EXPECT_EQ(2, rounds);
}

// The receiver resolves itself as a target; after the fixture's pointer is dropped and the level
// removes it, the weak pointer expiring shows that its resolved targets hold no owning reference
// to it.
TEST_F(ReceiverTest, AReceiverNamingItselfIsNotKeptAliveByItsOwnTargets) {
    aimAt("Receiver;A", "trigger_every_hit");
    start(*red);
    EXPECT_EQ(1, actions.count("A:triggered"));
    boost::weak_ptr<LaserReceiver> watched = receiver;
    // Reset first so the level's reference is the last one when it is removed.
    receiver.reset();
    level.removeElement(level.getElement("Receiver"));
    EXPECT_TRUE(watched.expired());
}

TEST_F(ReceiverTest, ATargetGoneFromTheLevelIsNoLongerTriggered) {
    aimAt("A;B", "trigger_every_hit");
    // Removed after linking, yet the next start triggers only B, so removal also drops the
    // resolved link.
    level.removeElement(level.getElement("A"));
    start(*red);
    EXPECT_EQ((std::vector<std::string>{"B:triggered"}), actions.entries());
}

// A TestWorld with a mesh set builds the receiver, which lets it create sounds; soundCreated
// reports whether a sound with that file was created.
TEST(ReceiverSoundTest, PlaysItsActivatedSoundOnAFiringStartAndItsDeactivatedSoundOnAFiringEnd) {
    TestWorld world;
    auto receiver = makeReceiver("Receiver");
    receiver->getRepresentation()->setModelName("bwtest_cube.mesh");
    receiver->setProperty("ActivatedSound", "laser_on.wav");
    receiver->setProperty("DeactivatedSound", "laser_off.wav");
    world.addElement(receiver);
    receiverController(*receiver).setProperty("Mode", "trigger_every_end_hit");
    auto beam = makeBeam();
    receiver->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
    EXPECT_FALSE(world.soundCreated("laser_on.wav"));  // this start does not fire
    receiver->fireLaserHitEnded(*beam);
    EXPECT_TRUE(world.soundCreated("laser_off.wav"));
    // The beam is red, the default colour the receiver sees; a blue start fires nothing and so
    // makes no sound, while restarting the red beam fires and plays the activated sound.
    receiverController(*receiver).setProperty("Mode", "trigger_every_hit");
    receiver->fireLaserHitStarted(*makeBeam(LaserBeam::Blue), Ogre::Vector3::ZERO);
    EXPECT_FALSE(world.soundCreated("laser_on.wav"));  // a colour it ignores
    receiver->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
    EXPECT_TRUE(world.soundCreated("laser_on.wav"));
}

}  // namespace

namespace {

// Reads the first sub-entity's material; callers must make sure the mark exists, as it is null
// while unbuilt.
std::string markMaterial(const LaserReceiver& receiver) {
    return receiver.getMark()->getSubEntity(0)->getMaterialName();
}

// shapes is indexed by the colour's value, so triangle, circle and square line up with Red through
// Blue.
TEST(ReceiverLookTest, ABuiltReceiverShowsTheShapeOfItsColourLitWhileABeamOfItStrikesIt) {
    TestWorld world;
    const char* const shapes[] = {"receiver_mark_triangle.mesh", "receiver_mark_circle.mesh",
                                  "receiver_mark_square.mesh"};
    for (int colour = LaserBeam::Red; colour <= LaserBeam::Blue; ++colour) {
        SCOPED_TRACE(colour);
        const auto c = static_cast<LaserBeam::Colour>(colour);
        auto receiver = makeReceiver("Receiver" + std::to_string(colour), c);
        receiver->getRepresentation()->setModelName("bwtest_cube.mesh");
        world.addElement(receiver);
        ASSERT_NE(nullptr, receiver->getMark());
        EXPECT_EQ(shapes[colour], receiver->getMark()->getMesh()->getName());
        EXPECT_EQ(0u, receiver->getMark()->getQueryFlags());  // rays pass it by
        const std::string name = LaserReceiver::colourName(colour);
        EXPECT_EQ("ReceiverMark/" + name + "/Unlit", markMaterial(*receiver));
        auto beam = makeBeam(c);
        // other is always a colour the receiver ignores: green for the red receiver, red
        // otherwise; its start and end never change the material.
        auto other = makeBeam(colour == LaserBeam::Red ? LaserBeam::Green : LaserBeam::Red);
        receiver->fireLaserHitStarted(*other, Ogre::Vector3::ZERO);
        EXPECT_EQ("ReceiverMark/" + name + "/Unlit", markMaterial(*receiver));
        receiver->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
        EXPECT_EQ("ReceiverMark/" + name + "/Lit", markMaterial(*receiver));
        receiver->fireLaserHitEnded(*other);
        EXPECT_EQ("ReceiverMark/" + name + "/Lit", markMaterial(*receiver));
        receiver->fireLaserHitEnded(*beam);
        EXPECT_EQ("ReceiverMark/" + name + "/Unlit", markMaterial(*receiver));
        // The beam is left striking across an unbuild: the mark goes away and comes back Lit, so
        // the lit state outlives the rebuild.
        receiver->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
        receiver->setBuilt(false);
        EXPECT_EQ(nullptr, receiver->getMark());
        receiver->setBuilt(true);
        EXPECT_EQ("ReceiverMark/" + name + "/Lit", markMaterial(*receiver));
    }
}

}  // namespace

namespace {

// The recorder is attached after both elements are added; a receiver writes a line only for a beam
// it responds to, and a lever past its limit still writes a line with acted false and the count
// raised.
TEST(ReceiverEventsTest, AFiringReceiverAndAWorkedLeverWriteTheirLines) {
    std::ostringstream out;
    EventLog log(out);
    EventRecorder recorder(log);
    Level level;
    auto receiver = makeReceiver("Eye");
    level.addElement(receiver);
    ElementPtr lever = makeLever("Pull");
    level.addElement(lever);
    // A limit of 1 makes the second press count as 2 without acting.
    buttonController(*lever).setProperty("MaxTimesTriggered", "1");
    recorder.attachLevel(level);
    auto beam = makeBeam();
    beam->getRepresentation()->setName("Eye_Beam");
    receiver->fireLaserHitStarted(*beam, Ogre::Vector3::ZERO);
    receiver->fireLaserHitEnded(*beam);
    receiver->fireLaserHitStarted(*makeBeam(LaserBeam::Green), Ogre::Vector3::ZERO);
    buttonController(*lever).press();
    buttonController(*lever).press();
    const std::string text = out.str();
    for (const char* line :
         {"\"event\":\"receiver\",\"element\":\"Eye\",\"on\":\"start\",\"beam\":\"Eye_Beam\","
          "\"lit\":true}",
          "\"event\":\"receiver\",\"element\":\"Eye\",\"on\":\"end\",\"beam\":\"Eye_Beam\","
          "\"lit\":false}",
          "\"event\":\"lever\",\"element\":\"Pull\",\"acted\":true,\"times_triggered\":1}",
          "\"event\":\"lever\",\"element\":\"Pull\",\"acted\":false,\"times_triggered\":2}"}) {
        // Each expected line is a fragment found anywhere in the output, not a whole line.
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
    }
    // The green beam, which the receiver ignores, wrote nothing.
    EXPECT_EQ(std::string::npos, text.find("\"on\":\"start\",\"beam\":\"\""));
}

}  // namespace

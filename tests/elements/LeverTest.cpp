// Levers (elements with a ButtonController): what they act on and how, how
// many times, how the lever swings, the player's Use working one that stands
// behind the player's plane, and levers whose targets lead back to
// themselves.
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include "ReceiverTestSupport.h"
#include "elements/ButtonController.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IAnimation.h"
#include "model/IRepresentation.h"
#include "model/LevelElementController.h"
#include "model/ValidationException.h"
#include "support/TestWorld.h"

using namespace bwtest;

namespace {

// A lever "Lever" and the targets "A" and "B", in a level.
class LeverTest : public ::testing::Test {
protected:
    // Each test starts with an unlinked lever and two targets whose actions are logged. Tests link
    // only after setting what the lever acts on.
    void SetUp() override {
        lever = makeLever("Lever");
        level.addElement(lever);
        for (const char* name : {"A", "B"}) {
            ElementPtr target = makeTarget(name);
            level.addElement(target);
            actions.watch(*target);
        }
    }
    ButtonController& button() { return buttonController(*lever); }
    // Linking after the properties are set is what resolves the names into targets with the chosen
    // action. A later test shows later changes need another link.
    void aimAt(const std::string& names, const std::string& action) {
        button().setProperty("ToActOn", names);
        button().setProperty("Action", action);
        level.linkControllers();
    }

    Level level;
    ElementPtr lever;
    ActionLog actions;
};

TEST_F(LeverTest, ToActOnIsSplitAtSemicolonsOnlyAndListedWithOneAfterEachName) {
    // Empty pieces between semicolons are dropped. The property reads back with a semicolon after
    // every name, so "A;;B" becomes "A;B;".
    button().setProperty("ToActOn", "A;;B");
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), button().getTargets());
    EXPECT_EQ("A;B;", button().getProperties().at("ToActOn"));
    // Spaces and underscores inside a name are kept. Leading and trailing semicolons add no empty
    // target.
    button().setProperty("ToActOn", ";Big Door;gate_2;");
    EXPECT_EQ((std::vector<std::string>{"Big Door", "gate_2"}), button().getTargets());
    button().setProperty("ToActOn", "");
    EXPECT_TRUE(button().getTargets().empty());
}

TEST_F(LeverTest, EachActionReachesEveryTargetInOrderWithTheLeverAsBy) {
    for (const char* action : {"trigger", "rotate", "move"}) {
        SCOPED_TRACE(action);
        ElementPtr fresh = makeLever(std::string("Lever_") + action);
        level.addElement(fresh);
        // "B;A" is listed backwards on purpose, so the log must show B acting before A.
        buttonController(*fresh).setProperty("ToActOn", "B;A");
        buttonController(*fresh).setProperty("Action", action);
        // Only this lever's names are resolved, against the level's elements. The fixture lever
        // stays unlinked.
        fresh->linkController(level.getElements());
        std::string by;
        auto seen = level.getElement("A").connectTriggered(
            [&by](LevelElement&, LevelElement& who) { by = who.getName(); });
        actions.clear();
        buttonController(*fresh).press();
        // A trigger is logged as "triggered"; rotate and move are logged under their own word.
        const std::string what = action == std::string("trigger") ? "triggered" : action;
        EXPECT_EQ((std::vector<std::string>{"B:" + what, "A:" + what}), actions.entries());
        if (what == "triggered") {
            EXPECT_EQ(fresh->getName(), by);
        }
        // The handler writes to a local of this iteration, so it is disconnected before that local
        // goes.
        seen.disconnect();
    }
}

TEST_F(LeverTest, ATargetNotInTheLevelIsSkippedAndTheOthersStillAct) {
    aimAt("Nowhere;B", "trigger");
    // Nowhere is not in the level, so it is skipped and only B acts.
    button().press();
    EXPECT_EQ((std::vector<std::string>{"B:triggered"}), actions.entries());
}

TEST_F(LeverTest, WithMaximumOneTheFirstPressActsAndTheSecondDoesNothing) {
    aimAt("A", "trigger");
    button().setProperty("MaxTimesTriggered", "1");
    button().press();
    EXPECT_EQ(1, actions.count("A:triggered"));
    EXPECT_EQ(1, button().getTimesTriggered());
    button().press();
    // Triggering the lever directly also goes through the limit, so neither this nor the second
    // press reaches A.
    lever->trigger(level.getElement("B"));
    EXPECT_EQ(1, actions.count("A:triggered"));
}

TEST_F(LeverTest, WithMaximumZeroNoPressActs) {
    aimAt("A", "trigger");
    button().setProperty("MaxTimesTriggered", "0");
    button().press();
    EXPECT_TRUE(actions.entries().empty());
}

TEST_F(LeverTest, AnUnlimitedLeverWorksEveryTimeAndKeepsItsCountAtZero) {
    aimAt("A", "trigger");
    for (int i = 0; i < 5; ++i) button().press();
    EXPECT_EQ(5, actions.count("A:triggered"));
    // With the default limit the count is not kept at all: five presses leave it at 0.
    EXPECT_EQ(0, button().getTimesTriggered());
}

TEST_F(LeverTest, AMaximumBelowMinusOneIsUnlimited) {
    // Any value below −1 is stored as −1, the unlimited value, and is written back as "-1". A
    // non-number throws and keeps it.
    button().setProperty("MaxTimesTriggered", "-5");
    EXPECT_EQ(-1, button().getMaxTimesTriggered());
    EXPECT_EQ("-1", button().getProperties().at("MaxTimesTriggered"));
    EXPECT_THROW(button().setProperty("MaxTimesTriggered", "two"), std::exception);
    EXPECT_EQ(-1, button().getMaxTimesTriggered());
}

TEST_F(LeverTest, RotatingATargetThatMayNotTurnDoesNothingVisible) {
    aimAt("A", "rotate");
    button().press();
    const LevelElementController& target = *level.getElement("A").getController();
    // Target A may not rotate by default, so the press leaves it with nothing left to turn and not
    // in use.
    EXPECT_EQ(0, target.getRotationLeft());
    EXPECT_FALSE(level.getElement("A").isBeingInteractedWith());
    // Allowed to turn, it turns by its interval.
    level.getElement("A").getController()->setProperty("MaxRotations", "2");
    button().press();
    // After MaxRotations is set, the same press leaves the target's interval of 30 degrees to
    // turn.
    EXPECT_FLOAT_EQ(30, target.getRotationLeft());
}

TEST_F(LeverTest, TheActionInForceWhenTargetsAreResolvedStaysAndResolvingAgainAdds) {
    aimAt("A", "move");
    // The action was fixed when the targets were resolved, so changing it alone still moves A.
    button().setProperty("Action", "trigger");
    button().press();
    EXPECT_EQ((std::vector<std::string>{"A:move"}), actions.entries());
    // Linking again resolves A a second time with the trigger action, next to the move link, so
    // one press now does both.
    level.linkControllers();
    actions.clear();
    button().press();
    EXPECT_EQ((std::vector<std::string>{"A:move", "A:triggered"}), actions.entries());
}

TEST_F(LeverTest, AnActionWordThatIsNoneOfTheThreeIsRefusedNamingItAndKeepsTheAction) {
    button().setProperty("Action", "move");
    // Each word is refused: empty, unknown, wrong case ("Move") and a number. The exception names
    // the property and quotes the word.
    for (const char* word : {"", "spin", "Move", "2"}) {
        try {
            button().setProperty("Action", word);
            ADD_FAILURE() << "accepted '" << word << "'";
        } catch (const ValidationException& e) {
            EXPECT_EQ("Action", e.getPropertyName());
            EXPECT_NE(std::string::npos, std::string(e.what()).find("'" + std::string(word) + "'"));
        }
    }
    EXPECT_EQ("move", button().getProperties().at("Action"));
    // A newly made lever starts with the rotate action.
    EXPECT_EQ("rotate", buttonController(*makeLever("New")).getProperties().at("Action"));
}

TEST_F(LeverTest, ACloneKeepsEverySettingAndCountButActsOnlyOnceResolved) {
    aimAt("A", "trigger");
    button().setProperty("MaxTimesTriggered", "3");
    button().press();
    ElementPtr copy(lever->clone());
    copy->getRepresentation()->setName("Copy");
    ButtonController& copied = buttonController(*copy);
    // The copied controller belongs to the copy, not to the original lever.
    EXPECT_EQ(copy.get(), &copied.getElement());
    EXPECT_EQ(1, copied.getTimesTriggered());
    EXPECT_EQ(3, copied.getMaxTimesTriggered());
    EXPECT_EQ(ButtonController::Trigger, copied.getAction());
    EXPECT_EQ((std::vector<std::string>{"A"}), copied.getTargets());
    // The copy is not yet linked, so this press reaches nothing, yet the count rises: one press
    // before cloning plus two presses make 3.
    copied.press();
    EXPECT_EQ(1, actions.count("A:triggered"));
    copy->linkController(level.getElements());
    copied.press();
    EXPECT_EQ(2, actions.count("A:triggered"));
    EXPECT_EQ(3, copied.getTimesTriggered());
    // The copy's count is its own; the original stays at 1.
    EXPECT_EQ(1, button().getTimesTriggered());
}

TEST_F(LeverTest, LeversThatTriggerEachOtherOrThemselvesActOncePerUse) {
    ElementPtr other = makeLever("Other");
    level.addElement(other);
    actions.watch(*lever);
    actions.watch(*other);
    buttonController(*other).setProperty("ToActOn", "Lever;Other;B");
    buttonController(*other).setProperty("Action", "trigger");
    // Lever triggers Other and itself, and Other triggers Lever and itself. One press must still
    // act on A once and, through Other, on B once.
    aimAt("Other;Lever;A", "trigger");
    button().press();
    EXPECT_EQ(1, actions.count("A:triggered"));
    EXPECT_EQ(1, actions.count("B:triggered"));
    actions.clear();
    other->trigger(*lever);
    EXPECT_EQ(1, actions.count("A:triggered"));
    EXPECT_EQ(1, actions.count("B:triggered"));
}

TEST_F(LeverTest, LeversNamingEachOtherDoNotKeepEachOtherAlive) {
    ElementPtr other = makeLever("Other");
    level.addElement(other);
    buttonController(*other).setProperty("ToActOn", "Lever;Other");
    aimAt("Other;Lever", "trigger");
    // After the fixture pointers and both level entries are released, the weak pointers expire.
    // The levers' links to each other do not own the levers.
    boost::weak_ptr<LevelElement> first = lever, second = other;
    lever.reset();
    other.reset();
    level.removeElement(level.getElement("Lever"));
    level.removeElement(level.getElement("Other"));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

// A built lever with the "down" and "up" swings of 0.4 s.
class LeverSwingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A test mesh with "down" and "up" animations of 0.4 s each. Without a hitbox the lever
        // adds nothing physical to the world.
        TestWorld::ensureBoxMesh("bwtest_lever.mesh", Ogre::Vector3(4, 4, 2), false,
                                 {{"down", 0.4f}, {"up", 0.4f}});
        ElementPtr made = makeLever("Lever");
        made->getRepresentation()->setModelName("bwtest_lever.mesh");
        made->getRepresentation()->setPosition(Ogre::Vector3(0, 5, -8));
        made->getRepresentation()->setHasHitbox(false);
        lever = &world.addElement(made);
    }
    ButtonController& button() { return buttonController(*lever); }
    IAnimation& swing(const char* name) { return lever->getRepresentation()->getAnimation(name); }
    // One second is longer than either 0.4 s swing, so a swing has ended after settle.
    void settle() { world.run(1.0f); }

    TestWorld world;
    LevelElement* lever = nullptr;
};

TEST_F(LeverSwingTest, SwingsDownThenUpThenDownAndSoundsEachTime) {
    button().press();
    EXPECT_TRUE(swing("down").isEnabled());
    EXPECT_FALSE(swing("up").isEnabled());
    EXPECT_TRUE(world.soundCreated("laser_switch.wav"));
    settle();
    ASSERT_TRUE(swing("down").hasEnded());
    button().press();
    EXPECT_TRUE(swing("up").isEnabled());
    EXPECT_FALSE(swing("down").isEnabled());
    // Each swing starts again from its beginning.
    EXPECT_FLOAT_EQ(0, swing("up").getTimePosition());
    settle();
    button().press();
    EXPECT_TRUE(swing("down").isEnabled());
    EXPECT_FALSE(swing("up").isEnabled());
    // Worked again mid-swing, it swings on (and still acts).
    world.run(0.1f);
    // A press 0.1 s into the down swing leaves it running at the same point instead of restarting
    // or reversing.
    const float at = swing("down").getTimePosition();
    button().press();
    EXPECT_TRUE(swing("down").isEnabled());
    EXPECT_FALSE(swing("up").isEnabled());
    EXPECT_FLOAT_EQ(at, swing("down").getTimePosition());
}

TEST_F(LeverSwingTest, ALimitedLeverAlsoSwingsAtItsFirstUse) {
    button().setProperty("MaxTimesTriggered", "1");
    button().press();
    EXPECT_TRUE(swing("down").isEnabled());
    // The down swing plays once and stops, so a used-up lever stays down.
    EXPECT_FALSE(swing("down").isLooping());
    settle();
    button().press();  // used up: it stays down
    EXPECT_FALSE(swing("up").isEnabled());
}

TEST_F(LeverSwingTest, AnInvisibleLeverActsWithoutSwinging) {
    lever->getRepresentation()->setVisible(false);
    button().press();
    // The press still acts on its targets, but a hidden lever's animation is never started.
    EXPECT_FALSE(swing("down").isEnabled());
}

TEST(LeverUseTest, ThePlayersUseWorksALeverBehindThePlayersPlaneOnlyWhenInFrontOfIt) {
    TestWorld world;
    // The floor's top is at y = 0, so the player stands on it. Each run of 0.5 s lets the player
    // settle before Use.
    world.addBox("Floor", Ogre::Vector3(0, -1, 0), Ogre::Vector3(200, 2, 20));
    TestWorld::ensureBoxMesh("bwtest_lever.mesh", Ogre::Vector3(4, 4, 2), false,
                             {{"down", 0.4f}, {"up", 0.4f}});
    ElementPtr made = makeLever("Lever");
    IRepresentation& look = *made->getRepresentation();
    look.setModelName("bwtest_lever.mesh");
    look.setPosition(Ogre::Vector3(0, 5, -8));
    look.setHasHitbox(false);
    world.addElement(made);
    ElementPtr door = makeTarget("Door");
    world.addElement(door);
    ActionLog actions;
    actions.watch(*door);
    buttonController(*made).setProperty("ToActOn", "Door");
    buttonController(*made).setProperty("Action", "move");
    world.level().linkControllers();

    Player& player = world.addPlayer(Ogre::Vector3(30, 0, 0));
    world.run(0.5f);
    // At x = 30 the lever at (0, 5, −8) is out of reach, so Use does nothing.
    world.playerController(player).use();
    EXPECT_TRUE(actions.entries().empty()) << "worked from 30 units away";
    // Moved to x = 1, in front of the lever, which stands 8 units behind the player's plane, Use
    // works it and the door moves.
    player.getRepresentation()->setPosition(Ogre::Vector3(1, 0, 0));
    world.run(0.5f);
    world.playerController(player).use();
    EXPECT_EQ((std::vector<std::string>{"Door:move"}), actions.entries());
}

}  // namespace

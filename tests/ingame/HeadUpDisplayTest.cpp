// The read-outs over a running level, played through the in-game state and
// its frame stepper on the headless GUI: the clock, the time to beat, the
// pause sign, the effect badges and the health bar.
#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <set>

#include "InGameTestSupport.h"
#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "gameplay/HeadUpDisplay.h"
#include "gameplay/InGame.h"
#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "support/NullGui.h"

using bwtest::InGameTest;

namespace {

// Reads the read-out widgets by name from the headless GUI while an InGameTest fixture runs the
// level.
class HeadUpDisplayTest : public InGameTest {
protected:
    // The reference is valid only while game holds the running InGame.
    const HeadUpDisplay& hud() const { return game->getHeadUpDisplay(); }

    static CEGUI::Window* window(const std::string& name) {
        // Returns null when no window has that name; textOf and shown both handle that case.
        return bwtest::NullGui::instance().find(name);
    }
    // What the window says, or a note that it is missing.
    static std::string textOf(const std::string& name) {
        CEGUI::Window* w = window(name);
        // A missing window yields a note naming it, so a failed EXPECT_EQ shows which window was
        // missing instead of dereferencing null.
        return w ? std::string(w->getText().c_str()) : "(no window " + name + ")";
    }
    static bool shown(const std::string& name) {
        CEGUI::Window* w = window(name);
        return w && w->isVisible();
    }

    // An idol with that effect and duration, out of the player's way.
    static ElementPtr makeIdol(const std::string& name, int effect, float seconds) {
        auto idol = boost::make_shared<Pickup>();
        idol->getRepresentation()->setName(name);
        // At (300, 5, 0) the idol is never reached by walking, so only collect() picks it up.
        idol->getRepresentation()->setPosition(Ogre::Vector3(300, 5, 0));
        idol->getPickupController()->setEffect(effect);
        idol->getPickupController()->setDuration(seconds);
        return idol;
    }
    // The player touches the idol, as a contact in the physics step does.
    void collect(const std::string& name) {
        // The idol is looked up in the running game's level by its representation's name.
        LevelElement& idol = game->getLevel()->getElement(name);
        Player& player = *game->getPlayer();
        player.collide(idol);
        idol.collide(player);
    }
};

// --- The clock and the time to beat ----------------------------------------

TEST_F(HeadUpDisplayTest, TheClockRunsWithTheLevelAndStandsStillWhilePaused) {
    saveLevel(*makeFlatLevel("Clock.level"));
    startGame("Clock.level");
    // One frame is stepped so the display shows its first text.
    frame();
    EXPECT_EQ("Time: 0:00", textOf("InGame/TimeDisplay"));
    // 5.5 seconds shows as 0:05, so seconds are cut off rather than rounded.
    run(5.5f);
    EXPECT_EQ("Time: 0:05", textOf("InGame/TimeDisplay"));
    EXPECT_EQ("Time: 0:05", hud().getTimeText());
    // 65.5 seconds shows as 1:05: minutes, then seconds in two digits.
    run(60);
    EXPECT_EQ("Time: 1:05", textOf("InGame/TimeDisplay"));

    EXPECT_FALSE(shown("InGame/PausedSign"));
    press(OIS::KC_P);
    frame();
    EXPECT_TRUE(hud().isPausedShown());
    EXPECT_TRUE(shown("InGame/PausedSign"));
    EXPECT_EQ("Paused", textOf("InGame/PausedSign"));
    // Ten paused seconds leave the clock where it was.
    run(10);
    EXPECT_EQ("Time: 1:05", textOf("InGame/TimeDisplay"));

    press(OIS::KC_P);
    frame();
    EXPECT_FALSE(hud().isPausedShown());
    EXPECT_FALSE(shown("InGame/PausedSign"));
    run(1);
    // 65.5 + 1 = 66.5 seconds shows as 1:06.
    EXPECT_EQ("Time: 1:06", textOf("InGame/TimeDisplay"));
}

TEST_F(HeadUpDisplayTest, AReloadStartsTheClockAgainAndTakesThePauseSignAway) {
    saveLevel(*makeFlatLevel("Again.level"));
    startGame("Again.level");
    run(3);
    press(OIS::KC_P);
    frame();
    ASSERT_TRUE(shown("InGame/PausedSign"));
    // Right after the retry, with no frame stepped, the clock reads zero again and the sign is
    // hidden.
    game->onRetry();
    EXPECT_EQ("Time: 0:00", textOf("InGame/TimeDisplay"));
    EXPECT_FALSE(shown("InGame/PausedSign"));
}

TEST_F(HeadUpDisplayTest, TheTimeToBeatIsTheFastestBestTimeThenTheParTimeThenNothing) {
    auto scored = makeFlatLevel("Scored.level");
    scored->addHighScore("Ann", Time(65));
    // The fastest time, 42.7, is chosen over 65 and shows as 0:42. A par of 90 exists but gives
    // way to it.
    scored->addHighScore("Bo", Time(42.7f));
    scored->setParTime(90);  // a best time beats the par
    saveLevel(*scored);
    startGame("Scored.level");
    EXPECT_EQ("Best: 0:42", textOf("InGame/BestTimeDisplay"));
    EXPECT_TRUE(shown("InGame/BestTimeDisplay"));

    auto par = makeFlatLevel("Par.level");
    par->setParTime(90);
    saveLevel(*par);
    // The first game is dropped before the next one starts.
    game.reset();
    startGame("Par.level");
    // With no scores, the par of 90 seconds shows as 1:30.
    EXPECT_EQ("Par: 1:30", textOf("InGame/BestTimeDisplay"));
    EXPECT_TRUE(shown("InGame/BestTimeDisplay"));

    saveLevel(*makeFlatLevel("Fresh.level"));
    game.reset();
    startGame("Fresh.level");
    // With no scores and no par, the text is empty and the window hidden.
    EXPECT_EQ("", hud().getBestTimeText());
    EXPECT_FALSE(shown("InGame/BestTimeDisplay"));
}

// --- Effect badges ---------------------------------------------------------

TEST_F(HeadUpDisplayTest, AnEffectsSecondsCountDownAndItsBadgeGoesWhenItEnds) {
    auto level = makeFlatLevel("Jump.level");
    level->addElement(makeIdol("Idol", PickupController::IncreasedJump, 3));
    saveLevel(*level);
    startGame("Jump.level");
    frame();
    EXPECT_FALSE(shown("InGame/JumpEffect"));
    collect("Idol");
    // A frame after the collection lets the badge pick up the new effect.
    frame();
    EXPECT_EQ("^ Jump 3", textOf("InGame/JumpEffect"));
    EXPECT_TRUE(shown("InGame/JumpEffect"));
    // A badge rounds up: about 1.5 seconds left shows 2, then about 0.5 left shows 1. After 3.2
    // seconds in all the effect is over and the badge is gone.
    run(1.5f);
    EXPECT_EQ("^ Jump 2", textOf("InGame/JumpEffect"));
    run(1.0f);
    EXPECT_EQ("^ Jump 1", textOf("InGame/JumpEffect"));
    run(0.7f);
    EXPECT_EQ("", hud().getBadgeText(HeadUpDisplay::JumpBadge));
    EXPECT_FALSE(shown("InGame/JumpEffect"));
}

TEST_F(HeadUpDisplayTest, EachRunningEffectHasItsOwnMarkAndTheBadgesStackWithoutGaps) {
    auto level = makeFlatLevel("Three.level");
    level->addElement(makeIdol("IdolA", PickupController::IncreasedJump, 2));
    level->addElement(makeIdol("IdolB", PickupController::PauseTime, 4));
    level->addElement(makeIdol("IdolC", PickupController::IncreasedSpeed, 5));
    level->addElement(makeIdol("IdolD", PickupController::IncreasedSpeed, 2));
    saveLevel(*level);
    startGame("Three.level");
    run(1);
    // All four idols are collected within the same frame.
    for (const char* idol : {"IdolA", "IdolB", "IdolC", "IdolD"}) collect(idol);
    frame();
    EXPECT_EQ("^ Jump 2", textOf("InGame/JumpEffect"));
    // Two speed idols at once: the longer one's seconds, and how many.
    EXPECT_EQ(">> Speed 5 x2", textOf("InGame/SpeedEffect"));
    EXPECT_EQ("|| Time stop 4", textOf("InGame/PauseTimeEffect"));
    // top reads the relative part of a badge's y position. A smaller value sits higher on the
    // screen, so the rows run Jump, Speed, Time stop.
    auto top = [](const char* name) { return window(name)->getPosition().d_y.d_scale; };
    const float firstRow = top("InGame/JumpEffect");
    EXPECT_LT(firstRow, top("InGame/SpeedEffect"));
    EXPECT_LT(top("InGame/SpeedEffect"), top("InGame/PauseTimeEffect"));

    // Stopped time stops the clock, not the badges.
    const std::string clock = hud().getTimeText();
    const float stopped = game->getElapsedTime();
    // 2.5 seconds later the two-second jump and speed effects have ended. The 5-second speed has
    // 2.5 left and shows 3 with no count, and the time stop has 1.5 left and shows 2.
    run(2.5f);
    EXPECT_EQ(clock, hud().getTimeText());
    EXPECT_FLOAT_EQ(stopped, game->getElapsedTime());
    EXPECT_FALSE(shown("InGame/JumpEffect"));
    EXPECT_EQ(">> Speed 3", textOf("InGame/SpeedEffect"));
    EXPECT_EQ("|| Time stop 2", textOf("InGame/PauseTimeEffect"));
    // The jump's row is free: the others move up.
    EXPECT_FLOAT_EQ(firstRow, top("InGame/SpeedEffect"));
    EXPECT_LT(firstRow, top("InGame/PauseTimeEffect"));
    // The four-second time stop ends here, and the clock runs again.
    run(2);
    EXPECT_FALSE(shown("InGame/PauseTimeEffect"));
    EXPECT_GT(game->getElapsedTime(), stopped);
    // The 5-second speed effect has ended by now.
    run(1);
    EXPECT_FALSE(shown("InGame/SpeedEffect"));
}

TEST(HeadUpDisplaySeconds, ABadgeRoundsTheSecondsLeftUp) {
    // secondsShown takes the ceiling: 19.01 becomes 20 and 0.01 becomes 1. Zero and negative times
    // give 0.
    EXPECT_EQ(20, HeadUpDisplay::secondsShown(20));
    EXPECT_EQ(20, HeadUpDisplay::secondsShown(19.01f));
    EXPECT_EQ(1, HeadUpDisplay::secondsShown(0.01f));
    EXPECT_EQ(0, HeadUpDisplay::secondsShown(0));
    EXPECT_EQ(0, HeadUpDisplay::secondsShown(-0.5f));
}

// --- Health ----------------------------------------------------------------

TEST_F(HeadUpDisplayTest, TheHealthBarEmptiesWithHealthAndFlashesForAMomentOnAHit) {
    saveLevel(*makeFlatLevel("Hurt.level"));
    startGame("Hurt.level");
    frame();
    // dynamic_cast gives null if the widget is not a progress bar, and the ASSERT stops the test
    // there.
    auto* bar = dynamic_cast<CEGUI::ProgressBar*>(window("InGame/HealthBar"));
    ASSERT_NE(nullptr, bar);
    EXPECT_FLOAT_EQ(1, bar->getProgress());
    EXPECT_FALSE(hud().isHealthFlashing());
    // The text colour at full health is kept for comparison after the flash.
    const std::string calmColour(
        window("InGame/HealthDisplay")->getProperty("TextColours").c_str());

    // 25 damage from 100 gives 75, and progress is 0.75. Text and bar change without a frame being
    // stepped.
    game->getPlayer()->takeLaserDamage(25);
    EXPECT_EQ("Health: 75", textOf("InGame/HealthDisplay"));
    EXPECT_FLOAT_EQ(0.75f, bar->getProgress());
    EXPECT_TRUE(hud().isHealthFlashing());
    EXPECT_NE(calmColour, window("InGame/HealthDisplay")->getProperty("TextColours").c_str());
    // The bar blinks while it flashes, so the hit shows without colour too.
    std::set<float> alphas;
    // Frames are stepped at 60 per second, stopping just short of FlashSeconds so every frame
    // falls inside the flash. Exactly two alpha values mean the bar blinks between two states.
    for (float t = 0; t < HeadUpDisplay::FlashSeconds - 0.05f; t += 1.0f / 60) {
        frame();
        alphas.insert(bar->getAlpha());
    }
    EXPECT_EQ(2u, alphas.size());
    // The extra 0.2 seconds carries past the end of the flash.
    run(0.2f);
    EXPECT_FALSE(hud().isHealthFlashing());
    EXPECT_FLOAT_EQ(1, bar->getAlpha());
    EXPECT_EQ(calmColour, window("InGame/HealthDisplay")->getProperty("TextColours").c_str());
    EXPECT_FLOAT_EQ(0.75f, bar->getProgress());

    // Health that does not drop does not flash; a reload fills the bar.
    game->getPlayer()->setHealth(80);
    frame();
    EXPECT_FALSE(hud().isHealthFlashing());
    EXPECT_FLOAT_EQ(0.8f, bar->getProgress());
    game->onRetry();
    EXPECT_FLOAT_EQ(1, bar->getProgress());
    EXPECT_EQ("Health: 100", textOf("InGame/HealthDisplay"));
}

TEST_F(HeadUpDisplayTest, TheReadOutsHaveNoBoxesAndScaleWithTheWindow) {
    saveLevel(*makeFlatLevel("Look.level"));
    startGame("Look.level");
    // All seven read-outs of the display are checked.
    for (const char* name : {"InGame/HealthDisplay", "InGame/TimeDisplay", "InGame/BestTimeDisplay",
                             "InGame/PausedSign", "InGame/JumpEffect", "InGame/SpeedEffect",
                             "InGame/PauseTimeEffect"}) {
        CEGUI::Window* w = window(name);
        ASSERT_NE(nullptr, w) << name;
        // Text on the level itself: no dark box or frame around it.
        EXPECT_EQ("false", w->getProperty("BackgroundEnabled")) << name;
        EXPECT_EQ("false", w->getProperty("FrameEnabled")) << name;
        // Zero pixel offsets and a positive relative height mean each window is sized only
        // relative to its parent, so it scales with the window.
        EXPECT_EQ(0, w->getSize().d_width.d_offset) << name;
        EXPECT_EQ(0, w->getSize().d_height.d_offset) << name;
        EXPECT_GT(w->getSize().d_height.d_scale, 0) << name;
    }
}

}  // namespace

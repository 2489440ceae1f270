// The credits over the headless GUI: what they show, how they scroll, and
// when they end.
#include <CEGUI/CEGUI.h>

#include "ScreenTest.h"
#include "screens/Credits.h"
#include "screens/MainMenu.h"

namespace bwtest {
namespace {

class CreditsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start([](StateContext& context) { return new MainMenu(context); });
        ASSERT_TRUE(frame());
        openCredits();
    }

    void openCredits() {
        clickOn("MainMenu/CreditsButton");
        ASSERT_TRUE(frame());
        ASSERT_NE(nullptr, top<Credits>());
        ASSERT_EQ("Credits/Sheet", root()->getName());
    }

    static float yOf(CEGUI::Window* window) { return window->getPosition().d_y.d_scale; }

    // Plays frames of the given length until the credits end; how long that took.
    float playUntilClosed(float frameTime, float limit) {
        float played = 0;
        while (stack().size() == 2 && played < limit) {
            frame(frameTime);
            played += frameTime;
        }
        return played;
    }
};

TEST_F(CreditsTest, ShowsTheNineHeadingsWithNamesBelowTheScreenInItsFontAndNoCursor) {
    const char* headings[] = {"Gameplay Design", "Level Design",      "Character Concept",
                              "Production",      "Programming",       "Art",
                              "Audio",           "Quality Assurance", "Concept Art"};
    ASSERT_EQ(9u, Credits::entries().size());
    const CEGUI::Font* font = gui->context().getDefaultFont();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("BlueHighway-12", font->getName());
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        CEGUI::Window* heading = find("Credits/CreditTitle" + std::to_string(i));
        CEGUI::Window* names = find("Credits/CreditName" + std::to_string(i));
        ASSERT_NE(nullptr, heading);
        ASSERT_NE(nullptr, names);
        EXPECT_EQ(headings[i], std::string(heading->getText().c_str()));
        EXPECT_NE(std::string::npos,
                  std::string(names->getText().c_str()).find("The Brindlewick team"));
        EXPECT_EQ("CentreAligned", names->getProperty("HorzFormatting"));
        // Below the bottom edge at first (one frame has passed).
        EXPECT_GT(yOf(heading), 0.99f + 0.35f * i);
        EXPECT_NEAR(yOf(names) - yOf(heading), 0.075f, 1e-4f);
        // Every line of names fits its window in the credits' font.
        EXPECT_LE(font->getTextExtent(names->getText()), names->getPixelSize().d_width)
            << names->getText();
    }
    // The free software and fonts the game is built on are named.
    std::string all;
    for (const Credits::Entry& entry : Credits::entries()) all += entry.second + "\n";
    for (const char* name : {"OGRE", "CEGUI", "OIS", "ODE", "OpenAL Soft", "libsndfile", "Boost",
                             "IM Fell", "FreeFont", "Nimbus Sans"}) {
        EXPECT_NE(std::string::npos, all.find(name)) << name;
    }
    const CEGUI::MouseCursor& cursor = gui->context().getMouseCursor();
    EXPECT_EQ(nullptr, cursor.getDefaultImage());
    EXPECT_FALSE(cursor.isVisible());
}

TEST_F(CreditsTest, ScrollsATenthOfTheScreenPerSecondAndClosesAfter43Seconds) {
    CEGUI::Window* first = find("Credits/CreditTitle0");
    // After 10 s the first heading is at the top.
    while (Credits* credits = top<Credits>()) {
        if (credits->getElapsed() >= 10.0f - 1e-3f) break;
        frame();
    }
    EXPECT_NEAR(0.0f, yOf(first), 0.003f);
    const float played = 10.0f + playUntilClosed(1.0f / 60, 60.0f);
    EXPECT_GT(played, 43.0f);
    EXPECT_LT(played, 43.1f);
    ASSERT_EQ(1u, stack().size());
}

TEST_F(CreditsTest, TheLastHeadingReachesTheTopAfter38Seconds) {
    CEGUI::Window* last = find("Credits/CreditTitle8");
    const float start = yOf(last);
    for (int i = 0; i < 38 * 60 - 1; ++i) frame();
    // 38 s after opening (the first frame ran in SetUp).
    EXPECT_NEAR(0.0f, yOf(last), 0.003f);
    EXPECT_NEAR(start - 0.1f * (38.0f - 1.0f / 60), yOf(last), 0.003f);
    EXPECT_EQ(2u, stack().size());
}

TEST_F(CreditsTest, OneFrameOfFiftySecondsClosesThemOnThatFrame) {
    EXPECT_TRUE(frame(50.0f));
    EXPECT_EQ(1u, stack().size());
}

TEST_F(CreditsTest, EscapeClosesThemAtOnceAndTheMenuComesBackWithItsCursor) {
    frameStarted();
    pressKey(OIS::KC_ESCAPE, 27);
    frameEnded();
    ASSERT_EQ(1u, stack().size());
    ASSERT_TRUE(frame());
    EXPECT_EQ("MainMenu/Sheet", root()->getName());
    EXPECT_EQ("Corinthian-12", gui->context().getDefaultFont()->getName());
    const CEGUI::MouseCursor& cursor = gui->context().getMouseCursor();
    ASSERT_NE(nullptr, cursor.getDefaultImage());
    EXPECT_EQ("TaharezLook/MouseArrow", cursor.getDefaultImage()->getName());
    EXPECT_TRUE(cursor.isVisible());
}

TEST_F(CreditsTest, CanBeWatchedAgainAndAgain) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        playUntilClosed(1.0f, 50.0f);
        ASSERT_EQ(1u, stack().size());
        ASSERT_TRUE(frame());
        EXPECT_EQ("MainMenu/Sheet", root()->getName());
        // Two clicks on one button within a third of a second are a
        // double-click to the GUI, which does not push the button.
        clickOn("MainMenu/Title");
        ASSERT_NO_FATAL_FAILURE(openCredits());
        EXPECT_GT(yOf(find("Credits/CreditTitle0")), 0.99f);
    }
}

}  // namespace
}  // namespace bwtest

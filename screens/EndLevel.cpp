/*
 * Builds the end-of-level screen once, in its constructor, from the figures it is given, and turns
 * its two buttons into the screen's signals. The three texts come from static helpers, so they can
 * be worked out without a GUI.
 */
#include "screens/EndLevel.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

#include "model/Level.h"

EndLevel::EndLevel(StateContext& context, const std::string& nextLevelFilename, int itemsCollected,
                   const Time& time, const Level& level)
    : GuiScreen(context), nextLevelFilename(nextLevelFilename) {
    // The player must choose: Escape does not leave this screen.
    setQuitKeyEndsScreen(false);
    // Without a GUI nothing is drawn, but requestNextLevel and requestQuit still end the screen
    // and fire the signals.
    if (!hasGui()) return;
    createSheet("EndLevel/Sheet");

    addImage("EndLevel/MainBackground", "main_menu_background.png");
    addImageWindow("EndLevel/MainBackground", "EndLevel/MainBackground", {1, 1}, {0, 0});
    addStaticText("EndLevel/ItemsTime", itemsAndTimeText(itemsCollected, time), {0.5f, 0.2f},
                  {0.45f, 0.45f}, true);
    addStaticText("EndLevel/ParTime", parText(time, level.getParTime()), {0.5f, 0.06f},
                  {0.45f, 0.61f}, true);
    addStaticText("EndLevel/HighScore", highScoreText(level), {0.5f, 0.2f}, {0.45f, 0.65f}, true);
    addImage("EndLevel/QuitButton", "quit.png");
    addImageButton("EndLevel/QuitButton", "EndLevel/QuitButton", "EndLevel/QuitButton",
                   "EndLevel/QuitButton", {0.07f, 0.05f}, {0.45f, 0.9f},
                   CEGUI::Event::Subscriber(&EndLevel::onQuit, this));
    addImage("EndLevel/NextLevelButton", "next_level.png");
    addImageButton("EndLevel/NextLevelButton", "EndLevel/NextLevelButton",
                   "EndLevel/NextLevelButton", "EndLevel/NextLevelButton", {0.13f, 0.05f},
                   {0.6f, 0.9f}, CEGUI::Event::Subscriber(&EndLevel::onNextLevel, this));
    addImage("EndLevel/EndLevelTitle", "end_of_level.png");
    addImageWindow("EndLevel/EndLevelTitle", "EndLevel/EndLevelTitle", {0.4f, 0.1f},
                   {0.43f, 0.35f});
}

EndLevel::~EndLevel() = default;

std::string EndLevel::itemsAndTimeText(int itemsCollected, const Time& time) {
    return "Items: " + std::to_string(itemsCollected) + "\nTime: " + time.toString();
}

std::string EndLevel::parText(const Time& time, float parSeconds) {
    // Written as !(par > 0) so that NaN, zero and negative pars all give no text.
    if (!(parSeconds > 0)) return "";
    const std::string par = "Par: " + Time(parSeconds).toString();
    // Compared in the whole seconds the screen shows, so that the words
    // agree with the figures beside them.
    const auto whole = [](float seconds) {
        // Non-finite, non-positive and very large values count as 0.
        return std::isfinite(seconds) && seconds > 0 && seconds < 1e9f ? std::floor(seconds) : 0.0f;
    };
    const float taken = whole(time.Elapsed), target = whole(parSeconds);
    // For example, with a par of 40 s, a time of 27.9 s compares as 27 and reads "beaten by 0:13".
    // A time of 52.7 s compares as 52 and reads "0:12 over".
    if (taken == target) return par + ", right on par";
    if (taken < target) return par + ", beaten by " + Time(target - taken).toString();
    return par + ", " + Time(taken - target).toString() + " over";
}

std::string EndLevel::highScoreText(const Level& level) {
    std::string text;
    std::size_t shown = 0;
    for (const HighScore& entry : level.getHighScores()) {
        // The check runs before the count grows, so entries 0 to 4 are added and the sixth stops
        // the loop. A shorter list gives fewer lines, and an empty one gives "".
        if (shown++ == ShownHighScores) break;
        text += entry.first + "      " + entry.second.toString() + "\n";
    }
    return text;
}

void EndLevel::requestNextLevel() {
    // A second press, after the screen has ended, returns here without firing again.
    if (!running) return;
    endScreen();
    // The name is the one given to the constructor.
    nextLevelRequested(nextLevelFilename);
}

void EndLevel::requestQuit() {
    if (!running) return;
    endScreen();
    quitRequested();
}

bool EndLevel::onNextLevel(const CEGUI::EventArgs&) {
    requestNextLevel();
    return true;
}

bool EndLevel::onQuit(const CEGUI::EventArgs&) {
    requestQuit();
    return true;
}

/*
 * Builds the game-over sheet with its background, message, time, title and two buttons, and turns
 * a click into one of two signals. Each request ends the screen before firing its signal, and the
 * running check makes any later press do nothing.
 */
#include "screens/GameOver.h"

#include <CEGUI/CEGUI.h>

GameOver::GameOver(StateContext& context, const Time& time) : GuiScreen(context) {
    // The player must choose: Escape does not leave this screen.
    setQuitKeyEndsScreen(false);
    // Without a GUI system no windows are made, but requestRetry and requestQuit still work when
    // called directly.
    if (!hasGui()) return;
    createSheet("GameOver/Sheet");

    addImage("GameOver/MainBackground", "main_menu_background.png");
    addImageWindow("GameOver/MainBackground", "GameOver/MainBackground", {1, 1}, {0, 0});
    addStaticText("GameOver/PleaseTryAgain", "You have Died \nPlease try again", {0.5f, 0.1f},
                  {0.45f, 0.5f}, true);
    // The time is turned into text once, here; the shown text does not change afterwards.
    addStaticText("GameOver/Time", timeText(time), {0.5f, 0.1f}, {0.45f, 0.6f}, true);
    addImage("GameOver/QuitButton", "quit.png");
    addImageButton("GameOver/QuitButton", "GameOver/QuitButton", "GameOver/QuitButton",
                   "GameOver/QuitButton", {0.07f, 0.05f}, {0.45f, 0.9f},
                   CEGUI::Event::Subscriber(&GameOver::onQuit, this));
    addImage("GameOver/RetryButton", "retry.png");
    addImageButton("GameOver/Retry", "GameOver/RetryButton", "GameOver/RetryButton",
                   "GameOver/RetryButton", {0.07f, 0.05f}, {0.6f, 0.9f},
                   CEGUI::Event::Subscriber(&GameOver::onRetry, this));
    addImage("GameOver/GameOverTitle", "game_over.png");
    addImageWindow("GameOver/GameOverTitle", "GameOver/GameOverTitle", {0.4f, 0.1f},
                   {0.43f, 0.35f});
}

GameOver::~GameOver() = default;

std::string GameOver::timeText(const Time& time) {
    return "Time:  " + time.toString();
}

void GameOver::requestRetry() {
    if (!running) return;
    // Ending first clears running, so a press that reaches this screen again while the signal's
    // handlers run is ignored.
    endScreen();
    retryRequested();
}

void GameOver::requestQuit() {
    if (!running) return;
    endScreen();
    quitRequested();
}

bool GameOver::onRetry(const CEGUI::EventArgs&) {
    requestRetry();
    return true;
}

bool GameOver::onQuit(const CEGUI::EventArgs&) {
    requestQuit();
    return true;
}

/*
 * Builds the name-entry sheet, then on Continue checks the typed name with playerNameRefusal. A
 * refused name shows the reason in red and the screen stays. An accepted name makes the in-game
 * state through the starter, which replaces this screen. A failed start posts the reason for the
 * main menu and ends this screen.
 */
#include "screens/NewGame.h"

#include <CEGUI/CEGUI.h>

#include <exception>
#include <stdexcept>

#include "screens/MainMenuMessage.h"
#include "screens/PlayerName.h"

NewGame::NewGame(StateContext& context, const NewGameStarter& starter)
    : GuiScreen(context), starter(starter) {
    // Without a GUI, textBox and refusalText stay null. startGame then reads an empty name, which
    // is refused, so nothing starts and nothing is shown.
    if (!hasGui()) return;
    createSheet("NewGame/Sheet");

    addImage("NewGame/MainBackground", "main_menu_background.png");
    addImageWindow("NewGame/MainBackground", "NewGame/MainBackground", {1, 1}, {0, 0});

    addImage("NewGame/ContinueButton", "continue.png");
    addImageButton("NewGame/ContinueButton", "NewGame/ContinueButton", "NewGame/ContinueButton",
                   "NewGame/ContinueButton", {0.12f, 0.05f}, {0.67f, 0.8f},
                   CEGUI::Event::Subscriber(&NewGame::onContinue, this));
    addImage("NewGame/CancelButton", "cancel.png");
    addImageButton("NewGame/CancelButton", "NewGame/CancelButton", "NewGame/CancelButton",
                   "NewGame/CancelButton", {0.1f, 0.05f}, {0.52f, 0.8f},
                   CEGUI::Event::Subscriber(&NewGame::onCancel, this));

    addStaticText("NewGame/StaticText", "Please enter a player name:", {0.4f, 0.1f}, {0.54f, 0.5f});
    addStaticText("NewGame/WarningText",
                  "If the name you have entered has already been used\n"
                  "         the previous time will be overwritten.",
                  {0.45f, 0.1f}, {0.45f, 0.65f});
    // The main menu's title picture, which lives as long as the main menu.
    addImageWindow("NewGame/Title", "MainMenu/Title", {0.4f, 0.1f}, {0.43f, 0.35f});

    textBox = addWindow("TaharezLook/Editbox", "NewGame/TextBox", {0.4f, 0.05f}, {0.45f, 0.58f});
    // The box starts filled in with "Player", so Continue with no typing uses that name.
    textBox->setText("Player");

    // Why a name was refused, between the warning and the buttons.
    refusalText = addStaticText("NewGame/RefusalText", "", {0.5f, 0.05f}, {0.45f, 0.74f});
    refusalText->setProperty("TextColours", "FFFF5040");
    // Shown only after a name is refused. A later accepted name hides the whole sheet, not just
    // this text.
    refusalText->hide();

    refreshMouse();
}

NewGame::~NewGame() = default;

std::string NewGame::getShownRefusal() const {
    // Null means no GUI was built, and hidden means no name has been refused yet; both give an
    // empty string.
    if (!refusalText || !refusalText->isVisible()) return std::string();
    return refusalText->getText().c_str();
}

void NewGame::startGame() {
    // Stored even when the name is then refused, so getPlayerName gives the last name tried.
    playerName = textBox ? textBox->getText().c_str() : std::string();
    const std::string refusal = playerNameRefusal(playerName);
    if (!refusal.empty()) {
        if (refusalText) {
            refusalText->setText(guiText(refusal));
            refusalText->show();
        }
        return;
    }
    // Hidden before the starter runs, so the sheet is gone whichever way the start ends.
    hideGui();
    try {
        OgreListener* game = starter(context, playerName);
        // A null result is treated like a thrown error, so both cases post a message and end the
        // screen.
        if (!game) throw std::runtime_error("The game could not be started.");
        replaceBy(game);
    } catch (const std::exception& error) {
        // Back to the main menu, which shows why.
        postMainMenuMessage(error.what());
        // The main menu under this screen shows the posted message at its next frame.
        endScreen();
    }
}

void NewGame::cancel() {
    endScreen();
}

bool NewGame::onContinue(const CEGUI::EventArgs&) {
    startGame();
    return true;
}

bool NewGame::onCancel(const CEGUI::EventArgs&) {
    cancel();
    return true;
}

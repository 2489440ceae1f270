// The new-game screen: asks for the player's name and starts a new saved game
// for it on the first level. A name that cannot name a save file is refused
// with a message on the screen.
#pragma once

#include <string>

#include "screens/GameStarter.h"
#include "screens/GuiScreen.h"

namespace CEGUI {
class EventArgs;
}

class NewGame : public GuiScreen {
public:
    // The starter makes the in-game state for the chosen name.
    explicit NewGame(StateContext& context, const NewGameStarter& starter = &createNewGameState);
    ~NewGame() override;

    const std::string& getPlayerName() const { return playerName; }
    // The refusal shown for the last name tried; empty when none is shown.
    std::string getShownRefusal() const;

    // What the Continue and Cancel buttons do.
    void startGame();
    void cancel();

private:
    bool onContinue(const CEGUI::EventArgs& args);
    bool onCancel(const CEGUI::EventArgs& args);

    NewGameStarter starter;
    std::string playerName;
    CEGUI::Window* textBox = nullptr;
    CEGUI::Window* refusalText = nullptr;
};

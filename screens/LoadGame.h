// The load-game screen: the saved games; the chosen one is handed to the
// load-level screen, which replaces this one (so that cancelling there goes
// back to the main menu).
#pragma once

#include "screens/GameStarter.h"
#include "screens/SavedGameChoice.h"

class LoadGame : public SavedGameChoice {
public:
    // The starter is handed on to the load-level screen.
    explicit LoadGame(StateContext& context, const InGameStarter& starter = &createInGameState);
    ~LoadGame() override;

private:
    void goOn() override;

    InGameStarter starter;
};

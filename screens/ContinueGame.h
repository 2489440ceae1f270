// The continue-game screen: the saved games, and the chosen one goes on at
// the level it was on. A save whose level is no longer there brings the
// player back to the main menu, which says so.
#pragma once

#include "screens/GameStarter.h"
#include "screens/SavedGameChoice.h"

class ContinueGame : public SavedGameChoice {
public:
    // The starter makes the in-game state for the chosen save.
    explicit ContinueGame(StateContext& context, const InGameStarter& starter = &createInGameState);
    ~ContinueGame() override;

private:
    void goOn() override;

    InGameStarter starter;
};

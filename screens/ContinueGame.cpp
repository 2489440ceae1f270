/*
 * Continues the chosen save through startGame with the given starter, handing it the message the
 * main menu shows when the save's level file is gone.
 */
#include "screens/ContinueGame.h"

ContinueGame::ContinueGame(StateContext& context, const InGameStarter& starter)
    : SavedGameChoice(context, "ContinueGame"), starter(starter) {}

ContinueGame::~ContinueGame() = default;

void ContinueGame::goOn() {
    startGame(starter, game,
              "The saved game \"" + game.getPlayerName() + "\" goes on at the level \"" +
                  game.getCurrentLevelFilename() + "\", which is not in the levels folder.");
}

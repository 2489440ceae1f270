/*
 * Hands the saved game just read on to a level choice, which takes this screen's place.
 */
#include "screens/LoadGame.h"

#include "screens/LoadLevel.h"

LoadGame::LoadGame(StateContext& context, const InGameStarter& starter)
    : SavedGameChoice(context, "LoadGame"), starter(starter) {}

LoadGame::~LoadGame() = default;

void LoadGame::goOn() {
    hideGui();
    replaceBy(new LoadLevel(game, context, starter));
}

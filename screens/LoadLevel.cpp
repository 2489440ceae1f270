/*
 * Records the chosen level's file name in this screen's own copy of the saved game, then starts
 * play through the starter.
 */
#include "screens/LoadLevel.h"

const char* const LoadLevel::Prompt = "Please select a level to play:";

LoadLevel::LoadLevel(const Game& game, StateContext& context, const InGameStarter& starter)
    : FileChoiceScreen(context, levels("LoadLevel", Prompt)), game(game), starter(starter) {}

LoadLevel::~LoadLevel() = default;

void LoadLevel::choose(const std::string& name) {
    // The list gives names without the extension, so ".level" is put back before it is stored.
    game.setCurrentLevelFilename(name + ".level");
    startGame(
        starter, game,
        "The level \"" + game.getCurrentLevelFilename() + "\" is no longer in the levels folder.");
}

// The load-level screen: the levels, and the chosen one is played within the
// saved game it was given (the player's name and pickups go on with it).
#pragma once

#include "model/Game.h"
#include "screens/FileChoiceScreen.h"
#include "screens/GameStarter.h"

class LoadLevel : public FileChoiceScreen {
public:
    LoadLevel(const Game& game, StateContext& context,
              const InGameStarter& starter = &createInGameState);
    ~LoadLevel() override;

    static const char* const Prompt;

    // The saved game the chosen level is played in.
    const Game& getGame() const { return game; }

private:
    void choose(const std::string& name) override;

    Game game;
    InGameStarter starter;
};

// The file-choice screens that list the saved games: they read the chosen
// save and go on with it. A save that cannot be read (damaged, or written by
// a newer version of the game) or that vanished keeps the screen up with one
// line saying so, and the file is left as it is.
#pragma once

#include <string>

#include "model/Game.h"
#include "screens/FileChoiceScreen.h"

class SavedGameChoice : public FileChoiceScreen {
public:
    SavedGameChoice(StateContext& context, const std::string& screenName);
    ~SavedGameChoice() override;

    // The prompt of both saved-game screens.
    static const char* const Prompt;

    // The record read from the chosen save (default until one is read).
    const Game& getGame() const { return game; }

protected:
    // Goes on with the record read from the chosen save.
    virtual void goOn() = 0;

    Game game;

private:
    void choose(const std::string& name) override;
};

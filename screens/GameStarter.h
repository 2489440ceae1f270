// How the screens start playing: they ask for the in-game state through these
// functions and never build it themselves, so the screens do not depend on
// the gameplay code.
#pragma once

#include <functional>
#include <string>

class Game;
class OgreListener;
struct StateContext;

// Makes the in-game state for a new saved game of the named player, on the
// first level of the game. Throws std::exception with a message the player
// can read when the game cannot start (a level file that cannot be read).
OgreListener* createNewGameState(StateContext& context, const std::string& playerName);

// The signature of createNewGameState, so that a screen can be given another.
typedef std::function<OgreListener*(StateContext&, const std::string&)> NewGameStarter;

// Makes the in-game state going on with a saved game at its current level.
// Throws like createNewGameState.
OgreListener* createInGameState(StateContext& context, const Game& game);

// The signature of createInGameState.
typedef std::function<OgreListener*(StateContext&, const Game&)> InGameStarter;

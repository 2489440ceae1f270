#include "screens/GameStarter.h"

#include "gameplay/InGame.h"
#include "model/Game.h"

OgreListener* createNewGameState(StateContext& context, const std::string& playerName) {
    // A new game starts on the tutorial; the state reads the level at once,
    // so a level that cannot be read is reported here, before any screen
    // changes.
    return new InGame(context, Game("TutorialLevel.level", playerName));
}

OgreListener* createInGameState(StateContext& context, const Game& game) {
    return new InGame(context, game);
}

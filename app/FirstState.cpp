/*
 * Creates the main menu on the given context as the starting state.
 */
#include "app/FirstState.h"

#include "screens/MainMenu.h"

OgreListener* createFirstState(StateContext& context) {
    return new MainMenu(context);
}

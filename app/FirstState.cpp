#include "app/FirstState.h"

#include "app/PlaceholderMenu.h"

OgreListener* createFirstState(StateContext& context) {
    return new PlaceholderMenu(context);
}

// The state the game starts in: the main menu.
#pragma once

class OgreListener;
struct StateContext;

OgreListener* createFirstState(StateContext& context);

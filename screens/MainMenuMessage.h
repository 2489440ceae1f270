// A message for the player that is shown on the main menu once the screens
// above it have ended: a screen or the in-game state that cannot go on (a
// level file that cannot be read, for example) leaves the message here and
// ends itself, and the main menu picks it up at its next frame.
#pragma once

#include <string>

// Adds a message; several messages are shown together, oldest first.
void postMainMenuMessage(const std::string& text);
// Takes all waiting messages, joined by blank lines; empty when none wait.
std::string takeMainMenuMessages();

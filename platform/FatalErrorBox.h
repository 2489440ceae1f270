// The last word of the game when it has to stop: the message goes to stderr
// and, when an X display can be opened, into a small dialog with an OK button
// that waits until the player has read it.
#pragma once

#include <string>

void showFatalErrorBox(const std::string& caption, const std::string& text);

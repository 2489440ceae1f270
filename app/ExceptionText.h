// The text the fatal error box shows for an exception that stopped the game.
#pragma once

#include <exception>
#include <string>

// The engine's full description, the GUI library's message, the input
// library's text, Boost's diagnostic information, what(), or "Unknown".
std::string describeException(std::exception_ptr error);

// The caption of the fatal error box.
extern const char* const kFatalErrorCaption;

// A player name names the saved game's file ("<name>.sav" in the saves
// folder), so only names that make one plain file name there are accepted.
#pragma once

#include <string>

// Why the name cannot be used, in words for the player; empty when it can.
// Refused: an empty name, "." and "..", a name with a path separator ('/' or
// '\') or a control character, and a name too long for a file name (the
// saved game's own rules).
std::string playerNameRefusal(const std::string& name);

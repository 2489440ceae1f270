// brindlewick-level play: plays a level file headless and prints its event
// log. The level is played from a copy in a throw-away data folder, so
// neither the file nor the player's own data folder is ever written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Arguments after "play". Exit status: 0 when the run ended as asked, 2 when
// the script's exit was not reached in time or the player died, 1 when the
// level, the script or the arguments cannot be used.
int runPlayCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// The usage lines of the command.
extern const char* const PlayUsage;

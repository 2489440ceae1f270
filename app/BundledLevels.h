// The levels that come with the game are installed into the player's levels
// folder, where the game and the level editor read and write them. A level
// already there is never replaced: it holds the player's best times and may
// have been changed in the editor.
#pragma once

#include <string>
#include <vector>

// The folder of the bundled levels, relative to the working folder (next to
// "plugins.cfg" and "resources.cfg").
extern const char* const BundledLevelsFolder;

// Copies every ".level" file of bundledFolder that levelsFolder lacks into
// levelsFolder (made if missing) and returns the names copied. A copy is
// complete or absent: it is written under a temporary name and linked into
// place only if no file of that name exists by then. Problems (no bundled
// folder, a file that cannot be copied) are written to the engine log, if
// there is one, and skip that level; the game starts anyway.
std::vector<std::string> installBundledLevels(const std::string& bundledFolder,
                                              const std::string& levelsFolder);

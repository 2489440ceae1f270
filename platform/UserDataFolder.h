// Where the game keeps the player's files: levels, element prototypes, saved
// games, options, engine configuration and logs.
#pragma once

#include <string>

// $XDG_DATA_HOME (or ~/.local/share) + "/Moorfield Games/Brindlewick/1.0/".
std::string getUserDataFolder();
// The sub-folders, joined to the data folder as they stand (so with a doubled
// slash before the sub-folder name, which every path function accepts).
std::string getSavesFolder();
std::string getLevelsFolder();
std::string getElementsFolder();

// Creates the data folder and its sub-folders where they are missing, and
// clears out temporary files that saves cut short by a kill or a crash left
// in them. Throws std::runtime_error naming the folder that could not be made.
void createUserDataFolders();

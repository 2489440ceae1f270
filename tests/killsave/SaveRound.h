// One round of the saves the game makes, each through the code the game
// itself uses: the saved game, a level with a new best time, an element
// prototype and the options. Every file of round n carries n, so that after
// an interrupted round each file can be told to be the old or the new one.
#pragma once

#include <memory>
#include <string>

class Level;

namespace saveround {

// Where the round writes its level (in the levels folder).
std::string levelPath();
std::string optionsPath();
std::string prototypePath();
std::string savePath();

// Writes round n: saved game, level, prototype, options, in that order.
// base is the level the best time is added to (it is left unchanged).
void write(int n, const Level& base);

// The round each file holds, read back by the game's own readers. A reader
// that fails throws (std::exception naming the file).
struct Found {
    int game = -1;
    int level = -1;
    int prototype = -1;
    int options = -1;
};
Found read();

}  // namespace saveround

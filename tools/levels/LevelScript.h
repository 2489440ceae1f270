// The bundled levels are written in the repository as short text files, one
// command per line, and turned into level files by our own serialization at
// build time. Coordinates are world units in the X-Y play plane (Z = 0);
// x and y are the centre of an element. Lines starting with '#' are comments.
//
//   file <name.level>                      the level's file name (required)
//   music <file.ogg>                       the level's music
//   death_height <y>                       below this the player dies
//   background <name> <material> <z> follow|fixed
//                                          a background layer at depth z
//   ground <name> <x> <y> <width> <height> a limestone block
//   start <name> <x> <y>                   where the player starts (name
//                                          begins with "Start")
//   exit <name> <x> <y> <next.level>       the way out, to the next level
//   pickup <name> <x> <y> <effect> [keep]  a pickup: increased_jump,
//                                          increased_speed or pause_time;
//                                          "keep" carries it to later levels
//   sign <name> <x> <y> <width> <height> <message ...>
//                                          a message sign the player walks
//                                          through; the message is the rest
//                                          of the line ("\n" breaks it)
#pragma once

#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

class Level;

// A mistake in a level's text, with the place it was found.
class LevelScriptError : public std::runtime_error {
public:
    LevelScriptError(const std::string& source, int line, const std::string& message);
};

// Reads a level's text; `source` names it in error messages. Throws
// LevelScriptError for an unknown command, a missing or bad value, a name
// used twice, or a text without "file".
std::unique_ptr<Level> readLevelScript(std::istream& text, const std::string& source);

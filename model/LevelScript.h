// Level texts: the designers' short text form of a level, one command per
// line, turned into a Level by our own serialization (the bundled levels are
// written this way at build time). Coordinates are world units in the X-Y
// play plane (Z = 0); x and y are the centre of an element. Words are split
// at blanks; '#' starts a comment.
//
// The commands that every level knows:
//   file <name.level>                      the level's file name (required)
//   music <file.ogg>                       the level's music
//   death_height <y>                       below this the player dies
// Each element kind adds its own commands, in a file next to its own code
// (model/SceneryScriptCommands.cpp: ground, start, exit, background, sign;
// elements/PickupScriptCommands.cpp: pickup; ...). `usage` of every
// registered command is listed by levelScriptUsage().
//
// Adding a command, e.g. in elements/MirrorScriptCommands.cpp:
//
//   const LevelScriptCommand mirror{
//       "mirror", "mirror <name> <x> <y> <angle>   a mirror turned by angle degrees",
//       [](LevelScriptLine& line, Level& level) {
//           line.expectWords(5);
//           ElementPtr element(new Mirror());
//           element->getRepresentation()->setPosition(line.point(2));
//           line.add(level, element, line.word(1));
//       }};
#pragma once

#include <OgreVector.h>

#include <functional>
#include <istream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/Pointers.h"

class Level;

// A mistake in a level's text, with the place it was found.
class LevelScriptError : public std::runtime_error {
public:
    LevelScriptError(const std::string& source, int line, const std::string& message);
};

// One line of a level text being read, with the helpers commands use to read
// their values; every helper throws LevelScriptError naming the place.
class LevelScriptLine {
public:
    LevelScriptLine(const std::string& source, int number, const std::string& raw,
                    std::vector<std::string> words, std::set<std::string>& names);

    const std::string& word(std::size_t index) const;
    std::size_t wordCount() const { return mWords.size(); }
    int lineNumber() const { return mNumber; }

    // Fails unless the line has exactly `count` words, the command included.
    void expectWords(std::size_t count) const;
    // Fails unless the line has from `least` to `most` words.
    void expectWords(std::size_t least, std::size_t most) const;
    // A finite number.
    float number(std::size_t index) const;
    // A number greater than 0.
    float positive(std::size_t index) const;
    // A whole number (e.g. a count); `least` is the smallest allowed.
    int integer(std::size_t index, int least) const;
    // The point (x, y, 0) from the words at index and index + 1.
    Ogre::Vector3 point(std::size_t index) const;
    // One of the given words; the message lists them.
    const std::string& oneOf(std::size_t index, const std::vector<std::string>& allowed) const;
    // The rest of the line from word `index` on, as written (a '#' in it is
    // text, not a comment), with "\n" turned into a line break.
    std::string rest(std::size_t index) const;

    // Names the element and adds it to the level; a name used twice fails.
    void add(Level& level, const ElementPtr& element, const std::string& name) const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    std::string mSource;
    int mNumber;
    std::string mRaw;
    std::vector<std::string> mWords;
    std::set<std::string>& mNames;
};

// A command of the level text. Registering one at static initialisation
// (a namespace-scope LevelScriptCommand object) makes the reader know it.
struct LevelScriptCommand {
    using Read = std::function<void(LevelScriptLine& line, Level& level)>;
    LevelScriptCommand(std::string name, std::string usage, Read read);

    std::string name;
    std::string usage;
    Read read;
};

// Reads a level's text; `source` names it in error messages. Throws
// LevelScriptError for an unknown command, a missing or bad value, a name
// used twice, or a text without "file".
std::unique_ptr<Level> readLevelScript(std::istream& text, const std::string& source);

// One line per known command, in name order: what designers may write.
std::string levelScriptUsage();

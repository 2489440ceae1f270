// What the game does with one input of each kind of file it reads, through
// its own loading code, and what it must then still be able to do. The fuzz
// targets (FuzzTarget.cpp) run these on the fuzzer's inputs, and test_fuzzcases
// on every input that once went wrong (tests/fuzzcases/<target>/).
//
// Each returns "" when the game accepted the input, otherwise the error it
// reported; it throws fuzzfiles::Fault when the game handled the input
// wrongly (for example, accepted it but could not write it back).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzchecks {

typedef std::string (*Check)(const std::uint8_t* data, std::size_t size);

// Level files (".level"): Level::load, as the game and the editor read them,
// then `brindlewick-level show` and `check`, and a rewrite read back.
std::string levelFile(const std::uint8_t* data, std::size_t size);
// Saved games (".sav"): Game::load, as the saved-game screen reads them, then
// the tool's show and rewrite, read back.
std::string savedGame(const std::uint8_t* data, std::size_t size);
// "options.cfg": loadOptionsFile, as the game reads it at start (a bad file is
// put aside), then saved and read back as the game does when it closes.
std::string optionsFile(const std::uint8_t* data, std::size_t size);
// Element prototypes (".element"): prototypes::loadFolder, as the editor reads
// its elements folder, then shown, written back and read again.
std::string elementPrototype(const std::uint8_t* data, std::size_t size);
// Level texts: readLevelScript, as the level builder reads them, then written
// as the builder writes the level file and read back as the game reads it.
std::string levelText(const std::uint8_t* data, std::size_t size);
// Play scripts: PlayScript::load, as `brindlewick-level play --script` reads
// them.
std::string playScript(const std::uint8_t* data, std::size_t size);
// Property names and texts set, as the editor's property dialog sets them, on
// an element of any kind, its controller and the level; then the element
// saved in a level file and read back. The input chooses everything.
std::string properties(const std::uint8_t* data, std::size_t size);

// The check of a target by its name ("level_file", ...), or null.
Check find(const std::string& target);
std::vector<std::string> targetNames();

}  // namespace fuzzchecks

// Shared by the fuzz targets: each input becomes a real file in a scratch
// folder of this process, so that the game's own loaders read it by path
// exactly as they read a player's or a designer's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzfiles {

// The process's scratch folder (made on first use, removed at exit), ending
// in "/". In /dev/shm when there is one: no disk writes per input.
const std::string& scratchFolder();

// A fresh, empty folder inside the scratch folder, ending in "/".
std::string freshFolder(const std::string& name);

// Writes the input to folder + name and returns the path.
std::string writeFile(const std::string& folder, const std::string& name, const std::uint8_t* data,
                      std::size_t size);

// A fault in the game's handling of an input (not a refusal of a bad one).
// Deliberately no std::exception: nothing the game catches catches it.
struct Fault {
    std::string what;
};
[[noreturn]] void fault(const std::string& what);

}  // namespace fuzzfiles

// Finds the media names the game's code asks for: string literals that name
// a mesh, texture, sound, music, font, scheme or layout file, and literals
// handed to a material setter. Reading the code itself keeps the media tests
// in step with whatever the code names, with no list kept by hand.
#pragma once

#include <string>
#include <vector>

namespace bwtest {

struct MediaName {
    enum class Kind { File, Material };
    std::string name;
    Kind kind;
    std::string where;  // file:line
};

// The names in one piece of source text.
std::vector<MediaName> scanMediaNames(const std::string& text, const std::string& file);
// The names in every .h and .cpp below the given folders of the source tree.
std::vector<MediaName> scanSourceTree(const std::string& root,
                                      const std::vector<std::string>& folders);

}  // namespace bwtest

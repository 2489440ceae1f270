// Whole files read and written by the tests, byte for byte.
#pragma once

#include <string>

namespace bwtest {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Writes the text as the whole file, making its folder first.
void writeFile(const std::string& path, const std::string& text);

}  // namespace bwtest

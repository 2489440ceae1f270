/*
 * Reads and writes whole files in binary mode, so bytes pass through with no newline translation.
 */
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bwtest {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Skipped for a bare file name, which has no folder to make.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace bwtest

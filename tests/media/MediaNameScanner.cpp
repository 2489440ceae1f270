/*
 * Finds the media names that game source code mentions. scanSourceTree walks each given folder
 * under the root recursively, reads every .cpp and .h file whole, and hands its text to
 * scanMediaNames along with the file's path relative to the root. scanMediaNames works line by
 * line and pulls out each double-quoted literal. A literal ending in a known media extension is
 * recorded as a file. Any other literal is recorded as a material, but only when its line looks
 * like it sets or names a material. Each result carries the name, its kind and a "path:line"
 * location.
 */
#include "media/MediaNameScanner.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace bwtest {

namespace {

// Only these endings make a literal count as a file name.
const char* const kFileExtensions[] = {".mesh",     ".skeleton", ".png",       ".jpg",
                                       ".wav",      ".ogg",      ".font",      ".scheme",
                                       ".imageset", ".layout",   ".looknfeel", ".material"};

// The string must be strictly longer than the suffix, so ".png" on its own is not a name, while
// "a.png" (5 characters against 4) is.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Rejects empty literals and any literal with blanks, format or bracket characters, such as
// "%s.png" or "Level {}".
bool looksLikeName(const std::string& s) {
    return !s.empty() && s.find_first_of(" \t%{}()<>'") == std::string::npos;
}

}  // namespace

std::vector<MediaName> scanMediaNames(const std::string& text, const std::string& file) {
    // Group 1 captures the text between the quotes, escapes included as written. It may not cross
    // a newline.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    // A literal on a line that sets or names a material.
    static const std::regex materialContext(
        R"re(setMaterial(Name)?\s*\(|Material[A-Za-z]*\s*=|kMaterial)re");
    std::vector<MediaName> out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const auto firstChar = line.find_first_not_of(" \t");
        // Only lines that are wholly a comment are skipped. A comment that follows code on the
        // same line is still scanned.
        if (firstChar != std::string::npos && line.compare(firstChar, 2, "//") == 0) continue;
        // Tested once per line, so it applies to every literal on that line.
        const bool materialLine = std::regex_search(line, materialContext);
        for (auto it = std::sregex_iterator(line.begin(), line.end(), literal);
             it != std::sregex_iterator(); ++it) {
            const std::string s = (*it)[1].str();
            if (!looksLikeName(s)) continue;
            // A suffix that code joins to a stem ("_norm.png") is no name.
            if (s[0] == '_') continue;
            // Line numbers start at 1 because number is incremented before the line is examined.
            const std::string where = file + ":" + std::to_string(number);
            bool isFile = false;
            for (const char* ext : kFileExtensions) {
                if (endsWith(s, ext)) isFile = true;
            }
            if (isFile) {
                out.push_back({s, MediaName::Kind::File, where});
            } else if (materialLine && s != "MaterialName") {
                out.push_back({s, MediaName::Kind::Material, where});
            }
        }
    }
    return out;
}

std::vector<MediaName> scanSourceTree(const std::string& root,
                                      const std::vector<std::string>& folders) {
    std::vector<MediaName> out;
    for (const std::string& folder : folders) {
        const std::filesystem::path dir = std::filesystem::path(root) / folder;
        // A folder that does not exist is skipped without any error.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            // Paths relative to the root keep locations the same wherever the tree is checked out.
            const std::string relative = std::filesystem::relative(entry.path(), root).string();
            for (auto& name : scanMediaNames(buffer.str(), relative)) out.push_back(name);
        }
    }
    return out;
}

}  // namespace bwtest

/*
 * Walks one folder with error codes instead of exceptions, keeps the entries that are not
 * directories and whose name ends in exactly the given extension, strips that extension, and sorts
 * the names ignoring ASCII case.
 */
#include "screens/FileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::vector<std::string> listFileNames(const std::string& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    if (error) return names;
    // An error while advancing stops the walk; the names found so far are still sorted and
    // returned.
    for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
        if (error) break;
        std::error_code ignored;
        if (entry->is_directory(ignored)) continue;
        const std::string fileName = entry->path().filename().string();
        // Using <= also drops a file named just ".sav", which would otherwise list as an empty
        // name.
        if (fileName.size() <= extension.size()) continue;
        if (fileName.compare(fileName.size() - extension.size(), extension.size(), extension) !=
            0) {
            continue;
        }
        names.push_back(fileName.substr(0, fileName.size() - extension.size()));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lowerAscii(a), lb = lowerAscii(b);
        // "Abc" and "abc" both lower to "abc", so plain byte order breaks the tie and "Abc" comes
        // first.
        return la != lb ? la < lb : a < b;
    });
    return names;
}

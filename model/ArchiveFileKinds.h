// The kinds of archived files the game keeps (levels, element prototypes,
// saved games, options), told apart by the end of their file name. Each kind
// registers how it is checked, shown and rewritten; the brindlewick-level tool
// uses whatever is registered. Register from a .cpp with a static object:
//
//   static ArchiveFileKindRegistration gSaves({"saved game", ".sav", check, show, rewrite});
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct ArchiveFileKind {
    std::string name;    // "level", "element prototype", ...
    std::string suffix;  // ".level", ".element", ".sav", "options.cfg"
    // Each throws (ArchiveFileError naming the file) on failure.
    std::function<void(const std::string& path)> check;
    // Prints a readable summary; may be empty.
    std::function<void(const std::string& path, std::ostream& out)> show;
    // Reads the file and writes it back.
    std::function<void(const std::string& path)> rewrite;
};

void registerArchiveFileKind(const ArchiveFileKind& kind);
// The kind whose suffix ends path (the longest such suffix), or null.
const ArchiveFileKind* findArchiveFileKind(const std::string& path);
std::vector<ArchiveFileKind> getArchiveFileKinds();

struct ArchiveFileKindRegistration {
    explicit ArchiveFileKindRegistration(const ArchiveFileKind& kind) {
        registerArchiveFileKind(kind);
    }
};

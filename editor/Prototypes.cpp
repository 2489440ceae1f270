/*
 * Reads and writes the editor's element prototypes as one serialized file each in a folder.
 * loadFolder lists the folder, sorts the matching paths and loads each file into a map keyed by
 * the element's own name. writeFolder saves each map entry under its key, after isFileName has
 * vetted that key. A failure in either direction is logged and the file or entry skipped, so one
 * bad file or name never stops the rest.
 */
#include "editor/Prototypes.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/ArchiveFile.h"
#include "model/LevelElement.h"
#include "model/SharedPointerLoading.h"

namespace prototypes {

namespace {

// Each prototype is stored in a file of its name with this after it.
const char* const kFileExtension = ".element";

// getSingletonPtr gives null when no log manager exists, so logging is simply skipped then instead
// of failing.
void logLine(const std::string& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(line);
}

}  // namespace

PrototypeMap loadFolder(const std::string& folder) {
    PrototypeMap prototypes;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; loadFolder then
    // returns an empty map.
    std::filesystem::directory_iterator it(folder, error);
    if (error) return prototypes;
    // Incrementing with an error code ends the listing at the first failure, keeping the files
    // found before it.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        if (it->path().extension() == kFileExtension) files.push_back(it->path());
    }
    // Sorting fixes the load order whatever order the directory gives, and so fixes which file
    // wins: with a.element and b.element both holding "Cube", b.element is loaded last and is
    // kept.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        ElementPtr element;
        try {
            loadFromFile(file.string(), "Element", element);
        } catch (const std::exception& e) {
            logLine("Brindlewick: Couldn't load " + file.string() + " (" + e.what() + ")");
            continue;
        }
        if (!element) {
            logLine("Brindlewick: Couldn't load " + file.string() + " (it holds no element)");
            continue;
        }
        // Keyed by the name stored inside the file, not by the file name, so a file named
        // differently from its element still loads under the element's name.
        prototypes[element->getName()] = element;
    }
    return prototypes;
}

bool isFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // 255 bytes is the longest file name Linux file systems take.
    if (name.size() + std::strlen(kFileExtension) > 255) return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so UTF-8 names are kept; the unsigned cast is what stops
        // those bytes from reading as negative and failing the 0x20 test.
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

int writeFolder(const PrototypeMap& prototypes, const std::string& folder) {
    int written = 0;
    for (const auto& entry : prototypes) {
        const std::string& name = entry.first;
        // A name that is not a plain file name would write somewhere else.
        if (!isFileName(name)) {
            logLine("Brindlewick: Couldn't write the prototype '" + name +
                    "': its name is not a file name");
            continue;
        }
        try {
            // The folder is joined by plain concatenation, so it must already end in a separator:
            // "elements/" plus "Cube" gives "elements/Cube.element".
            saveToFile(folder + name + kFileExtension, "Element", entry.second);
            ++written;
        } catch (const std::exception& e) {
            logLine(std::string("Brindlewick: Couldn't write the prototype: ") + e.what());
        }
    }
    return written;
}

}  // namespace prototypes

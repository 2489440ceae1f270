/*
 * Copies the bundled level files into the player's levels folder and never replaces one already
 * there. installBundledLevels gathers the bundled ".level" files sorted by path and skips names
 * already present. It hands each remaining file to installOne, which copies it to a temporary name
 * and hard-links that into place. Problems go only to the engine log.
 */
#include "app/BundledLevels.h"

#include <OgreLogManager.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

const char* const BundledLevelsFolder = "levels";

namespace {

// Writes nothing when the engine's log manager does not exist yet.
void logProblem(const std::string& text) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
        log->logMessage("installBundledLevels " + text);
    }
}

// Copies source to target unless target exists; true if it was copied.
bool installOne(const fs::path& source, const fs::path& target) {
    // The name carries the process id, so "forest.level" is written as
    // ".forest.level.install-4242" and two running games never share a temporary file.
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() +
                                                       ".install-" + std::to_string(::getpid()));
    std::error_code error;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
    if (error) {
        logProblem("could not copy '" + source.string() + "': " + error.message());
        fs::remove(temporary, error);
        return false;
    }
    // A hard link fails when the name is taken, so a level that appeared in
    // the meantime is not replaced either.
    const bool linked = ::link(temporary.c_str(), target.c_str()) == 0;
    // errno is saved at once, because the removal below may change it.
    const int linkError = errno;
    fs::remove(temporary, error);
    // EEXIST only means the level appeared meanwhile, so it is left unreported.
    if (!linked && linkError != EEXIST) {
        logProblem("could not install '" + target.string() + "': " + std::strerror(linkError));
    }
    return linked;
}

}  // namespace

std::vector<std::string> installBundledLevels(const std::string& bundledFolder,
                                              const std::string& levelsFolder) {
    std::vector<std::string> installed;
    std::error_code error;
    if (!fs::is_directory(bundledFolder, error)) {
        logProblem("found no bundled levels in '" + bundledFolder + "'");
        return installed;
    }
    fs::create_directories(levelsFolder, error);
    if (error) {
        logProblem("could not make '" + levelsFolder + "': " + error.message());
        return installed;
    }
    std::vector<fs::path> bundled;
    for (fs::directory_iterator it(bundledFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".level" && it->is_regular_file(error)) {
            bundled.push_back(it->path());
        }
    }
    // Sorting makes the install order and the returned names independent of directory order.
    std::sort(bundled.begin(), bundled.end());
    for (const fs::path& source : bundled) {
        const fs::path target = fs::path(levelsFolder) / source.filename();
        // symlink_status also counts a dangling symlink as present, so such a link is left alone.
        if (fs::exists(fs::symlink_status(target, error))) continue;
        if (installOne(source, target)) installed.push_back(source.filename().string());
    }
    return installed;
}

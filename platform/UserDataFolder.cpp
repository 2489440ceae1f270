/*
 * Builds the paths of the player's data folders from the environment and creates them on demand.
 * Each getter starts from xdgDataHome, and createUserDataFolders makes every folder and then
 * clears leftover temporaries in it.
 */
#include "platform/UserDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/AtomicFile.h"

namespace {

// The base of per-user data by the XDG rules: an absolute $XDG_DATA_HOME, or
// ~/.local/share, with the home from $HOME or the password database.
std::string xdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        // Last resort when neither $HOME nor the password entry gives a home.
        home = "/tmp";
    }
    return home + "/.local/share";
}

}  // namespace

std::string getUserDataFolder() {
    return xdgDataHome() + "/Moorfield Games/Brindlewick/1.0/";
}

std::string getSavesFolder() {
    return getUserDataFolder() + "/Saves/";
}

std::string getLevelsFolder() {
    return getUserDataFolder() + "/Levels/";
}

std::string getElementsFolder() {
    return getUserDataFolder() + "/Elements/";
}

void createUserDataFolders() {
    for (const std::string& folder :
         {getUserDataFolder(), getSavesFolder(), getLevelsFolder(), getElementsFolder()}) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // Fails on an error, or when the path is not a folder, such as a plain file of that name.
        if (error || !std::filesystem::is_directory(folder)) {
            throw std::runtime_error("Could not create the folder '" + folder +
                                     "': " + (error ? error.message() : "not a folder"));
        }
        // Cleaned only once the folder is known to exist.
        removeAbandonedTemporaryFiles(folder);
    }
}

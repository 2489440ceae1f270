#include "screens/SavedGameChoice.h"

#include <OgreLogManager.h>

#include <exception>
#include <filesystem>
#include <system_error>

const char* const SavedGameChoice::Prompt = "Please select a save game to continue from:";

SavedGameChoice::SavedGameChoice(StateContext& context, const std::string& screenName)
    : FileChoiceScreen(context, savedGames(screenName, Prompt)) {}

SavedGameChoice::~SavedGameChoice() = default;

void SavedGameChoice::choose(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        // Gone since the list was read: say so and offer what is there now.
        refreshList();
        showProblem("The saved game \"" + name + "\" is no longer there.");
        return;
    }
    try {
        game = Game::load(path);
    } catch (const std::exception& failure) {
        // The reason goes to the log; the player reads one line.
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
            log->logMessage("SavedGameChoice::choose: " + std::string(failure.what()));
        }
        showProblem("The saved game \"" + name + "\" cannot be read.");
        return;
    }
    goOn();
}

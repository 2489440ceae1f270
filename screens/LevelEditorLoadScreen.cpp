/*
 * Lists the levels and opens the editor through the given starter, either on the chosen file or,
 * when nothing is chosen, with an empty path. A file that vanished refreshes the list. If the
 * editor fails to start, the reason is logged, the screen's GUI comes back and a one-line problem
 * is shown.
 */
#include "screens/LevelEditorLoadScreen.h"

#include <OgreLogManager.h>

#include <exception>
#include <filesystem>
#include <system_error>

#include "editor/LevelEditor.h"

// Builds the editor state for the path; continueWithoutChoice passes an empty path here.
OgreListener* createLevelEditor(StateContext& context, const std::string& levelPath) {
    return new LevelEditor(context, levelPath);
}

// The two-line prompt is indented on its second line to sit under the first.
const char* const LevelEditorLoadScreen::Prompt =
    "Please select a level to edit, if no level is selected \n          then a new one will be "
    "created.";

namespace {

FileChoiceScreen::Parameters editorParameters() {
    FileChoiceScreen::Parameters parameters =
        FileChoiceScreen::levels("LevelEditorLoadScreen", LevelEditorLoadScreen::Prompt);
    // The two-line prompt takes twice the default height, 0.04 to 0.08, and the list moves down by
    // the same 0.04, from 0.52 to 0.56, so it stays below the prompt.
    parameters.promptSize = {0.4f, 0.08f};
    parameters.listPosition = {0.45f, 0.56f};
    return parameters;
}

}  // namespace

LevelEditorLoadScreen::LevelEditorLoadScreen(StateContext& context, const EditorStarter& starter)
    : FileChoiceScreen(context, editorParameters()), starter(starter) {}

LevelEditorLoadScreen::~LevelEditorLoadScreen() = default;

void LevelEditorLoadScreen::choose(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code error;
    // The error code keeps a failing check from throwing, and any error counts as the file being
    // gone.
    if (!std::filesystem::is_regular_file(path, error)) {
        // Gone since the list was read: say so and offer what is there now.
        refreshList();
        showProblem("The level \"" + name + "\" is no longer there.");
        return;
    }
    if (!openEditor(path)) showProblem("The level \"" + name + "\" cannot be opened.");
}

void LevelEditorLoadScreen::continueWithoutChoice() {
    if (!openEditor("")) showProblem("The level editor could not start.");
}

bool LevelEditorLoadScreen::openEditor(const std::string& levelPath) {
    // The sheet is hidden while the starter runs; a null state or a caught std::exception falls
    // through to restoreGui, which shows the list again.
    hideGui();
    try {
        OgreListener* editor = starter(context, levelPath);
        if (editor) {
            replaceBy(editor);
            return true;
        }
    } catch (const std::exception& failure) {
        // The reason goes to the log; the designer reads one line.
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
            log->logMessage("LevelEditorLoadScreen: " + std::string(failure.what()));
        }
    }
    restoreGui();
    return false;
}

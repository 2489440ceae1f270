// The screen the main menu's Level Editor button opens: the levels, and the
// chosen one is opened in the level editor; Continue with nothing chosen
// opens the editor on a new level. A level that cannot be opened keeps the
// screen up with one line saying so.
#pragma once

#include <functional>
#include <string>

#include "screens/FileChoiceScreen.h"

// Makes the level editor on the level file at levelPath, or on a new level
// when the path is empty. Throws std::exception when the level cannot be
// read or built.
typedef std::function<OgreListener*(StateContext&, const std::string& levelPath)> EditorStarter;
OgreListener* createLevelEditor(StateContext& context, const std::string& levelPath);

class LevelEditorLoadScreen : public FileChoiceScreen {
public:
    explicit LevelEditorLoadScreen(StateContext& context,
                                   const EditorStarter& starter = &createLevelEditor);
    ~LevelEditorLoadScreen() override;

    static const char* const Prompt;

private:
    void choose(const std::string& name) override;
    void continueWithoutChoice() override;

    // Replaces this screen by the editor on that path; false (the screen
    // stays, its GUI back) when the editor cannot open it.
    bool openEditor(const std::string& levelPath);

    EditorStarter starter;
};

// The recipe of the screens that offer the files of one folder in a list
// (saved games, levels) and go on with the one the player picks: a prompt,
// the list, Continue and Cancel over the menu's background and title. Each
// screen is this recipe with its own parameter set and its own action for a
// chosen file; the windows are named after the screen ("ContinueGame/Sheet",
// "ContinueGame/ListGameBox", ...).
//
// A screen of this kind derives from FileChoiceScreen, passes its
// Parameters (usually from savedGames() or levels()) and implements
// choose(); it may also say what Continue does with nothing selected.
#pragma once

#include <string>
#include <vector>

#include "screens/GameStarter.h"
#include "screens/GuiScreen.h"

class Game;

namespace CEGUI {
class EventArgs;
class Listbox;
class ListboxItem;
}  // namespace CEGUI

class FileChoiceScreen : public GuiScreen {
public:
    struct Parameters {
        // The class name, which begins every window and image name.
        std::string screenName;
        // The text above the list.
        std::string prompt;
        // The folder listed and the extension of the files offered.
        std::string folder;
        std::string extension;
        // Where the prompt and the list sit (a two-line prompt needs more room).
        Rel promptSize = {0.4f, 0.04f};
        Rel listPosition = {0.45f, 0.52f};
    };
    // The saved games (".sav" in the saves folder) and the levels (".level"
    // in the levels folder), for a screen of that name and prompt.
    static Parameters savedGames(const std::string& screenName, const std::string& prompt);
    static Parameters levels(const std::string& screenName, const std::string& prompt);

    FileChoiceScreen(StateContext& context, const Parameters& parameters);
    ~FileChoiceScreen() override;

    const Parameters& getParameters() const { return parameters; }

    // The names offered, in list order (file names without the extension).
    const std::vector<std::string>& getListedNames() const { return names; }
    // The selected name; empty when nothing is selected.
    std::string getSelectedName() const;
    // Selects the named item; false (and nothing selected) when it is not
    // listed or there is no GUI.
    bool select(const std::string& name);
    // The file of a listed name: folder + name + extension.
    std::string pathOf(const std::string& name) const;

    // The one line that says why a chosen file cannot be used; empty when none.
    std::string getShownProblem() const;

    // What the Continue button does: choose() with the selected name, or
    // continueWithoutChoice() when nothing is selected.
    void continueWithSelection();
    // What a double-click on the list does: choose() the selected name;
    // nothing when nothing is selected.
    void continueFromDoubleClick();
    // Cancel: back to the screen below.
    void cancel();

protected:
    // Goes on with the chosen, listed name.
    virtual void choose(const std::string& name) = 0;
    // Continue with nothing selected; does nothing unless a screen says otherwise.
    virtual void continueWithoutChoice() {}

    // Shows one line under the list saying why the choice cannot be used;
    // the screen stays. An empty text hides the line.
    void showProblem(const std::string& text);
    // Reads the folder again, for example after a listed file vanished.
    void refreshList();

    // Replaces this screen by the in-game state for the game. When its level
    // is not in the levels folder, or the game cannot start, the player is
    // taken back to the main menu, which shows `missingLevel` or the reason.
    void startGame(const InGameStarter& starter, const Game& game, const std::string& missingLevel);

private:
    void fillList();
    bool onContinue(const CEGUI::EventArgs& args);
    bool onDoubleClick(const CEGUI::EventArgs& args);
    bool onCancel(const CEGUI::EventArgs& args);
    bool onSelectionChanged(const CEGUI::EventArgs& args);
    void markSelection();

    Parameters parameters;
    std::vector<std::string> names;
    CEGUI::Listbox* list = nullptr;
    CEGUI::Window* problemText = nullptr;
    std::string problem;
};

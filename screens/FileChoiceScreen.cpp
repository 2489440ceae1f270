/*
 * Builds a screen that lists the names listFileNames finds for one folder and extension, and lets
 * the player pick one. Parameters choose folder, extension, prompt and layout; savedGames and
 * levels give the two usual sets. The constructor fills the list and wires Continue, Cancel,
 * double-click and selection change to handlers. names stays in the list's row order, so
 * getSelectedName maps the selected row back through it. startGame is where a chosen file finally
 * leads.
 */
#include "screens/FileChoiceScreen.h"

#include <CEGUI/CEGUI.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "model/Game.h"
#include "platform/UserDataFolder.h"
#include "screens/FileList.h"
#include "screens/MainMenuMessage.h"

namespace {

// The selected row is a bright bar with dark text, the others light text on
// the list's dark ground: the mark is the bar itself, not only a hue.
const CEGUI::Colour SelectionBar(0.95f, 0.78f, 0.32f, 0.95f);
// Dark text for the selected row, so it stands out on the bright bar; white for the rest.
const CEGUI::Colour SelectedText(0.08f, 0.06f, 0.04f, 1.0f);
const CEGUI::Colour ItemText(1.0f, 1.0f, 1.0f, 1.0f);
const char* const SelectionBrush = "TaharezLook/ListboxSelectionBrush";
// The list's height as a share of the screen, also used to place the problem line just below the
// list.
const float ListHeight = 0.3f;

}  // namespace

FileChoiceScreen::Parameters FileChoiceScreen::savedGames(const std::string& screenName,
                                                          const std::string& prompt) {
    Parameters parameters;
    parameters.screenName = screenName;
    parameters.prompt = prompt;
    parameters.folder = getSavesFolder();
    parameters.extension = ".sav";
    return parameters;
}

FileChoiceScreen::Parameters FileChoiceScreen::levels(const std::string& screenName,
                                                      const std::string& prompt) {
    // Everything but folder and extension is the same as for saved games.
    Parameters parameters = savedGames(screenName, prompt);
    parameters.folder = getLevelsFolder();
    parameters.extension = ".level";
    return parameters;
}

FileChoiceScreen::FileChoiceScreen(StateContext& context, const Parameters& parameters)
    : GuiScreen(context), parameters(parameters) {
    // Read before the GUI check, so a screen without a GUI still has its names.
    names = listFileNames(parameters.folder, parameters.extension);
    if (!hasGui()) return;
    const std::string& screen = parameters.screenName;
    createSheet(screen + "/Sheet");

    addImage(screen + "/MainBackground", "main_menu_background.png");
    addImageWindow(screen + "/MainBackground", screen + "/MainBackground", {1, 1}, {0, 0});
    addImage(screen + "/ContinueButton", "continue.png");
    addImageButton(screen + "/ContinueButton", screen + "/ContinueButton",
                   screen + "/ContinueButton", screen + "/ContinueButton", {0.12f, 0.05f},
                   {0.6f, 0.9f}, CEGUI::Event::Subscriber(&FileChoiceScreen::onContinue, this));
    addImage(screen + "/CancelButton", "cancel.png");
    addImageButton(screen + "/CancelButton", screen + "/CancelButton", screen + "/CancelButton",
                   screen + "/CancelButton", {0.1f, 0.05f}, {0.45f, 0.9f},
                   CEGUI::Event::Subscriber(&FileChoiceScreen::onCancel, this));
    addImage(screen + "/Title", "title.png");
    addImageWindow(screen + "/Title", screen + "/Title", {0.4f, 0.1f}, {0.43f, 0.35f});
    addStaticText(screen + "/PromptText", parameters.prompt, parameters.promptSize, {0.45f, 0.47f});

    // Why the chosen file cannot be used: one line between list and buttons.
    problemText = addStaticText(screen + "/ProblemText", "", {0.5f, 0.035f},
                                {0.45f, parameters.listPosition.y + ListHeight + 0.005f});
    problemText->setProperty("TextColours", "FFFF7050");
    problemText->hide();

    list = static_cast<CEGUI::Listbox*>(addWindow("TaharezLook/Listbox", screen + "/ListGameBox",
                                                  {0.4f, ListHeight}, parameters.listPosition));
    list->setAlwaysOnTop(true);
    list->setMultiselectEnabled(false);
    list->setShowHorzScrollbar(false);
    // Needs list to be set just above; before that, fillList returns at once.
    fillList();
    list->subscribeEvent(CEGUI::Window::EventMouseDoubleClick,
                         CEGUI::Event::Subscriber(&FileChoiceScreen::onDoubleClick, this));
    list->subscribeEvent(CEGUI::Listbox::EventSelectionChanged,
                         CEGUI::Event::Subscriber(&FileChoiceScreen::onSelectionChanged, this));
    refreshMouse();
}

FileChoiceScreen::~FileChoiceScreen() = default;

void FileChoiceScreen::fillList() {
    if (!list) return;
    // Cleared first, so a refresh replaces the rows instead of adding to them.
    list->resetList();
    for (const std::string& name : names) {
        auto* item = new CEGUI::ListboxTextItem(guiText(name));
        item->setSelectionColours(SelectionBar);
        item->setSelectionBrushImage(SelectionBrush);
        item->setTextColours(ItemText);
        list->addItem(item);
    }
}

void FileChoiceScreen::refreshList() {
    names = listFileNames(parameters.folder, parameters.extension);
    fillList();
}

std::string FileChoiceScreen::getSelectedName() const {
    if (!list) return std::string();
    const CEGUI::ListboxItem* item = list->getFirstSelectedItem();
    if (!item) return std::string();
    // Items are made in the order of the names, so the index finds the name
    // as it was read (the GUI's own text would not give back every byte).
    const std::size_t index = list->getItemIndex(item);
    // The bound check turns a row with no matching name into no choice.
    return index < names.size() ? names[index] : std::string();
}

bool FileChoiceScreen::select(const std::string& name) {
    if (!list) return false;
    // The old selection is cleared even when the name is not found, which leaves nothing selected
    // and returns false.
    list->clearAllSelections();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        // Row i holds names[i], since fillList added the rows in that order.
        list->setItemSelectState(i, true);
        list->ensureItemIsVisible(i);
        return true;
    }
    return false;
}

std::string FileChoiceScreen::pathOf(const std::string& name) const {
    // For example, the saves folder + "Ann" + ".sav"; names carry neither the folder nor the
    // extension.
    return parameters.folder + name + parameters.extension;
}

std::string FileChoiceScreen::getShownProblem() const {
    return problem;
}

void FileChoiceScreen::showProblem(const std::string& text) {
    // Kept even without a GUI, so getShownProblem still reports it.
    problem = text;
    if (!problemText) return;
    problemText->setText(guiText(text));
    // An empty text hides the line.
    problemText->setVisible(!text.empty());
}

void FileChoiceScreen::continueWithSelection() {
    const std::string name = getSelectedName();
    if (name.empty()) {
        // What Continue does with nothing selected is up to continueWithoutChoice.
        continueWithoutChoice();
    } else {
        choose(name);
    }
}

void FileChoiceScreen::continueFromDoubleClick() {
    const std::string name = getSelectedName();
    // A double-click that leaves nothing selected does nothing.
    if (!name.empty()) choose(name);
}

void FileChoiceScreen::cancel() {
    endScreen();
}

void FileChoiceScreen::startGame(const InGameStarter& starter, const Game& game,
                                 const std::string& missingLevel) {
    const std::string level = game.getCurrentLevelFilename();
    std::error_code error;
    // Only a save that names a level is checked. The error_code form does not throw, so an
    // unreadable levels folder also counts as a missing level and leads back to the main menu.
    if (!level.empty() && !std::filesystem::is_regular_file(getLevelsFolder() + level, error)) {
        postMainMenuMessage(missingLevel);
        endScreen();
        return;
    }
    hideGui();
    try {
        OgreListener* state = starter(context, game);
        // A null state becomes an exception, so it takes the same way back to the main menu as a
        // starter that throws.
        if (!state) throw std::runtime_error("The game could not be started.");
        // Reached only with a state in hand; this screen is replaced rather than ended.
        replaceBy(state);
    } catch (const std::exception& failure) {
        // Back to the main menu, which shows why.
        postMainMenuMessage(failure.what());
        endScreen();
    }
}

void FileChoiceScreen::markSelection() {
    if (!list) return;
    for (std::size_t i = 0; i < list->getItemCount(); ++i) {
        auto* item = static_cast<CEGUI::ListboxTextItem*>(list->getListboxItemFromIndex(i));
        // Selected rows get dark text over the bar and the others white, so the colours follow
        // each change of selection.
        item->setTextColours(item->isSelected() ? SelectedText : ItemText);
        // The item keeps its text laid out with the old colours until its
        // text is set again.
        item->setText(item->getText());
    }
    // Redraws the list with the new colours.
    list->invalidate();
}

bool FileChoiceScreen::onContinue(const CEGUI::EventArgs&) {
    // Ignored once the screen has stopped running.
    if (running) continueWithSelection();
    return true;
}

bool FileChoiceScreen::onDoubleClick(const CEGUI::EventArgs&) {
    if (running) continueFromDoubleClick();
    return true;
}

// Cancel has no running check, so endScreen is called on every press.
bool FileChoiceScreen::onCancel(const CEGUI::EventArgs&) {
    cancel();
    return true;
}

bool FileChoiceScreen::onSelectionChanged(const CEGUI::EventArgs&) {
    markSelection();
    // A new choice: the last one's problem no longer applies.
    showProblem("");
    return true;
}

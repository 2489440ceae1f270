// A window of the level editor that says something and offers buttons: the
// question before leaving with unsaved changes (save, leave without saving,
// stay), the offer to restore a recovery file, and plain messages (a level
// that could not be written, the checks after saving) with an OK button.
// It stays on top and holds the input until one of its buttons is pressed.
#pragma once

#include <CEGUI/Event.h>

#include <functional>
#include <string>
#include <vector>

namespace CEGUI {
class Window;
class EventArgs;
}  // namespace CEGUI

class ChoiceWindow {
public:
    struct Choice {
        std::string caption;
        std::function<void()> action;
    };

    // The window name + "/Text" and + "/Button0", "/Button1", ...
    ChoiceWindow(CEGUI::Window* sheet, const std::string& windowName, const std::string& title,
                 const std::string& message, std::vector<Choice> choices);
    ~ChoiceWindow();
    ChoiceWindow(const ChoiceWindow&) = delete;
    ChoiceWindow& operator=(const ChoiceWindow&) = delete;

    std::string getMessage() const { return mMessage; }
    const std::vector<Choice>& getChoices() const { return mChoices; }
    // Presses the button with that caption (as the designer would); false
    // when there is none. The window is closed before the action runs.
    bool choose(const std::string& caption);

    // Runs after a button was pressed, with the window's action (the owner
    // destroys the window and then runs it).
    std::function<void(std::function<void()>)> onChosen;

private:
    bool onButton(const CEGUI::EventArgs& args);

    std::string mMessage;
    std::vector<Choice> mChoices;
    CEGUI::Window* mFrame = nullptr;
};

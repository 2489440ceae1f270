/*
 * Builds a modal, always-on-top frame holding the message and one button per choice, then turns a
 * button press into a call of onChosen with that choice's action. Each button's ID is its index in
 * mChoices. onButton maps the ID back to a caption and goes through choose, the same path the
 * editor's keys use. With a null sheet nothing is built, but choose still works on the stored
 * choices.
 */
#include "editor/ChoiceWindow.h"

#include <CEGUI/CEGUI.h>

#include "editor/EditorGui.h"

ChoiceWindow::ChoiceWindow(CEGUI::Window* sheet, const std::string& windowName,
                           const std::string& title, const std::string& message,
                           std::vector<Choice> choices)
    : mMessage(message), mChoices(std::move(choices)) {
    if (!sheet) return;
    using editorgui::Rel;
    mFrame = editorgui::create("TaharezLook/FrameWindow", windowName, sheet, Rel{0.5f, 0.36f},
                               Rel{0.35f, 0.3f});
    mFrame->setText(editorgui::text(title));
    mFrame->setAlwaysOnTop(true);
    mFrame->setProperty("SizingEnabled", "false");
    mFrame->setProperty("CloseButtonEnabled", "false");
    mFrame->setModalState(true);
    CEGUI::Window* text = editorgui::create("TaharezLook/StaticText", windowName + "/Text", mFrame,
                                            Rel{0.9f, 0.62f}, Rel{0.05f, 0.05f});
    text->setProperty("FrameEnabled", "false");
    text->setProperty("HorzFormatting", "WordWrapLeftAligned");
    text->setProperty("VertFormatting", "TopAligned");
    text->setText(editorgui::text(message));
    // The buttons share 0.9 of the frame's width. Three choices make each slot 0.3 wide, with
    // buttons 0.27 wide at x = 0.05, 0.35 and 0.65. With no choices the width is divided by 1 and
    // no buttons are made.
    const float width = 0.9f / static_cast<float>(mChoices.size() ? mChoices.size() : 1);
    for (std::size_t i = 0; i < mChoices.size(); ++i) {
        CEGUI::Window* button = editorgui::create(
            "TaharezLook/Button", windowName + "/Button" + std::to_string(i), mFrame,
            Rel{width - 0.03f, 0.18f}, Rel{0.05f + width * static_cast<float>(i), 0.74f});
        button->setText(editorgui::text(mChoices[i].caption));
        button->setID(static_cast<unsigned int>(i));
        button->subscribeEvent(CEGUI::PushButton::EventClicked,
                               CEGUI::Event::Subscriber(&ChoiceWindow::onButton, this));
    }
    mFrame->activate();
}

ChoiceWindow::~ChoiceWindow() {
    if (mFrame) {
        // Releases the hold on input before the frame is destroyed.
        mFrame->setModalState(false);
        CEGUI::WindowManager::getSingleton().destroyWindow(mFrame);
    }
}

bool ChoiceWindow::choose(const std::string& caption) {
    for (const Choice& choice : mChoices) {
        // The first choice with a matching caption wins. When onChosen is not set, a match still
        // returns true but no action runs.
        if (choice.caption != caption) continue;
        // A copy: running onChosen destroys this window.
        std::function<void()> action = choice.action;
        if (onChosen) onChosen(action);
        return true;
    }
    return false;
}

bool ChoiceWindow::onButton(const CEGUI::EventArgs& args) {
    const auto& windowArgs = static_cast<const CEGUI::WindowEventArgs&>(args);
    const std::size_t index = windowArgs.window->getID();
    // IDs outside the list of choices are ignored, and the event still counts as handled.
    if (index < mChoices.size()) choose(mChoices[index].caption);
    return true;
}

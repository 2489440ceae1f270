/*
 * Builds a full-window CEGUI sheet holding one Quit button, makes it the GUI context's root, and
 * ends the screen through endScreen when the button is clicked. Another screen may replace the
 * root, cursor or font, so frameStarted reapplies them through showSheet on every frame before the
 * base MenuScreen handling. The destructor detaches the sheet only while it is still the root and
 * then destroys it, so the context is not left holding a destroyed window. Without a GUI system
 * nothing is built and sheet stays null, so showSheet and the destructor do nothing.
 */
#include "app/PlaceholderMenu.h"

#include <CEGUI/CEGUI.h>

PlaceholderMenu::PlaceholderMenu(StateContext& context) : MenuScreen(context) {
    if (!context.guiSystem) return;
    // Loads the scheme only when no earlier screen has defined it.
    if (!CEGUI::SchemeManager::getSingleton().isDefined("TaharezLook")) {
        CEGUI::SchemeManager::getSingleton().createFromFile("TaharezLook.scheme");
    }
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    sheet = windows.createWindow("DefaultWindow", "MainMenu");
    // Each UDim is (scale, offset): scales 0 to 1 on both axes make the sheet fill its parent.
    sheet->setArea(
        CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));

    CEGUI::Window* quit = windows.createWindow("TaharezLook/Button", "MainMenu/QuitButton");
    quit->setText("Quit");
    // The button spans 40% to 60% of the width and 60% to 68% of the height, which centres it
    // horizontally in the lower part of the screen.
    quit->setArea(CEGUI::URect(CEGUI::UDim(0.4f, 0), CEGUI::UDim(0.6f, 0), CEGUI::UDim(0.6f, 0),
                               CEGUI::UDim(0.68f, 0)));
    quit->subscribeEvent(CEGUI::PushButton::EventClicked,
                         CEGUI::Event::Subscriber(&PlaceholderMenu::onQuitClicked, this));
    sheet->addChild(quit);
    showSheet();
}

PlaceholderMenu::~PlaceholderMenu() {
    if (!sheet) return;
    CEGUI::GUIContext* gui = guiContext();
    if (gui && gui->getRootWindow() == sheet) gui->setRootWindow(nullptr);
    CEGUI::WindowManager::getSingleton().destroyWindow(sheet);
}

void PlaceholderMenu::showSheet() {
    CEGUI::GUIContext* gui = guiContext();
    if (!gui || !sheet) return;
    // Resets the root only when it differs, so calling this every frame does not rebuild the
    // context's root each time.
    if (gui->getRootWindow() != sheet) gui->setRootWindow(sheet);
    gui->getMouseCursor().setDefaultImage("TaharezLook/MouseArrow");
    gui->getMouseCursor().show();
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    // When the font is not defined, the context keeps its current default font.
    if (fonts.isDefined("Corinthian-12")) gui->setDefaultFont("Corinthian-12");
    sheet->show();
}

bool PlaceholderMenu::frameStarted(const Ogre::FrameEvent& evt) {
    showSheet();
    return MenuScreen::frameStarted(evt);
}

// Returning true tells CEGUI the click was handled.
bool PlaceholderMenu::onQuitClicked(const CEGUI::EventArgs&) {
    endScreen();
    return true;
}

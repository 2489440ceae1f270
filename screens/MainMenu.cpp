/*
 * Builds the menu sheet once from a table of buttons, each bound to a handler that hides the menu
 * and opens another screen over it. The menu also holds a message window, hidden at first. Each
 * frame, messages that other screens posted through postMainMenuMessage are taken and shown in
 * that window. Closing it, by its close box or its OK button, only hides it again.
 */
#include "screens/MainMenu.h"

#include <CEGUI/CEGUI.h>

#include "platform/HeadlessGui.h"
#include "screens/ContinueGame.h"
#include "screens/Credits.h"
#include "screens/LevelEditorLoadScreen.h"
#include "screens/LoadGame.h"
#include "screens/MainMenuMessage.h"
#include "screens/NewGame.h"

MainMenu::MainMenu(StateContext& context) : GuiScreen(context) {
    // Without a GUI nothing is built: messageWindow stays null, so messages taken in frameStarted
    // are dropped and isMessageShown reports false.
    if (!hasGui()) return;
    HeadlessGui::loadGameSkin();
    CEGUI::GUIContext* gui = guiContext();
    gui->getMouseCursor().setDefaultImage(DefaultCursor);
    gui->setDefaultFont(DefaultFont);

    createSheet("MainMenu/Sheet");
    addImage("MainMenu/MainBackground", "main_menu_background.png");
    addImageWindow("MainMenu/MainBackground", "MainMenu/MainBackground", {1, 1}, {0, 0});

    // One row per menu button. The window name and the image base name usually match, and the file
    // stem gives the picture files. Size and position are relative to the sheet, and handler is
    // the member called on a click.
    struct Button {
        const char* window;
        const char* images;
        const char* file;
        Rel size;
        Rel position;
        bool (MainMenu::*handler)(const CEGUI::EventArgs&);
    };
    const Button buttons[] = {
        {"MainMenu/NewGameButton",
         "MainMenu/NewGameButton",
         "new",
         {0.25f, 0.05f},
         {0.45f, 0.51f},
         &MainMenu::onNewGame},
        // The continue button's images carry a longer name than the window.
        {"MainMenu/ContinueButton",
         "MainMenu/ContinueGameButton",
         "continue",
         {0.25f, 0.05f},
         {0.45f, 0.59f},
         &MainMenu::onContinue},
        {"MainMenu/LoadGameButton",
         "MainMenu/LoadGameButton",
         "load",
         {0.25f, 0.05f},
         {0.45f, 0.67f},
         &MainMenu::onLoadGame},
        {"MainMenu/LevelEditorButton",
         "MainMenu/LevelEditorButton",
         "level",
         {0.25f, 0.05f},
         {0.45f, 0.75f},
         &MainMenu::onLevelEditor},
        {"MainMenu/CreditsButton",
         "MainMenu/CreditsButton",
         "credits",
         {0.17f, 0.05f},
         {0.45f, 0.83f},
         &MainMenu::onCredits},
        {"MainMenu/QuitButton",
         "MainMenu/QuitButton",
         "quit",
         {0.13f, 0.05f},
         {0.45f, 0.91f},
         &MainMenu::onQuit},
    };
    // For the Continue row this gives images "MainMenu/ContinueGameButton_Normal" and so on, from
    // "btn_continue_norm.png", "btn_continue_hover.png" and "btn_continue_down.png", on the window
    // "MainMenu/ContinueButton".
    for (const Button& button : buttons) {
        // Images: base name + "_Normal", "_Hover", "_Pushed", from the files
        // "btn_<file>_norm.png", "_hover.png" and "_down.png".
        const std::string base = button.images;
        const std::string file = std::string("btn_") + button.file;
        addImage(base + "_Normal", file + "_norm.png");
        addImage(base + "_Hover", file + "_hover.png");
        addImage(base + "_Pushed", file + "_down.png");
        addImageButton(button.window, base + "_Normal", base + "_Hover", base + "_Pushed",
                       button.size, button.position,
                       CEGUI::Event::Subscriber(button.handler, this));
    }

    // The new-game screen shows this image by the name "MainMenu/Title", so it has to stay
    // registered here.
    addImage("MainMenu/Title", "title.png");
    addImageWindow("MainMenu/Title", "MainMenu/Title", {0.4f, 0.1f}, {0.43f, 0.35f});

    // The message window, hidden until a message comes.
    messageWindow =
        addWindow("TaharezLook/FrameWindow", "MainMenu/MessageWindow", {0.5f, 0.3f}, {0.25f, 0.3f});
    // Kept above the buttons so it covers the menu while shown.
    messageWindow->setAlwaysOnTop(true);
    messageWindow->setText("Brindlewick");
    messageWindow->setProperty("SizingEnabled", "false");
    // The close box and the OK button share onMessageClosed.
    messageWindow->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                                  CEGUI::Event::Subscriber(&MainMenu::onMessageClosed, this));
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    // The text and OK button are children of the frame, so their areas are fractions of the frame
    // window. The text takes 5% to 72% of its height, and the button sits below it, from 76% to
    // 94%.
    messageText = windows.createWindow("TaharezLook/StaticText", "MainMenu/MessageText");
    messageText->setArea(CEGUI::URect(CEGUI::UDim(0.05f, 0), CEGUI::UDim(0.05f, 0),
                                      CEGUI::UDim(0.95f, 0), CEGUI::UDim(0.72f, 0)));
    messageText->setProperty("FrameEnabled", "false");
    messageText->setProperty("BackgroundEnabled", "false");
    messageText->setProperty("HorzFormatting", "WordWrapLeftAligned");
    messageWindow->addChild(messageText);
    CEGUI::Window* ok = windows.createWindow("TaharezLook/Button", "MainMenu/MessageOkButton");
    ok->setArea(CEGUI::URect(CEGUI::UDim(0.4f, 0), CEGUI::UDim(0.76f, 0), CEGUI::UDim(0.6f, 0),
                             CEGUI::UDim(0.94f, 0)));
    ok->setText("OK");
    ok->subscribeEvent(CEGUI::PushButton::EventClicked,
                       CEGUI::Event::Subscriber(&MainMenu::onMessageClosed, this));
    messageWindow->addChild(ok);
    // Hidden until frameStarted finds a message.
    messageWindow->hide();

    refreshMouse();
}

MainMenu::~MainMenu() = default;

// takeMainMenuMessages empties the store, so each message is shown once. A message that comes
// while the window is already up replaces its text instead of queueing behind it.
bool MainMenu::frameStarted(const Ogre::FrameEvent& evt) {
    const std::string messages = takeMainMenuMessages();
    if (!messages.empty()) showMessage(messages);
    return GuiScreen::frameStarted(evt);
}

void MainMenu::showMessage(const std::string& text) {
    if (!messageWindow) return;
    messageText->setText(guiText(text));
    messageWindow->show();
    // Gives the window focus as well as showing it, so it is the active window over the menu.
    messageWindow->activate();
}

bool MainMenu::isMessageShown() const {
    return messageWindow && messageWindow->isVisible();
}

// Each handler returns true so that CEGUI treats the click as handled.
bool MainMenu::onNewGame(const CEGUI::EventArgs&) {
    // The menu is hidden before the new screen builds its own sheet.
    hideGui();
    openState(new NewGame(context));
    return true;
}

bool MainMenu::onContinue(const CEGUI::EventArgs&) {
    hideGui();
    openState(new ContinueGame(context));
    return true;
}

bool MainMenu::onLoadGame(const CEGUI::EventArgs&) {
    hideGui();
    openState(new LoadGame(context));
    return true;
}

bool MainMenu::onLevelEditor(const CEGUI::EventArgs&) {
    hideGui();
    openState(new LevelEditorLoadScreen(context));
    return true;
}

bool MainMenu::onCredits(const CEGUI::EventArgs&) {
    hideGui();
    openState(new Credits(context));
    return true;
}

// Unlike the other handlers, this one does not hide the GUI first.
bool MainMenu::onQuit(const CEGUI::EventArgs&) {
    endScreen();
    return true;
}

// The text is left as it is; the next showMessage overwrites it.
bool MainMenu::onMessageClosed(const CEGUI::EventArgs&) {
    messageWindow->hide();
    return true;
}

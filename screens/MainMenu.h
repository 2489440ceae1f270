// The main menu: the first screen and the bottom of the state stack for the
// whole run. It does the one-time GUI set-up (skin, cursor, font), opens the
// other screens on top of itself, and ends the game when it ends. A message
// that another screen leaves for it (a level that could not be loaded) is
// shown in a window on top of the menu.
#pragma once

#include <string>

#include "screens/GuiScreen.h"

namespace CEGUI {
class EventArgs;
}

class MainMenu : public GuiScreen {
public:
    explicit MainMenu(StateContext& context);
    ~MainMenu() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;

    // Shows a message window on top of the menu until the player closes it.
    void showMessage(const std::string& text);
    bool isMessageShown() const;

private:
    bool onNewGame(const CEGUI::EventArgs& args);
    bool onContinue(const CEGUI::EventArgs& args);
    bool onLoadGame(const CEGUI::EventArgs& args);
    bool onLevelEditor(const CEGUI::EventArgs& args);
    bool onCredits(const CEGUI::EventArgs& args);
    bool onQuit(const CEGUI::EventArgs& args);
    bool onMessageClosed(const CEGUI::EventArgs& args);

    CEGUI::Window* messageWindow = nullptr;
    CEGUI::Window* messageText = nullptr;
};

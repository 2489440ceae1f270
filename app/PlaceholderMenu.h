// A plain main menu with a Quit button, the game's first screen until the
// real main menu takes its place.
#pragma once

#include "app/MenuScreen.h"

namespace CEGUI {
class Window;
class EventArgs;
}  // namespace CEGUI

class PlaceholderMenu : public MenuScreen {
public:
    explicit PlaceholderMenu(StateContext& context);
    ~PlaceholderMenu() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;

private:
    bool onQuitClicked(const CEGUI::EventArgs& args);
    // Puts the sheet, cursor and font back: a screen above may have changed them.
    void showSheet();

    CEGUI::Window* sheet = nullptr;
};

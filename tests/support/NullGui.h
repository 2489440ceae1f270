// The game's headless GUI (platform/HeadlessGui.h) with the build's media
// and Debian's CEGUI data, its log in build/test-logs, and helpers to find,
// click and type into windows.
#pragma once

#include <CEGUI/CEGUI.h>

#include <string>

namespace bwtest {

class NullGui {
public:
    // The one GUI system of this test process, made on first use; it lives
    // until the process ends.
    static NullGui& instance();

    CEGUI::System& system() { return *mSystem; }
    CEGUI::GUIContext& context() { return mSystem->getDefaultGUIContext(); }

    // The window of that name below the current sheet (window names hold
    // slashes, which the library's path look-up cannot take); null if none.
    CEGUI::Window* find(const std::string& name);
    static CEGUI::Window* find(CEGUI::Window* root, const std::string& name);

    // Loads the game's GUI skin ("TaharezLookSkin.scheme") unless it is
    // loaded already, as the main menu does once for the whole game: the
    // in-game read-outs and signs are made from it.
    void loadGameSkin();

    // Moves the cursor to the centre of the window and clicks the left
    // button there, through the library's own input handling.
    void click(CEGUI::Window* window);
    // Where the centre of the window is on the screen, in pixels.
    static CEGUI::Vector2f centreOf(CEGUI::Window* window);

    static constexpr float ScreenWidth = 1024;
    static constexpr float ScreenHeight = 768;

private:
    NullGui();
    NullGui(const NullGui&) = delete;
    NullGui& operator=(const NullGui&) = delete;

    CEGUI::System* mSystem = nullptr;
};

}  // namespace bwtest

// The GUI without a display: CEGUI's Null renderer on a 1024 x 768 "screen",
// finding files the way the game's resource group "General" does (our media
// folders, then Debian's CEGUI data). Screens and the read-outs of the game
// can be built, clicked and typed into with no window.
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
    ~NullGui();
    NullGui(const NullGui&) = delete;
    NullGui& operator=(const NullGui&) = delete;
    friend struct NullGuiDeleter;

    CEGUI::System* mSystem = nullptr;
};

}  // namespace bwtest

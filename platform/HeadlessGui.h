// The GUI without a display: CEGUI's Null renderer on a 1024 x 768 "screen",
// finding files the way the game's resource group "General" does (in the
// first of a list of folders that has them). Screens, read-outs and message
// signs can be built, clicked and typed into with no window.
#pragma once

#include <string>
#include <vector>

namespace CEGUI {
class System;
}

namespace HeadlessGui {

constexpr float ScreenWidth = 1024;
constexpr float ScreenHeight = 768;

// The one GUI system of this process, made by the first call (its log goes
// to logFile); later calls return it as it is. It lives until the process
// ends, for the same reason as the headless engine.
CEGUI::System& start(const std::string& logFile, const std::vector<std::string>& folders);
// Null until started.
CEGUI::System* get();

// The game's GUI folders under the build's media folder, then the GUI
// library's own data.
std::vector<std::string> searchFolders(const std::string& mediaDir, const std::string& ceguiDir);

// Loads the game's skin ("TaharezLookSkin.scheme") unless it is loaded
// already (loading it twice would throw the second copy away and unregister
// the window types the first made): the game does at start, the main menu
// too; the in-game read-outs and message signs are made from it.
void loadGameSkin();

}  // namespace HeadlessGui

// The game's application: the frame with the game's window title, fonts and
// state delegator, and the player's options, read at start and written back
// after a normal end.
#pragma once

#include <string>

#include "app/GameOptions.h"
#include "app/OgreApp.h"
#include "gameplay/ScriptedPlayState.h"

class BrindlewickApp : public OgreApp {
public:
    // Loads "options.cfg" from the data folder when it exists. With a level
    // to play by script, the window plays it instead of opening the menu.
    explicit BrindlewickApp(const ScriptedPlayRequest& scriptedPlay = ScriptedPlayRequest());
    // Writes the options back; runs only after a normal end.
    ~BrindlewickApp() override;

    // What the game ends with: 0, or what a scripted play ended with.
    int exitStatus() const { return mExitStatus; }

protected:
    void createRoot() override;
    void createRenderWindow() override;
    // Chooses the level scenes' shadows from "graphics.cfg" and the device.
    void createScene() override;
    void createFrameListener() override;
    void setupGUI() override;

private:
    GameOptions options;
    // Why the options file could not be read, for the log once it exists.
    std::string optionsProblem;
    // False when a bad options file could not be moved aside: it is then
    // not overwritten, so the player's edits survive.
    bool mayWriteOptions = true;
    ScriptedPlayRequest mScriptedPlay;
    int mExitStatus = 0;
};

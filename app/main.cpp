// The entry of the game: set up, run the loop, tear down. Whatever stops the
// game on the way is shown once in an error box and ends it with 1.
#include <exception>
#include <iostream>
#include <stdexcept>

#include "app/BrindlewickApp.h"
#include "app/ExceptionText.h"
#include "gameplay/PlayScript.h"
#include "gameplay/ScriptedPlayState.h"
#include "model/Level.h"
#include "platform/FatalErrorBox.h"
#include "platform/UserDataFolder.h"

namespace {

int fail(std::exception_ptr error) {
    showFatalErrorBox(kFatalErrorCaption, describeException(error));
    return 1;
}

const char* const Usage =
    "usage: brindlewick\n"
    "       brindlewick --play LEVELFILE --script SCRIPT [--close-signs]\n";

// A scripted play is asked for from a terminal: a bad command line or file is
// told there, before any window opens.
bool readScriptedPlay(int argc, char* argv[], ScriptedPlayRequest& request) {
    try {
        request = parseScriptedPlayArguments(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::cerr << "brindlewick: " << e.what() << "\n" << Usage;
        return false;
    }
    if (request.levelPath.empty()) return true;
    try {
        PlayScript::load(request.scriptPath);
        Level::load(request.levelPath);
    } catch (const std::exception& e) {
        std::cerr << "brindlewick: " << e.what() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    ScriptedPlayRequest scriptedPlay;
    if (!readScriptedPlay(argc, argv, scriptedPlay)) return 1;

    // The logs, the engine's settings and the options go here.
    try {
        createUserDataFolders();
    } catch (...) {
        return fail(std::current_exception());
    }

    // Like the loop, set-up failures are shown and end the game, except that
    // the player closing the configuration dialog is a quiet goodbye. After a
    // failure the app is not deleted, so that its teardown does not write the
    // options of a game that never ran; it stays reachable until the end.
    static BrindlewickApp* app = nullptr;
    try {
        app = new BrindlewickApp(scriptedPlay);
        app->go();
    } catch (const ConfigDialogCancelled&) {
        return 1;
    } catch (...) {
        return fail(std::current_exception());
    }

    try {
        app->startRenderLoop();
    } catch (...) {
        return fail(std::current_exception());
    }

    // A normal end: the options are written back as the app goes.
    const int status = app->exitStatus();
    delete app;
    return status;
}

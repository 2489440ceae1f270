// The entry of the game: set up, run the loop, tear down. Whatever stops the
// game on the way is shown once in an error box and ends it with 1.
#include <exception>

#include "app/BrindlewickApp.h"
#include "app/ExceptionText.h"
#include "platform/FatalErrorBox.h"
#include "platform/UserDataFolder.h"

namespace {

int fail(std::exception_ptr error) {
    showFatalErrorBox(kFatalErrorCaption, describeException(error));
    return 1;
}

}  // namespace

int main() {
    // The logs, the engine's settings and the options go here.
    try {
        createUserDataFolders();
    } catch (...) {
        return fail(std::current_exception());
    }

    // Like the loop, set-up failures are shown and end the game, except that
    // the player closing the configuration dialog is a quiet goodbye.
    BrindlewickApp* app = nullptr;
    try {
        app = new BrindlewickApp();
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
    delete app;
    return 0;
}

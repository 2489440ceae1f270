/*
 * Opens the $DISPLAY connection in the constructor, retrying, and closes it in the destructor; an
 * unset or empty $DISPLAY leaves it closed.
 */
#include "platform/XDisplayConnection.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

XDisplayConnection::XDisplayConnection() {
    const char* name = std::getenv("DISPLAY");
    if (!name || name[0] == '\0') return;
    // Up to 20 tries with 100 ms between them: 19 waits, about 1.9 s.
    for (int attempt = 0; attempt < 20 && !mDisplay; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        mDisplay = XOpenDisplay(name);
    }
}

XDisplayConnection::~XDisplayConnection() {
    if (mDisplay) XCloseDisplay(mDisplay);
}

/*
 * Asks the X server where the pointer is relative to the given window, without moving it.
 */
#include "platform/WindowPointer.h"

#include <X11/Xlib.h>

WindowPointer::WindowPointer(_XDisplay* display, unsigned long window)
    : mDisplay(display), mWindow(window) {}

bool WindowPointer::position(int& x, int& y) const {
    if (!mDisplay || !mWindow) return false;
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned int buttons = 0;
    // XQueryPointer gives False when the pointer is on another screen.
    return XQueryPointer(mDisplay, mWindow, &root, &child, &rootX, &rootY, &x, &y, &buttons) ==
           True;
}

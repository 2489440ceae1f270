// Where the system's pointer is in the game's window, asked of the X server.
// The GUI's cursor follows the mouse's relative motion, which stops at the
// window's edge while the pointer goes on (a drag out of the window): this is
// what puts the cursor back under the pointer.
#pragma once

struct _XDisplay;

class WindowPointer {
public:
    // display and window as the renderer's window gives them; the pointer
    // is unknown when either is missing.
    WindowPointer(_XDisplay* display, unsigned long window);

    // The pointer's position in window pixels; false when it is not known
    // (no display, or the pointer on another screen).
    bool position(int& x, int& y) const;

private:
    _XDisplay* mDisplay;
    unsigned long mWindow;
};

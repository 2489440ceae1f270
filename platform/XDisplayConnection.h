// A connection to the X display named by $DISPLAY, held while the engine
// starts. An X server with no clients left resets itself, and refuses
// connections while it does so; keeping one connection open from the probe
// until the engine's renderer holds its own means the renderer never meets a
// resetting server (a crash before the first window, seen under load).
#pragma once

struct _XDisplay;

class XDisplayConnection {
public:
    // Tries for about two seconds: a busy server may refuse for a moment.
    XDisplayConnection();
    ~XDisplayConnection();
    XDisplayConnection(const XDisplayConnection&) = delete;
    XDisplayConnection& operator=(const XDisplayConnection&) = delete;

    bool isOpen() const { return mDisplay != nullptr; }

private:
    _XDisplay* mDisplay = nullptr;
};

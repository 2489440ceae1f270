/*
 * Prints the caption and text to standard error, then, if an X display is named and can be opened,
 * shows them in a fixed-size window with an OK button and blocks until it is dismissed. wrapText
 * turns the text into the dialog's lines. The ErrorDialog constructor sizes, places and maps the
 * window, run waits for the dismissal, and the destructor frees the X resources while the display
 * is still open.
 */
#include "platform/FatalErrorBox.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr size_t kWrapColumn = 90;
// Text beyond this many lines is cut, and the last kept line becomes a note pointing to standard
// error.
constexpr size_t kMaxLines = 40;

// Splits the text into lines, wrapping long ones so that engine error
// descriptions (often one long line) stay readable.
std::vector<std::string> wrapText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Cuts at the last space at or before column 90, or hard at 90 when there is none. For
        // example, a 100-character line with a space at 85 gives 85 characters, then drops the
        // space and leaves 14.
        while (line.size() > kWrapColumn) {
            size_t cut = line.rfind(' ', kWrapColumn);
            if (cut == std::string::npos || cut == 0) cut = kWrapColumn;
            lines.push_back(line.substr(0, cut));
            line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(line);
    }
    // Empty text still yields one line, so the height below always reserves room for at least one.
    if (lines.empty()) lines.emplace_back();
    // With 41 or more lines, only 39 lines of text stay, followed by the note.
    if (lines.size() > kMaxLines) {
        lines.resize(kMaxLines);
        lines.back() = "... (the full text is on the standard error output)";
    }
    return lines;
}

class ErrorDialog {
public:
    ErrorDialog(Display* display, const std::string& caption, const std::string& text)
        : display(display), lines(wrapText(text)) {
        const int screen = DefaultScreen(display);
        font = XLoadQueryFont(display, "fixed");
        // Without the font, a 14-pixel line and 7 pixels per character stand in for the metrics.
        lineHeight = font ? font->ascent + font->descent + 2 : 14;
        // The window is never narrower than 200 pixels of text plus the margins.
        int textWidth = 200;
        for (const std::string& line : lines) {
            const int w = font ? XTextWidth(font, line.c_str(), static_cast<int>(line.size()))
                               : static_cast<int>(line.size()) * 7;
            textWidth = std::max(textWidth, w);
        }
        width = textWidth + 2 * kMargin;
        // Margins frame the text block and the button. For example, 3 lines of 14 pixels give 16 +
        // 42 + 16 + 26 + 16 = 116.
        height = kMargin + static_cast<int>(lines.size()) * lineHeight + kMargin + kButtonHeight +
                 kMargin;
        buttonX = (width - kButtonWidth) / 2;
        buttonY = height - kMargin - kButtonHeight;

        // Centred on the screen, but clamped to 0 when the dialog is larger than the screen.
        const int x = std::max(0, (DisplayWidth(display, screen) - width) / 2);
        const int y = std::max(0, (DisplayHeight(display, screen) - height) / 2);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 1,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XStoreName(display, window, caption.c_str());
        XClassHint classHint;
        char resName[] = "brindlewick-error";
        char resClass[] = "Brindlewick";
        classHint.res_name = resName;
        classHint.res_class = resClass;
        XSetClassHint(display, window, &classHint);
        // A fixed-size dialog.
        XSizeHints* sizeHints = XAllocSizeHints();
        sizeHints->flags = PMinSize | PMaxSize | PPosition;
        sizeHints->min_width = sizeHints->max_width = width;
        sizeHints->min_height = sizeHints->max_height = height;
        sizeHints->x = x;
        sizeHints->y = y;
        XSetWMNormalHints(display, window, sizeHints);
        XFree(sizeHints);

        // Taking part in WM_DELETE_WINDOW makes the close box arrive as a ClientMessage that run
        // handles.
        deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteAtom, 1);
        XSelectInput(display, window,
                     ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                         StructureNotifyMask);
        gc = XCreateGC(display, window, 0, nullptr);
        if (font) XSetFont(display, gc, font->fid);
        XMapRaised(display, window);
    }

    ~ErrorDialog() {
        XFreeGC(display, gc);
        if (font) XFreeFont(display, font);
        XDestroyWindow(display, window);
        XFlush(display);
    }

    // Waits for OK (a click on the button, Return, Escape, space) or the
    // window's close box.
    void run() {
        // A click counts only when both press and release fall inside the button, so dragging off
        // it cancels.
        bool pressedInButton = false;
        for (;;) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
                case Expose:
                    // Redraws once, on the last event of a series of exposures.
                    if (event.xexpose.count == 0) draw();
                    break;
                case ButtonPress:
                    pressedInButton = inButton(event.xbutton.x, event.xbutton.y);
                    break;
                case ButtonRelease:
                    if (pressedInButton && inButton(event.xbutton.x, event.xbutton.y)) return;
                    pressedInButton = false;
                    break;
                case KeyPress: {
                    // Index 0 reads the key without modifiers, so Shift or Caps Lock do not change
                    // which keys dismiss.
                    const KeySym key = XLookupKeysym(&event.xkey, 0);
                    if (key == XK_Return || key == XK_KP_Enter || key == XK_Escape ||
                        key == XK_space) {
                        return;
                    }
                    break;
                }
                case ClientMessage:
                    if (static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom) return;
                    break;
                default:
                    break;
            }
        }
    }

private:
    bool inButton(int x, int y) const {
        return x >= buttonX && x < buttonX + kButtonWidth && y >= buttonY &&
               y < buttonY + kButtonHeight;
    }

    void draw() {
        const int screen = DefaultScreen(display);
        XSetForeground(display, gc, BlackPixel(display, screen));
        // The first baseline sits one ascent below the top margin; 11 is the guess used without a
        // font.
        int y = kMargin + (font ? font->ascent : 11);
        for (const std::string& line : lines) {
            XDrawString(display, window, gc, kMargin, y, line.c_str(),
                        static_cast<int>(line.size()));
            y += lineHeight;
        }
        XDrawRectangle(display, window, gc, buttonX, buttonY, kButtonWidth, kButtonHeight);
        const char label[] = "OK";
        // 14 is the 7-pixels-per-character estimate for the two letters.
        const int labelWidth = font ? XTextWidth(font, label, 2) : 14;
        XDrawString(display, window, gc, buttonX + (kButtonWidth - labelWidth) / 2,
                    buttonY + kButtonHeight / 2 + (font ? font->ascent / 2 : 5), label, 2);
        XFlush(display);
    }

    Display* display;
    std::vector<std::string> lines;
    XFontStruct* font = nullptr;
    int lineHeight = 14;
    int width = 0;
    int height = 0;
    int buttonX = 0;
    int buttonY = 0;
    Window window = 0;
    GC gc = nullptr;
    Atom deleteAtom = 0;
};

}  // namespace

void showFatalErrorBox(const std::string& caption, const std::string& text) {
    // Written first, so the message is kept even when no window can be shown.
    std::cerr << caption << "\n" << text << std::endl;

    const char* name = std::getenv("DISPLAY");
    if (!name || name[0] == '\0') return;
    Display* display = XOpenDisplay(name);
    if (!display) return;
    {
        ErrorDialog dialog(display, caption, text);
        dialog.run();
    }
    XCloseDisplay(display);
}

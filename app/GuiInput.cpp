/*
 * Forwards OIS mouse and keyboard events to a CEGUI context, and each function does nothing when
 * the context is null.
 */
#include "app/GuiInput.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/InputEvent.h>

namespace GuiInput {

namespace {

CEGUI::MouseButton toGuiButton(OIS::MouseButtonID id) {
    switch (id) {
        case OIS::MB_Right:
            return CEGUI::RightButton;
        case OIS::MB_Middle:
            return CEGUI::MiddleButton;
        case OIS::MB_Left:
        default:
            return CEGUI::LeftButton;
    }
}

}  // namespace

void injectMouseMove(CEGUI::GUIContext* gui, const OIS::MouseEvent& arg) {
    if (!gui) return;
    // Only relative motion is passed, so the GUI cursor moves from wherever it was placed at
    // start.
    gui->injectMouseMove(static_cast<float>(arg.state.X.rel), static_cast<float>(arg.state.Y.rel));
    // For example, a wheel change of 240 is sent as 2.0, and a zero change sends nothing.
    if (arg.state.Z.rel != 0) gui->injectMouseWheelChange(arg.state.Z.rel / 120.0f);
}

void injectMouseButton(CEGUI::GUIContext* gui, OIS::MouseButtonID id, bool down) {
    if (!gui) return;
    if (down)
        gui->injectMouseButtonDown(toGuiButton(id));
    else
        gui->injectMouseButtonUp(toGuiButton(id));
}

void injectKeyDown(CEGUI::GUIContext* gui, const OIS::KeyEvent& arg) {
    if (!gui) return;
    // OIS key codes are the GUI's scan codes.
    gui->injectKeyDown(static_cast<CEGUI::Key::Scan>(arg.key));
    // The character is sent after the key-down, whatever arg.text holds.
    gui->injectChar(static_cast<CEGUI::String::value_type>(arg.text));
}

void injectKeyUp(CEGUI::GUIContext* gui, const OIS::KeyEvent& arg) {
    if (!gui) return;
    gui->injectKeyUp(static_cast<CEGUI::Key::Scan>(arg.key));
}

}  // namespace GuiInput

// Passing the player's mouse and keys on to the GUI, the same way on every
// screen and in play.
#pragma once

#include <OIS.h>

namespace CEGUI {
class GUIContext;
}

namespace GuiInput {

// Relative motion, and the wheel as whole notches.
void injectMouseMove(CEGUI::GUIContext* gui, const OIS::MouseEvent& arg);
// Left, right and middle map to the GUI's own; any other button acts as left.
void injectMouseButton(CEGUI::GUIContext* gui, OIS::MouseButtonID id, bool down);
// The key as key-down followed by its character.
void injectKeyDown(CEGUI::GUIContext* gui, const OIS::KeyEvent& arg);
void injectKeyUp(CEGUI::GUIContext* gui, const OIS::KeyEvent& arg);

}  // namespace GuiInput

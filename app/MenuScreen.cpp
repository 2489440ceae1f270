/*
 * Gives menu screens one input path: every event goes to the GUI's default context through
 * GuiInput. The frame callbacks report the running flag, so clearing that flag ends the screen.
 * New states are pushed onto the context's state stack.
 */
#include "app/MenuScreen.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/InputEvent.h>
#include <CEGUI/System.h>

#include "app/GuiInput.h"

MenuScreen::MenuScreen(StateContext& context) : context(context) {}

bool MenuScreen::frameStarted(const Ogre::FrameEvent& evt) {
    injectTimePulse(evt.timeSinceLastFrame);
    return running;
}

bool MenuScreen::frameEnded(const Ogre::FrameEvent&) {
    return running;
}

CEGUI::GUIContext* MenuScreen::guiContext() const {
    // context.guiSystem is null when no GUI was set up, and every injection then does nothing.
    return context.guiSystem ? &context.guiSystem->getDefaultGUIContext() : nullptr;
}

void MenuScreen::injectTimePulse(float seconds) {
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectTimePulse(seconds);
}

void MenuScreen::openState(OgreListener* state) {
    context.stateStack->push_back(state);
}

void MenuScreen::replaceBy(OgreListener* state) {
    // Pushing first puts the new state on the stack before this screen's running flag drops.
    openState(state);
    endScreen();
}

bool MenuScreen::mouseMoved(const OIS::MouseEvent& arg) {
    GuiInput::injectMouseMove(guiContext(), arg);
    return true;
}

bool MenuScreen::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, true);
    return true;
}

bool MenuScreen::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    GuiInput::injectMouseButton(guiContext(), id, false);
    return true;
}

bool MenuScreen::keyPressed(const OIS::KeyEvent& arg) {
    GuiInput::injectKeyDown(guiContext(), arg);
    // The GUI gets the key before the check, even when that key then ends the screen.
    if (quitKeyEndsScreen && context.gameOptions.isKeyBound(GameOptions::Quit, arg.key)) {
        endScreen();
    }
    return true;
}

bool MenuScreen::keyReleased(const OIS::KeyEvent& arg) {
    GuiInput::injectKeyUp(guiContext(), arg);
    return true;
}

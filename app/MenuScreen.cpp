#include "app/MenuScreen.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/InputEvent.h>
#include <CEGUI/System.h>

namespace {

CEGUI::MouseButton toGuiButton(OIS::MouseButtonID id) {
    switch (id) {
        case OIS::MB_Right:
            return CEGUI::RightButton;
        case OIS::MB_Middle:
            return CEGUI::MiddleButton;
        case OIS::MB_Left:
        default:
            // Extra mouse buttons act as the left one.
            return CEGUI::LeftButton;
    }
}

}  // namespace

MenuScreen::MenuScreen(StateContext& context) : context(context) {}

bool MenuScreen::frameStarted(const Ogre::FrameEvent& evt) {
    injectTimePulse(evt.timeSinceLastFrame);
    return running;
}

bool MenuScreen::frameEnded(const Ogre::FrameEvent&) {
    return running;
}

CEGUI::GUIContext* MenuScreen::guiContext() const {
    return context.guiSystem ? &context.guiSystem->getDefaultGUIContext() : nullptr;
}

void MenuScreen::injectTimePulse(float seconds) {
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectTimePulse(seconds);
}

void MenuScreen::openState(OgreListener* state) {
    context.stateStack->push_back(state);
}

void MenuScreen::replaceBy(OgreListener* state) {
    openState(state);
    endScreen();
}

bool MenuScreen::mouseMoved(const OIS::MouseEvent& arg) {
    if (CEGUI::GUIContext* gui = guiContext()) {
        gui->injectMouseMove(static_cast<float>(arg.state.X.rel),
                             static_cast<float>(arg.state.Y.rel));
        if (arg.state.Z.rel != 0) gui->injectMouseWheelChange(arg.state.Z.rel / 120.0f);
    }
    return true;
}

bool MenuScreen::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectMouseButtonDown(toGuiButton(id));
    return true;
}

bool MenuScreen::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectMouseButtonUp(toGuiButton(id));
    return true;
}

bool MenuScreen::keyPressed(const OIS::KeyEvent& arg) {
    if (CEGUI::GUIContext* gui = guiContext()) {
        // OIS key codes are CEGUI scan codes.
        gui->injectKeyDown(static_cast<CEGUI::Key::Scan>(arg.key));
        gui->injectChar(static_cast<CEGUI::String::value_type>(arg.text));
    }
    if (quitKeyEndsScreen && context.gameOptions.isKeyBound(GameOptions::Quit, arg.key)) {
        endScreen();
    }
    return true;
}

bool MenuScreen::keyReleased(const OIS::KeyEvent& arg) {
    if (CEGUI::GUIContext* gui = guiContext()) {
        gui->injectKeyUp(static_cast<CEGUI::Key::Scan>(arg.key));
    }
    return true;
}

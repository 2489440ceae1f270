// The common base of the menu screens (main menu, new game, file choice,
// end of level, game over, credits): it keeps the screen's own context copy
// and running flag and gives the standard menu input handling. Mouse and keys
// go into the GUI; the key bound to Quit ends the screen unless the screen
// turns that off (the end-of-level and game-over screens do).
#pragma once

#include "app/OgreListener.h"
#include "app/StateContext.h"

namespace CEGUI {
class GUIContext;
}

class MenuScreen : public OgreListener {
public:
    explicit MenuScreen(StateContext& context);
    ~MenuScreen() override = default;

    // Advances the GUI's clock; finished once the running flag is off.
    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;

    bool isRunning() const { return running; }

protected:
    // Ends this screen: the delegator deletes it at its next frame event and
    // the state below becomes current.
    void endScreen() { running = false; }
    // Opens a state on top of this one; this screen stays below it.
    void openState(OgreListener* state);
    // Hands over to a state: pushes it and ends this screen.
    void replaceBy(OgreListener* state);
    // Whether the key bound to Quit ends the screen (on by default).
    void setQuitKeyEndsScreen(bool ends) { quitKeyEndsScreen = ends; }
    // The GUI context input goes to; null when there is no GUI system.
    CEGUI::GUIContext* guiContext() const;
    // Lets the GUI advance its animations, tooltips and caret by dt seconds.
    void injectTimePulse(float seconds);

    StateContext context;
    bool running = true;

private:
    bool quitKeyEndsScreen = true;
};

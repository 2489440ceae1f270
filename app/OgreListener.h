// The interface of every state of the game (screens, the in-game state, the
// level editor). The delegator forwards each frame and input event to the
// current state; a state says it is finished by returning false from
// frameStarted or frameEnded, and the delegator then deletes it.
#pragma once

#include <OIS.h>
#include <OgreFrameListener.h>

class OgreListener : public Ogre::FrameListener,
                     public OIS::MouseListener,
                     public OIS::KeyListener,
                     public OIS::JoyStickListener {
public:
    ~OgreListener() override = default;

    // Frame events: return false when the state is finished.
    bool frameStarted(const Ogre::FrameEvent&) override { return true; }
    bool frameEnded(const Ogre::FrameEvent&) override { return true; }

    bool mouseMoved(const OIS::MouseEvent&) override { return true; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return true; }

    bool keyPressed(const OIS::KeyEvent&) override { return true; }
    bool keyReleased(const OIS::KeyEvent&) override { return true; }

    bool buttonPressed(const OIS::JoyStickEvent&, int) override { return true; }
    bool buttonReleased(const OIS::JoyStickEvent&, int) override { return true; }
    bool axisMoved(const OIS::JoyStickEvent&, int) override { return true; }
    bool sliderMoved(const OIS::JoyStickEvent&, int) override { return true; }
    bool povMoved(const OIS::JoyStickEvent&, int) override { return true; }
};

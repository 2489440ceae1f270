// The one frame listener and input callback of the game. It owns the stack of
// states, forwards every frame and input event to the current state, deletes
// a state as soon as it reports that it is finished, ends the engine's loop
// when no state is left, and updates the sound manager once per frame. Each
// time another state comes on top it writes its name to the log ("Brindlewick:
// on screen MainMenu"), so that a log tells the way a player went.
#pragma once

#include <functional>
#include <vector>

#include "app/OgreListener.h"
#include "app/StateContext.h"

class StateDelegatorListener : public OgreListener {
public:
    // Makes the first state from the delegator's context.
    typedef std::function<OgreListener*(StateContext&)> FirstStateFactory;

    // Registers itself as the buffered callback of the devices (the joystick
    // may be null) and pushes the first state, so the first frame has one.
    StateDelegatorListener(OIS::Keyboard* keyboard, OIS::Mouse* mouse, OIS::JoyStick* joystick,
                           Ogre::Camera* camera, Ogre::SceneManager* sceneManager,
                           CEGUI::System* guiSystem, SoundManager* soundManager,
                           const GameOptions& options,
                           const FirstStateFactory& firstState = FirstStateFactory());
    // States still on the stack are not deleted (at a normal end it is empty).
    ~StateDelegatorListener() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool buttonPressed(const OIS::JoyStickEvent& arg, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& arg, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& arg, int axis) override;
    // Slider and point-of-view events keep the do-nothing behaviour.

    // Where the pointer really is in the window (x, y in pixels; false when
    // unknown). Given, the GUI's cursor is put back under the pointer after
    // each mouse move, should relative motion have left it behind.
    typedef std::function<bool(int& x, int& y)> PointerSource;
    void setPointerSource(PointerSource source) { pointerSource = std::move(source); }

    const std::vector<OgreListener*>& getStateStack() const { return stateStack; }
    OgreListener* getCurrentState() const { return currentState; }

private:
    StateDelegatorListener(const StateDelegatorListener&) = delete;
    StateDelegatorListener& operator=(const StateDelegatorListener&) = delete;

    // Keeps sound going whatever state is on top: once per frame, here and
    // nowhere else, streams are refilled and the listener and the channels
    // follow their nodes.
    void updateSound(const Ogre::FrameEvent& evt);
    // Takes the state off the stack (the first match from the bottom; it need
    // not be the top) and deletes it.
    void removeAndDelete(OgreListener* state);
    // Logs the state's class name if it is not the one logged last.
    void announce(OgreListener* state);
    void keepCursorUnderPointer();
    // A closed screen's memory is handed back to the system a little after
    // it is deleted (see platform/FreedMemory.h).
    void giveBackFreedMemory();

    PointerSource pointerSource;

    OIS::Keyboard* keyboard;
    OIS::Mouse* mouse;
    OIS::JoyStick* joystick;
    std::vector<OgreListener*> stateStack;
    StateContext context;
    OgreListener* currentState = nullptr;
    // The state named in the log last (cleared when it is deleted, so that a
    // new state at its address is named too).
    const OgreListener* announcedState = nullptr;
    int framesUntilGivingBack = 0;
};

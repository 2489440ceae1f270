/*
 * Runs the stack of states. Each frame, the top of the stack becomes the current state and
 * receives the frame, and it is deleted as soon as it returns false. Input captured afterwards and
 * every device event go to that current state only. States open their successors through the
 * shared context, whose stateStack points at this object's vector, so the top can change inside a
 * state's frameStarted. After a deletion, freed memory is handed back two frames later. A state is
 * named in the log whenever it becomes current after a different one. Sound is updated every frame
 * whatever state is on top.
 */
#include "app/StateDelegatorListener.h"

#include <CEGUI/GUIContext.h>
#include <CEGUI/MouseCursor.h>
#include <CEGUI/System.h>
#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "app/FirstState.h"
#include "app/SoundManager.h"
#include "platform/FreedMemory.h"

StateDelegatorListener::StateDelegatorListener(OIS::Keyboard* keyboard, OIS::Mouse* mouse,
                                               OIS::JoyStick* joystick, Ogre::Camera* camera,
                                               Ogre::SceneManager* sceneManager,
                                               CEGUI::System* guiSystem, SoundManager* soundManager,
                                               const GameOptions& options,
                                               const FirstStateFactory& firstState)
    : keyboard(keyboard), mouse(mouse), joystick(joystick) {
    context.camera = camera;
    context.sceneManager = sceneManager;
    context.guiSystem = guiSystem;
    context.soundManager = soundManager;
    // States reach this vector through the context, so a state that opens another pushes it here,
    // and the new one becomes current at the next frameStarted.
    context.stateStack = &stateStack;
    context.gameOptions = options;

    if (keyboard) keyboard->setEventCallback(this);
    if (mouse) mouse->setEventCallback(this);
    if (joystick) joystick->setEventCallback(this);

    // A given factory replaces the default first state. A null result leaves the stack empty, so
    // the first frameStarted returns false and the loop ends.
    OgreListener* first = firstState ? firstState(context) : createFirstState(context);
    if (first) stateStack.push_back(first);
}

StateDelegatorListener::~StateDelegatorListener() {
    // The devices outlive us only briefly at teardown; make sure none of them
    // calls back into a deleted listener.
    if (keyboard && keyboard->getEventCallback() == this) keyboard->setEventCallback(nullptr);
    if (mouse && mouse->getEventCallback() == this) mouse->setEventCallback(nullptr);
    if (joystick && joystick->getEventCallback() == this) joystick->setEventCallback(nullptr);
}

void StateDelegatorListener::removeAndDelete(OgreListener* state) {
    // Off the stack first, so that a state's destructor sees a stack without
    // itself.
    auto it = std::find(stateStack.begin(), stateStack.end(), state);
    // A state that is not on the stack is still deleted below.
    if (it != stateStack.end()) stateStack.erase(it);
    if (state == announcedState) announcedState = nullptr;
    delete state;
    // Two frames on: the GUI frees the closed screen's windows when it next
    // draws.
    framesUntilGivingBack = 2;
}

void StateDelegatorListener::giveBackFreedMemory() {
    // Countdown: 0 means nothing is pending. removeAndDelete sets it to 2; the next call brings it
    // to 1 and returns, and the call after that brings it to 0 and goes on. The hand-back
    // therefore happens in the second frameStarted after the deletion.
    if (framesUntilGivingBack == 0 || --framesUntilGivingBack > 0) return;
    const auto start = std::chrono::steady_clock::now();
    const long kib = FreedMemory::giveBack();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    // Only hand-backs of at least 1024 KiB are logged. snprintf cuts an overlong line to the
    // 96-byte buffer.
    if (log && kib >= 1024) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "Brindlewick: gave %ld KiB of freed memory back in %.1f ms", kib, ms);
        log->logMessage(line);
    }
}

void StateDelegatorListener::announce(OgreListener* state) {
    if (!state || state == announcedState) return;
    announcedState = state;
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log) return;
    // typeid on the dereferenced pointer gives the dynamic type, so a derived state is named by
    // its own class.
    const char* mangled = typeid(*state).name();
    int status = 0;
    // The demangled text is malloc'd, hence the free below. On failure the status is nonzero and
    // the mangled name is kept; free of a null pointer does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // The class itself, without its namespaces.
    const std::size_t colons = name.rfind("::");
    // For example, "ui::MainMenu" has "::" at 2, so the first 4 characters go and "MainMenu"
    // remains.
    if (colons != std::string::npos) name.erase(0, colons + 2);
    log->logMessage("Brindlewick: on screen " + name);
}

bool StateDelegatorListener::frameStarted(const Ogre::FrameEvent& evt) {
    // Returning false ends the engine's loop once no state is left.
    if (stateStack.empty()) return false;

    giveBackFreedMemory();
    // Read again every frame, because the last frame may have pushed a state or deleted the
    // current one.
    currentState = stateStack.back();
    announce(currentState);
    // A state that returns false is deleted at once, and the new top, if any, receives the input
    // captured below in this same frame.
    if (!currentState->frameStarted(evt)) {
        removeAndDelete(currentState);
        currentState = stateStack.empty() ? nullptr : stateStack.back();
    }
    // Runs even when the last state has just gone.
    updateSound(evt);

    // Buffered input arrives during these calls and goes to currentState.
    if (keyboard) keyboard->capture();
    if (mouse) mouse->capture();
    if (joystick) joystick->capture();

    return !stateStack.empty();
}

void StateDelegatorListener::updateSound(const Ogre::FrameEvent& evt) {
    if (!context.soundManager) return;
    // The listener is where the camera is: on the in-game state's camera
    // node while a level runs (also under the screens it opens).
    Ogre::SceneNode* listener = context.camera ? context.camera->getParentSceneNode() : nullptr;
    context.soundManager->Update(listener, evt.timeSinceLastFrame);
}

bool StateDelegatorListener::frameEnded(const Ogre::FrameEvent& evt) {
    if (stateStack.empty()) return false;
    // frameEnded goes to the state that received this frame's frameStarted, even if that state has
    // since pushed another on top.
    if (currentState && !currentState->frameEnded(evt)) {
        removeAndDelete(currentState);
        // The next frameStarted picks the new current state; until then no
        // event may reach the deleted one.
        currentState = nullptr;
    }
    return !stateStack.empty();
}

// The cursor correction runs after the state has handled the move, whatever the state returns.
bool StateDelegatorListener::mouseMoved(const OIS::MouseEvent& arg) {
    // With no state to receive it, the event is dropped and true is returned; the handlers below
    // do the same.
    if (stateStack.empty() || !currentState) return true;
    const bool goOn = currentState->mouseMoved(arg);
    keepCursorUnderPointer();
    return goOn;
}

void StateDelegatorListener::keepCursorUnderPointer() {
    if (!pointerSource || !context.guiSystem) return;
    int x = 0;
    int y = 0;
    // An unknown pointer position leaves the cursor where it is.
    if (!pointerSource(x, y)) return;
    CEGUI::GUIContext& gui = context.guiSystem->getDefaultGUIContext();
    const CEGUI::Vector2f at = gui.getMouseCursor().getPosition();
    // The GUI keeps its cursor inside the window: with the pointer outside,
    // the cursor waits at the edge.
    if (std::abs(at.d_x - static_cast<float>(x)) >= 1.0f ||
        std::abs(at.d_y - static_cast<float>(y)) >= 1.0f) {
        gui.injectMousePosition(static_cast<float>(x), static_cast<float>(y));
    }
}

// Button, key and joystick events go unchanged to the current state, and its return value is
// passed back to the device.
bool StateDelegatorListener::mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->mousePressed(arg, id);
}

bool StateDelegatorListener::mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->mouseReleased(arg, id);
}

bool StateDelegatorListener::keyPressed(const OIS::KeyEvent& arg) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->keyPressed(arg);
}

bool StateDelegatorListener::keyReleased(const OIS::KeyEvent& arg) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->keyReleased(arg);
}

bool StateDelegatorListener::buttonPressed(const OIS::JoyStickEvent& arg, int button) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->buttonPressed(arg, button);
}

bool StateDelegatorListener::buttonReleased(const OIS::JoyStickEvent& arg, int button) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->buttonReleased(arg, button);
}

bool StateDelegatorListener::axisMoved(const OIS::JoyStickEvent& arg, int axis) {
    if (stateStack.empty() || !currentState) return true;
    return currentState->axisMoved(arg, axis);
}

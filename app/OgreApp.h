// The general application frame: a fixed sequence of virtual set-up steps
// (engine, resources, render system, window, scene, input, GUI, sound, frame
// listener), the render loop, and the teardown in a fixed order.
#pragma once

#include <OgreException.h>

namespace Ogre {
class Root;
class RenderWindow;
class SceneManager;
class Camera;
class Viewport;
}  // namespace Ogre
namespace OIS {
class InputManager;
class Keyboard;
class Mouse;
class JoyStick;
}  // namespace OIS
namespace CEGUI {
class OgreRenderer;
class System;
class Logger;
}  // namespace CEGUI
class SoundManager;
class OgreListener;
class WindowWatcher;

// The player closed the engine's configuration dialog without choosing.
class ConfigDialogCancelled : public Ogre::Exception {
public:
    ConfigDialogCancelled();
};

class OgreApp {
public:
    OgreApp();
    virtual ~OgreApp();

    // Renders frame after frame until a frame listener ends the loop.
    virtual void startRenderLoop();

    // Runs the set-up steps in their fixed order.
    void go();

protected:
    virtual void createRoot();
    virtual void defineResources();
    virtual void setupRenderSystem();
    virtual void createRenderWindow();
    virtual void initializeResourceGroups();
    virtual void chooseSceneManager();
    virtual void createScene();
    virtual void createCamera();
    virtual void createViewports();
    virtual void setupInputSystem();
    virtual void createFrameListener();
    virtual void setupGUI();
    virtual void createSoundManager();

    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Viewport* viewport = nullptr;
    OIS::InputManager* inputManager = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::JoyStick* joystick = nullptr;
    CEGUI::OgreRenderer* guiRenderer = nullptr;
    CEGUI::System* guiSystem = nullptr;
    SoundManager* soundManager = nullptr;
    OgreListener* frameListener = nullptr;

private:
    OgreApp(const OgreApp&) = delete;
    OgreApp& operator=(const OgreApp&) = delete;

    // Sends CEGUI.log into the data folder; lives as long as the GUI.
    CEGUI::Logger* guiLogger = nullptr;
    // Keeps the mouse's clipping area in step with the window's size and
    // notices when the window is closed.
    WindowWatcher* windowWatcher = nullptr;
};

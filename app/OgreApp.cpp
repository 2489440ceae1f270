#include "app/OgreApp.h"

#include <Bites/OgreBitesConfigDialog.h>
#include <Bites/OgreWindowEventUtilities.h>
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Renderer.h>
#include <OIS.h>
#include <Ogre.h>

#include <clocale>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/OgreListener.h"
#include "app/SoundManager.h"
#include "platform/UserDataFolder.h"
#include "platform/XDisplayConnection.h"

// The engine's three-argument exception constructor leaves its type name and
// file unset, and its full description then reads wild pointers; always give
// them.
ConfigDialogCancelled::ConfigDialogCancelled()
    : Ogre::Exception(52, "User canceled the config dialog!", "OgreApp::setupRenderSystem()",
                      "ConfigDialogCancelled", __FILE__, __LINE__) {}

// Follows the window: a new size goes to the mouse's clipping area and the
// GUI, and closing the window ends the loop like leaving the main menu.
class WindowWatcher : public OgreBites::WindowEventListener {
public:
    WindowWatcher(OIS::Mouse* mouse, CEGUI::System* guiSystem)
        : mouse(mouse), guiSystem(guiSystem) {}

    void windowResized(Ogre::RenderWindow* rw) override {
        if (mouse) {
            const OIS::MouseState& state = mouse->getMouseState();
            state.width = static_cast<int>(rw->getWidth());
            state.height = static_cast<int>(rw->getHeight());
        }
        if (guiSystem) {
            guiSystem->notifyDisplaySizeChanged(CEGUI::Sizef(static_cast<float>(rw->getWidth()),
                                                             static_cast<float>(rw->getHeight())));
        }
    }

    bool windowClosing(Ogre::RenderWindow*) override {
        closed = true;
        // The window stays until the orderly teardown.
        return false;
    }

    bool closed = false;

private:
    OIS::Mouse* mouse;
    CEGUI::System* guiSystem;
};

OgreApp::OgreApp() = default;

OgreApp::~OgreApp() {
    // The frame listener talks to the input devices; it goes first.
    if (frameListener) {
        if (root) root->removeFrameListener(frameListener);
        delete frameListener;
        frameListener = nullptr;
    }
    if (windowWatcher) {
        if (window)
            OgreBites::WindowEventUtilities::removeWindowEventListener(window, windowWatcher);
        delete windowWatcher;
        windowWatcher = nullptr;
    }
    if (inputManager) {
        if (keyboard) inputManager->destroyInputObject(keyboard);
        if (mouse) inputManager->destroyInputObject(mouse);
        if (joystick) inputManager->destroyInputObject(joystick);
        OIS::InputManager::destroyInputSystem(inputManager);
        keyboard = nullptr;
        mouse = nullptr;
        joystick = nullptr;
        inputManager = nullptr;
    }
    delete soundManager;
    soundManager = nullptr;
    // The GUI must be gone before the engine it draws with.
    if (guiRenderer) {
        CEGUI::OgreRenderer::destroySystem();
        guiRenderer = nullptr;
        guiSystem = nullptr;
    }
    delete guiLogger;
    guiLogger = nullptr;
    delete root;
    root = nullptr;
}

void OgreApp::go() {
    createRoot();
    defineResources();
    setupRenderSystem();
    createRenderWindow();
    initializeResourceGroups();
    chooseSceneManager();
    createCamera();
    createViewports();
    createScene();
    setupInputSystem();
    setupGUI();
    createSoundManager();
    createFrameListener();
}

void OgreApp::startRenderLoop() {
    // OGRE 1.12 no longer reads the window's own events inside its loop, so
    // the loop pumps them itself before every frame.
    if (!windowWatcher) {
        windowWatcher = new WindowWatcher(mouse, guiSystem);
        OgreBites::WindowEventUtilities::addWindowEventListener(window, windowWatcher);
    }
    root->getRenderSystem()->_initRenderTargets();
    root->clearEventTimes();
    Ogre::RenderSystem* renderSystem = root->getRenderSystem();
    while (!windowWatcher->closed) {
        OgreBites::WindowEventUtilities::messagePump();
        // The GUI leaves its last clipping rectangle switched on after it
        // draws; the next frame would clear and draw the scene only inside it
        // (a game-over picture that stays after Retry, tiny backgrounds).
        if (renderSystem->_getViewport()) renderSystem->setScissorTest(false);
        if (windowWatcher->closed || !root->renderOneFrame()) break;
    }
}

void OgreApp::createRoot() {
    // Without a display the engine's GL plug-in fails in a way that cannot
    // even be reported safely afterwards (the exception's text and type live
    // in the plug-in, which is unloaded by then): say so before starting it,
    // and hold the display until the plug-in has its own connection.
    const XDisplayConnection display;
    if (!display.isOpen()) {
        throw std::runtime_error(
            "Brindlewick needs an X display to open its window, but none could be opened "
            "(DISPLAY is '" +
            std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + "').");
    }
    const std::string dataFolder = getUserDataFolder();
    try {
        root = new Ogre::Root("plugins.cfg", dataFolder + "ogre.cfg", dataFolder + "Ogre.log");
    } catch (const Ogre::Exception& e) {
        // A plug-in that throws while the engine starts is unloaded before
        // the exception arrives here, and with it the exception's own code
        // (its destructor) and the texts it points to. So it is kept alive
        // for good, and only the texts it owns are passed on.
        new std::exception_ptr(std::current_exception());
        throw std::runtime_error("The engine could not start: " + e.getDescription() + " (" +
                                 e.getSource() + ")");
    }
}

void OgreApp::defineResources() {
    Ogre::ConfigFile config;
    config.load("resources.cfg", "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : config.getSettingsBySection()) {
        for (const auto& setting : section.second) {
            groups.addResourceLocation(setting.second, setting.first, section.first, false);
        }
    }
}

void OgreApp::setupRenderSystem() {
    bool restored = false;
    try {
        restored = root->restoreConfig();
    } catch (const Ogre::Exception& e) {
        // An ogre.cfg the render system refuses (an option it does not know,
        // say) is treated like a missing one: the player chooses again.
        // The dialog reads the file again itself, so it is put aside (and
        // kept, for the player to look at) before the dialog opens.
        const std::string path = getUserDataFolder() + "ogre.cfg";
        std::error_code error;
        std::filesystem::rename(path, path + ".bad", error);
        Ogre::LogManager::getSingleton().logMessage(
            "OgreApp::setupRenderSystem ignores the saved render settings in '" + path +
            "': " + e.getDescription() +
            (error ? " (the file could not be moved aside: " + error.message() + ")"
                   : "; the file is kept as '" + path + ".bad'"));
    }
    if (!restored && !root->showConfigDialog(OgreBites::getNativeConfigDialog())) {
        throw ConfigDialogCancelled();
    }
}

void OgreApp::createRenderWindow() {
    window = root->initialise(true, "Default Title");
}

void OgreApp::initializeResourceGroups() {
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

void OgreApp::chooseSceneManager() {
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                            "Default SceneManager");
}

void OgreApp::createScene() {}

void OgreApp::createCamera() {
    camera = sceneManager->createCamera("Default Camera");
    camera->setAutoAspectRatio(true);
}

void OgreApp::createViewports() {
    viewport = window->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
}

void OgreApp::setupInputSystem() {
    try {
        size_t handle = 0;
        window->getCustomAttribute("WINDOW", &handle);
        std::ostringstream handleText;
        handleText << handle;

        OIS::ParamList params;
        params.insert({"WINDOW", handleText.str()});
        // Never take the keyboard and pointer away from the rest of the
        // desktop; the GUI draws its own cursor, so the system one is hidden.
        params.insert({"x11_keyboard_grab", "false"});
        params.insert({"x11_mouse_grab", "false"});
        params.insert({"x11_mouse_hide", "true"});
        inputManager = OIS::InputManager::createInputSystem(params);

        keyboard =
            static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
        mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
        const OIS::MouseState& state = mouse->getMouseState();
        state.width = static_cast<int>(window->getWidth());
        state.height = static_cast<int>(window->getHeight());
        // OIS puts the pointer at (6, 6) in the window but starts counting
        // at (0, 0); without this every click lands 6 pixels off.
        OIS::MouseState& position = const_cast<OIS::MouseState&>(state);
        position.X.abs = 6;
        position.Y.abs = 6;

        if (inputManager->getNumberOfDevices(OIS::OISJoyStick) > 0) {
            joystick = static_cast<OIS::JoyStick*>(
                inputManager->createInputObject(OIS::OISJoyStick, true));
        }
    } catch (const OIS::Exception& e) {
        throw Ogre::Exception(Ogre::Exception::ERR_INTERNAL_ERROR, e.eText ? e.eText : "",
                              "OgreApp::setupInputSystem", "InputException", __FILE__, __LINE__);
    }
}

void OgreApp::createFrameListener() {
    frameListener = new OgreListener();
}

void OgreApp::setupGUI() {
    guiLogger = new CEGUI::DefaultLogger();
    static_cast<CEGUI::DefaultLogger*>(guiLogger)->setLogFilename(getUserDataFolder() + "CEGUI.log",
                                                                  false);
    // The GUI reads numbers in its files and properties with the C locale;
    // something below the window set it from the environment.
    std::setlocale(LC_ALL, "C");
    // The GUI draws after the scene, in the overlay render queue.
    guiRenderer = &CEGUI::OgreRenderer::bootstrapSystem(*window);
    guiSystem = &CEGUI::System::getSingleton();
    // The GUI's cursor starts where OIS put the pointer, so that relative
    // motion keeps the two together.
    if (mouse) {
        const OIS::MouseState& state = mouse->getMouseState();
        guiSystem->getDefaultGUIContext().getMouseCursor().setPosition(
            CEGUI::Vector2f(static_cast<float>(state.X.abs), static_cast<float>(state.Y.abs)));
    }
}

void OgreApp::createSoundManager() {
    // Without a sound card the manager logs it and plays on a silent device.
    soundManager = new SoundManager();
    soundManager->Initialize();
}

#include "app/BrindlewickApp.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <iostream>

#include "app/BundledLevels.h"
#include "app/GraphicsSettings.h"
#include "app/OptionsFile.h"
#include "app/StateDelegatorListener.h"
#include "platform/HeadlessGui.h"
#include "platform/UserDataFolder.h"
#include "platform/WindowPointer.h"

namespace {

std::string optionsPath() {
    return getUserDataFolder() + "options.cfg";
}

}  // namespace

BrindlewickApp::BrindlewickApp(const ScriptedPlayRequest& scriptedPlay)
    : mScriptedPlay(scriptedPlay) {
    OptionsLoadResult result = loadOptionsFile(optionsPath(), options);
    mayWriteOptions = result.mayOverwrite;
    if (!result.ok) {
        optionsProblem = result.message;
        // The engine's log does not exist yet; it gets the line in createRoot.
        std::cerr << optionsProblem << std::endl;
    }
}

BrindlewickApp::~BrindlewickApp() {
    if (mayWriteOptions) {
        try {
            saveOptionsFile(optionsPath(), options);
        } catch (const std::exception& e) {
            // Losing the options must not stop the teardown.
            std::cerr << "BrindlewickApp could not save the options: " << e.what() << std::endl;
            if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) {
                log->logMessage(std::string("BrindlewickApp could not save the options: ") +
                                e.what());
            }
        }
    }
}

void BrindlewickApp::createRoot() {
    OgreApp::createRoot();
    if (!optionsProblem.empty()) Ogre::LogManager::getSingleton().logMessage(optionsProblem);
    // The levels that come with the game, where the player lacks them (with the
    // log in place, so that a level that cannot be installed is reported).
    installBundledLevels(BundledLevelsFolder, getLevelsFolder());
}

void BrindlewickApp::createRenderWindow() {
    window = root->initialise(true, "Brindlewick");
}

void BrindlewickApp::createScene() {
    OgreApp::createScene();
    Ogre::LogManager& log = Ogre::LogManager::getSingleton();
    std::vector<std::string> problems;
    const GraphicsSettings settings =
        loadGraphicsSettings(getUserDataFolder() + "graphics.cfg", problems);
    for (const std::string& problem : problems) log.logMessage("Brindlewick: " + problem);
    const Ogre::RenderSystemCapabilities* device = root->getRenderSystem()->getCapabilities();
    const std::string deviceName = device ? device->getDeviceName() : "";
    const ShadowSetting shadows =
        effectiveShadows(settings.shadows, isSoftwareRenderer(deviceName));
    sceneManager->setShadowTechnique(shadowTechniqueFor(shadows));
    if (shadows == ShadowSetting::Simple) {
        // One shadow texture over the part of the level in view, darkening
        // about as much as the sun's light is worth.
        sceneManager->setShadowTextureSize(1024);
        sceneManager->setShadowFarDistance(400);
        sceneManager->setShadowColour(Ogre::ColourValue(0.72f, 0.72f, 0.68f));
    }
    log.logMessage(std::string("Brindlewick: shadows ") + shadowSettingName(shadows) + " (set to " +
                   shadowSettingName(settings.shadows) + ", drawn by " + deviceName + ")");
}

void BrindlewickApp::createFrameListener() {
    StateDelegatorListener::FirstStateFactory first;
    if (!mScriptedPlay.levelPath.empty()) {
        first = [this](StateContext& context) -> OgreListener* {
            return new ScriptedPlayState(context, mScriptedPlay, mExitStatus);
        };
    }
    auto* listener = new StateDelegatorListener(keyboard, mouse, joystick, camera, sceneManager,
                                                guiSystem, soundManager, options, first);
    frameListener = listener;
    if (window) {
        _XDisplay* display = nullptr;
        unsigned long xWindow = 0;
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &xWindow);
        if (display && xWindow) {
            listener->setPointerSource([pointer = WindowPointer(display, xWindow)](int& x, int& y) {
                return pointer.position(x, y);
            });
        }
    }
    root->addFrameListener(frameListener);
}

void BrindlewickApp::setupGUI() {
    OgreApp::setupGUI();
    // The look of every window, whichever state comes first (the main menu
    // or a scripted play).
    HeadlessGui::loadGameSkin();
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    for (const char* file :
         {"corinthian-10.font", "arial-10.font", "corinthian-12.font", "arial-12.font"}) {
        fonts.createFromFile(file);
    }
}

#include "app/BrindlewickApp.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <iostream>

#include "app/BundledLevels.h"
#include "app/OptionsFile.h"
#include "app/StateDelegatorListener.h"
#include "platform/UserDataFolder.h"

namespace {

std::string optionsPath() {
    return getUserDataFolder() + "options.cfg";
}

}  // namespace

BrindlewickApp::BrindlewickApp() {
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

void BrindlewickApp::createFrameListener() {
    frameListener = new StateDelegatorListener(keyboard, mouse, joystick, camera, sceneManager,
                                               guiSystem, soundManager, options);
    root->addFrameListener(frameListener);
}

void BrindlewickApp::setupGUI() {
    OgreApp::setupGUI();
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    for (const char* file :
         {"corinthian-10.font", "arial-10.font", "corinthian-12.font", "arial-12.font"}) {
        fonts.createFromFile(file);
    }
}

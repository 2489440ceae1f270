// The shared services every state keeps its own copy of. A state passes a
// reference to its copy to the constructor of any state it creates, and opens
// that state by appending it to *stateStack (the delegator then owns it).
#pragma once

#include <vector>

#include "app/GameOptions.h"

namespace Ogre {
class Camera;
class SceneManager;
}  // namespace Ogre
namespace CEGUI {
class System;
}
class OgreListener;
class SoundManager;

struct StateContext {
    Ogre::Camera* camera = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    CEGUI::System* guiSystem = nullptr;
    SoundManager* soundManager = nullptr;
    // The delegator's stack of states; the last element is the top.
    std::vector<OgreListener*>* stateStack = nullptr;
    // This state's own copy of the options; never written back.
    GameOptions gameOptions;
};

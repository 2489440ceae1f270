/*
 * Plays one-shot stream sounds through an element's sound manager, attached either to the scene
 * camera's node or to the element's own node. Both routes go through play, which does nothing
 * without a sound manager or a file name.
 */
#include "elements/OneShotSound.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include "app/SoundManager.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"

namespace {

void play(const LevelElement& element, const std::string& fileName, Ogre::SceneNode* node) {
    SoundManager* sound = element.getSoundManager();
    if (!sound || fileName.empty()) return;
    int channel = -1;
    sound->PlaySound(sound->CreateSound(fileName, SOUND_TYPE_STREAM), node, &channel);
}

}  // namespace

void playSoundAtCamera(const LevelElement& element, const std::string& fileName) {
    Ogre::SceneNode* node = nullptr;
    if (Ogre::SceneManager* scene = element.getSceneManager()) {
        // Without a camera of that name the node stays null and the sound plays unattached.
        if (scene->hasCamera("Default Camera"))
            node = scene->getCamera("Default Camera")->getParentSceneNode();
    }
    play(element, fileName, node);
}

void playSoundAtElement(const LevelElement& element, const std::string& fileName) {
    // An unbuilt element gets no sound, and its representation's node is not used.
    if (!element.isBuilt()) return;
    play(element, fileName, element.getRepresentation()->getNode());
}

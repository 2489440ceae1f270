// The badge that tells a beam colour by shape as well as by colour: a
// triangle for red, a disc for green, a square for blue, dark or lit. The
// receivers wear one on their plinth and the emitters one on their body.
// Part of the look only: rays and shadows pass it by.
#pragma once

#include <OgreVector.h>

#include <string>

#include "elements/LaserBeam.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

class ColourMark {
public:
    // On a child of the node, moved by offset in the node's own frame and
    // scaled by scale (the badge is made for the receivers' plinth). Without
    // the game's media (a test scene, say) there is no badge: it says so in
    // the log, naming the owner, and entity() stays null.
    ColourMark(Ogre::SceneManager& scene, Ogre::SceneNode& node, LaserBeam::Colour colour,
               const Ogre::Vector3& offset, const std::string& owner, float scale = 1);
    ~ColourMark();
    ColourMark(const ColourMark&) = delete;
    ColourMark& operator=(const ColourMark&) = delete;

    // The colour's material, dark or lit; a colour of another shape than the
    // one made keeps its shape and takes the material.
    void show(LaserBeam::Colour colour, bool lit);
    Ogre::Entity* entity() const { return mEntity; }

    static std::string materialFor(LaserBeam::Colour colour, bool lit);

private:
    Ogre::SceneManager& mScene;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::Entity* mEntity = nullptr;
};

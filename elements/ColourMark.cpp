/*
 * Places one badge mesh, picked by beam colour, on a new child of the given node, and later
 * switches its material between the colour's dark and lit variants. The entity pointer is the only
 * record that the badge was built. When the mesh cannot be created it stays null, and show and the
 * destructor then do nothing.
 */
#include "elements/ColourMark.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
// Indexed directly by the colour value between Red and Blue; any other colour uses the first
// entry.
const char* const markMeshes[] = {"receiver_mark_triangle.mesh", "receiver_mark_circle.mesh",
                                  "receiver_mark_square.mesh"};
}  // namespace

std::string ColourMark::materialFor(LaserBeam::Colour colour, bool lit) {
    // Any other colour always gets the dark material.
    if (colour < LaserBeam::Red || colour > LaserBeam::Blue) return "ReceiverMark/Unlit";
    return "ReceiverMark/" + LaserBeam::colourWord(colour) + (lit ? "/Lit" : "/Unlit");
}

ColourMark::ColourMark(Ogre::SceneManager& scene, Ogre::SceneNode& node, LaserBeam::Colour colour,
                       const Ogre::Vector3& offset, const std::string& owner, float scale)
    : mScene(scene) {
    const int shape = colour >= LaserBeam::Red && colour <= LaserBeam::Blue ? colour : 0;
    try {
        mEntity = scene.createEntity(markMeshes[shape]);
    } catch (const Ogre::Exception& e) {
        Ogre::LogManager::getSingleton().logMessage("There is no colour badge for '" + owner +
                                                    "': " + e.getDescription());
        return;
    }
    // Query flags of 0 keep scene ray queries from ever returning the badge.
    mEntity->setQueryFlags(0);
    mEntity->setCastShadows(false);
    mNode = node.createChildSceneNode(offset);
    mNode->setScale(scale, scale, scale);
    mNode->attachObject(mEntity);
}

ColourMark::~ColourMark() {
    if (!mEntity) return;
    mEntity->detachFromParent();
    mScene.destroyEntity(mEntity);
    mScene.destroySceneNode(mNode);
}

void ColourMark::show(LaserBeam::Colour colour, bool lit) {
    if (!mEntity) return;
    const std::string material = materialFor(colour, lit);
    // A material name is applied only if it exists; otherwise the badge keeps the material it had.
    if (Ogre::MaterialManager::getSingleton().resourceExists(material))
        mEntity->setMaterialName(material);
}

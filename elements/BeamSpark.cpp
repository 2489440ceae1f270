/*
 * Owns one billboard in a scene node of its own under the root; the billboard is created hidden by
 * the constructor and destroyed with the object. showAt moves the node and shows it, hide hides
 * it, and setColour tints the single billboard.
 */
#include "elements/BeamSpark.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

const char* const BeamSpark::Material = "Laser/Spark";

namespace {
// World units across: a little wider than the beam.
constexpr float SparkSize = 7;
}  // namespace

BeamSpark::BeamSpark(Ogre::SceneManager& scene, const std::string& name) : mScene(scene) {
    // A pool of one: the set never needs room beyond the billboard made below, which is index 0
    // for setColour.
    mBillboards = scene.createBillboardSet(name, 1);
    mBillboards->setDefaultDimensions(SparkSize, SparkSize);
    mBillboards->setMaterialName(Material);
    mBillboards->setCastShadows(false);
    // Rays never stop at a glow: it is no element's and asks not to be found.
    mBillboards->setQueryFlags(0);
    mBillboards->createBillboard(Ogre::Vector3::ZERO);
    mNode = scene.getRootSceneNode()->createChildSceneNode();
    mNode->attachObject(mBillboards);
    // Stays hidden until the first showAt.
    mNode->setVisible(false);
}

BeamSpark::~BeamSpark() {
    mNode->detachAllObjects();
    mScene.destroyBillboardSet(mBillboards);
    mScene.destroySceneNode(mNode);
}

void BeamSpark::setColour(const Ogre::ColourValue& colour) {
    mBillboards->getBillboard(0)->setColour(colour);
}

void BeamSpark::showAt(const Ogre::Vector3& point) {
    mNode->setPosition(point);
    mNode->setVisible(true);
}

void BeamSpark::hide() {
    mNode->setVisible(false);
}

bool BeamSpark::isShown() const {
    // Reads the billboard set's visibility, which the node's setVisible calls pass on to its
    // attached objects.
    return mBillboards->isVisible();
}

Ogre::Vector3 BeamSpark::getPosition() const {
    return mNode->getPosition();
}

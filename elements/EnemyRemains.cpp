#include "elements/EnemyRemains.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <algorithm>

#include "model/IRepresentation.h"
#include "model/LevelElement.h"

namespace {
int remainsShowing = 0;
// The first part of the time the body tips over; then it sinks away.
const float tipShare = 0.45f;
}  // namespace

bool EnemyRemains::leaveBehind(const LevelElement& enemy) {
    Ogre::SceneManager* scene = enemy.getSceneManager();
    if (!scene || !enemy.isBuilt() || !enemy.getRepresentation()->getEntity()) return false;
    if (!Ogre::Root::getSingletonPtr()) return false;
    new EnemyRemains(*scene, enemy);
    return true;
}

int EnemyRemains::showing() {
    return remainsShowing;
}

EnemyRemains::EnemyRemains(Ogre::SceneManager& scene, const LevelElement& enemy) : mScene(&scene) {
    const IRepresentation& body = *enemy.getRepresentation();
    Ogre::Entity* original = body.getEntity();
    mStart = body.getPosition();
    mFacing = body.getOrientation();
    mHeight = body.getSize().y;
    mTipDirection = (mFacing * Ogre::Vector3::UNIT_X).x >= 0 ? -1.0f : 1.0f;

    mEntity = scene.createEntity(original->getMesh());
    mEntity->setQueryFlags(0);
    mEntity->setCastShadows(original->getCastShadows());
    // Frozen in the step it died in.
    if (Ogre::AnimationStateSet* states = original->getAllAnimationStates()) {
        for (const auto& entry : states->getAnimationStates()) {
            if (!mEntity->hasAnimationState(entry.first)) continue;
            Ogre::AnimationState* copy = mEntity->getAnimationState(entry.first);
            copy->setEnabled(entry.second->getEnabled());
            copy->setTimePosition(entry.second->getTimePosition());
        }
    }
    mNode = scene.getRootSceneNode()->createChildSceneNode(mStart, mFacing);
    mNode->setScale(body.getScale());
    mNode->attachObject(mEntity);

    ++remainsShowing;
    scene.addListener(this);
    Ogre::Root::getSingleton().addFrameListener(this);
}

EnemyRemains::~EnemyRemains() {
    --remainsShowing;
}

bool EnemyRemains::frameStarted(const Ogre::FrameEvent& evt) {
    mAge += std::max(0.0f, evt.timeSinceLastFrame);
    const float t = std::min(1.0f, mAge / Duration);
    // Tips over about the feet, easing out, then drops below the floor.
    const float tip = std::min(1.0f, t / tipShare);
    const float eased = 1 - (1 - tip) * (1 - tip);
    const Ogre::Radian angle = Ogre::Degree(85 * eased * mTipDirection);
    const Ogre::Quaternion roll(angle, Ogre::Vector3::UNIT_Z);
    const Ogre::Vector3 feet = mStart - Ogre::Vector3(0, mHeight / 2, 0);
    const float sink = t > tipShare ? (t - tipShare) / (1 - tipShare) : 0.0f;
    mNode->setOrientation(roll * mFacing);
    mNode->setPosition(feet + roll * Ogre::Vector3(0, mHeight / 2, 0) -
                       Ogre::Vector3(0, mHeight * sink, 0));
    if (t >= 1) finish(false);
    return true;
}

void EnemyRemains::sceneManagerDestroyed(Ogre::SceneManager*) {
    // The scene took the node and the entity with it.
    finish(true);
}

void EnemyRemains::finish(bool sceneGone) {
    if (!sceneGone) {
        mScene->removeListener(this);
        mNode->detachAllObjects();
        mScene->destroyEntity(mEntity);
        mScene->destroySceneNode(mNode);
    }
    // Removing a frame listener during a frame is deferred by the engine,
    // which only compares the pointer afterwards.
    Ogre::Root::getSingleton().removeFrameListener(this);
    delete this;
}

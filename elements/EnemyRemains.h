// What the player sees of an enemy that died: a copy of its body that tips
// over backwards and sinks out of sight in a moment, while the enemy itself
// leaves the level on the next frame as usual. Purely for the eye: no
// element, no physics, invisible to ray queries. Each one runs on the
// engine's frames and deletes itself when it is done or its scene goes.
#pragma once

#include <OgreFrameListener.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>
#include <OgreVector.h>

class LevelElement;

class EnemyRemains : public Ogre::FrameListener, public Ogre::SceneManager::Listener {
public:
    // Seconds from the death until the remains are gone.
    static constexpr float Duration = 0.8f;

    // Leaves the remains of a built enemy with a mesh; false (nothing left)
    // otherwise.
    static bool leaveBehind(const LevelElement& enemy);
    // Remains still showing, in any scene.
    static int showing();

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    void sceneManagerDestroyed(Ogre::SceneManager* source) override;

private:
    EnemyRemains(Ogre::SceneManager& scene, const LevelElement& enemy);
    ~EnemyRemains() override;
    void finish(bool sceneGone);

    Ogre::SceneManager* mScene;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::Entity* mEntity = nullptr;
    Ogre::Vector3 mStart;
    Ogre::Quaternion mFacing;
    // +1 tips over towards +X, -1 towards -X (away from where it walked).
    float mTipDirection;
    float mHeight;
    float mAge = 0;
};

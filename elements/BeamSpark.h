// The glow where a beam strikes something: one billboard in the beam's
// colour at the end of the beam, hidden while the beam strikes nothing. It
// lives in the beam's scene while the beam is built.
#pragma once

#include <OgreVector.h>

#include <string>

namespace Ogre {
class BillboardSet;
class SceneManager;
class SceneNode;
}  // namespace Ogre

class BeamSpark {
public:
    // The material every spark draws with (additive, unlit, a white glow
    // tinted by the billboard's colour).
    static const char* const Material;

    BeamSpark(Ogre::SceneManager& scene, const std::string& name);
    ~BeamSpark();
    BeamSpark(const BeamSpark&) = delete;
    BeamSpark& operator=(const BeamSpark&) = delete;

    void setColour(const Ogre::ColourValue& colour);
    // Shown at the point; hidden when the beam strikes nothing.
    void showAt(const Ogre::Vector3& point);
    void hide();
    bool isShown() const;
    Ogre::Vector3 getPosition() const;

private:
    Ogre::SceneManager& mScene;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::BillboardSet* mBillboards = nullptr;
};

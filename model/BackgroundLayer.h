// Scenery behind the play area. A layer that follows the camera stays centred
// on it and rescales itself every frame to fill the camera's view at its depth.
#pragma once

#include "model/LevelElement.h"

class Level;

class BackgroundLayer : public LevelElement {
public:
    // A layer showing "background.mesh".
    explicit BackgroundLayer(bool followsCamera);

    std::string getTypeName() const override { return "BackgroundLayer"; }
    LevelElement* clone() const override;
    void update(float frameTime) override;
    // Built layers cast no shadows.
    void setBuilt(bool built) override;

    // "FollowsCamera" ("0" or "1"), then the element's own.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    bool followsCamera() const { return mFollowsCamera; }

    // The scale that makes a layer of the given unscaled size fill the view
    // of a camera distance units in front of it (vertical field of view in
    // degrees, aspect ratio width / height); keeps currentScale.z. A zero
    // size leaves that axis as it was.
    // Layers behind the nearest shown layer that follows the camera and is
    // drawn opaque are never seen, yet each would cost the whole view to
    // draw: they are left out of the picture (their entities are given no
    // visibility flags), and stay elements of the level. Call once the level
    // is built. Returns how many layers were left out.
    static int hideCoveredLayers(const Level& level);

    static Ogre::Vector3 scaleToFillView(const Ogre::Vector3& unscaledSize,
                                         const Ogre::Vector3& currentScale, float distance,
                                         float fovYDegrees, float aspectRatio);

private:
    friend class boost::serialization::access;
    BackgroundLayer() = default;
    BackgroundLayer(const BackgroundLayer& other) = default;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool mFollowsCamera = false;
};

BOOST_CLASS_EXPORT_KEY2(BackgroundLayer, "BackgroundLayer")

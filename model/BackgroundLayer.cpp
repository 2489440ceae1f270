/*
 * A level element drawn as a background mesh. When it follows the camera, each update moves it to
 * the camera's x and y at its own depth and rescales it so the mesh fills the view at that
 * distance. hideCoveredLayers works across a level's layers and hides those lying behind the
 * nearest opaque camera-following one. The FollowsCamera flag is set through the property text
 * interface and is stored in archives after the LevelElement base part.
 */
#include "model/BackgroundLayer.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <cmath>

#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"
#include "physics/EntityInformer.h"

BackgroundLayer::BackgroundLayer(bool followsCamera) : mFollowsCamera(followsCamera) {
    getRepresentation()->setModelName("background.mesh");
}

LevelElement* BackgroundLayer::clone() const {
    BackgroundLayer* copy = new BackgroundLayer(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void BackgroundLayer::setBuilt(bool built) {
    LevelElement::setBuilt(built);
    if (built) {
        if (Ogre::Entity* entity = getRepresentation()->getEntity()) {
            // Shadows are turned off only once the element is built and its representation has an
            // entity; unbuilding leaves the setting as it is.
            entity->setCastShadows(false);
        }
    }
}

namespace {

// Whether nothing behind the entity shows through it: every pass of every
// material writes depth without blending or cutting out pixels.
bool drawnOpaque(const Ogre::Entity& entity) {
    // A mesh with no sub-entities counts as not opaque, so it never hides other layers.
    if (entity.getNumSubEntities() == 0) return false;
    for (unsigned int i = 0; i < entity.getNumSubEntities(); ++i) {
        const Ogre::MaterialPtr& material = entity.getSubEntity(i)->getMaterial();
        if (!material || material->isTransparent()) return false;
        // The technique the renderer draws with; without a renderer (or
        // before the material is loaded) the first.
        const Ogre::Technique* technique = material->getBestTechnique();
        if (!technique && material->getNumTechniques() > 0) technique = material->getTechnique(0);
        if (!technique || technique->getNumPasses() == 0) return false;
        for (unsigned short p = 0; p < technique->getNumPasses(); ++p) {
            const Ogre::Pass* pass = technique->getPass(p);
            // Alpha rejection cuts holes in the surface, and a pass without depth write or depth
            // check does not cover what lies behind it.
            if (pass->getAlphaRejectFunction() != Ogre::CMPF_ALWAYS_PASS ||
                !pass->getDepthWriteEnabled() || !pass->getDepthCheckEnabled())
                return false;
        }
    }
    return true;
}

}  // namespace

int BackgroundLayer::hideCoveredLayers(const Level& level) {
    // The first pass collects every built layer that has an entity, whether or not it follows the
    // camera. Only following, visible, opaque layers can set the cover depth.
    std::vector<std::pair<const BackgroundLayer*, Ogre::Entity*>> layers;
    bool covered = false;
    float coverDepth = 0;
    for (const auto& entry : level.getElements()) {
        const auto* layer = dynamic_cast<const BackgroundLayer*>(entry.second.get());
        if (!layer || !layer->isBuilt()) continue;
        const IRepresentation& look = *layer->getRepresentation();
        Ogre::Entity* entity = look.getEntity();
        if (!entity) continue;
        layers.emplace_back(layer, entity);
        // The camera looks along -Z: the nearest layer has the largest z.
        const float z = look.getPosition().z;
        if (layer->followsCamera() && look.isVisible() && entity->isVisible() &&
            drawnOpaque(*entity) && (!covered || z > coverDepth)) {
            covered = true;
            coverDepth = z;
        }
    }
    int hidden = 0;
    for (const auto& layer : layers) {
        // The test is strictly below, so the covering layer itself stays shown. Example: with an
        // opaque following layer at z -100 and others at -200 and -50, only the one at -200 is
        // hidden and the result is 1.
        if (covered && layer.first->getRepresentation()->getPosition().z < coverDepth) {
            layer.second->setVisibilityFlags(0);
            ++hidden;
        }
    }
    return hidden;
}

Ogre::Vector3 BackgroundLayer::scaleToFillView(const Ogre::Vector3& unscaledSize,
                                               const Ogre::Vector3& currentScale, float distance,
                                               float fovYDegrees, float aspectRatio) {
    const double pi = 3.14159265;
    // distance / tan(90° - fov) equals distance * tan(fov). Example: distance 10, a 45° fov and a
    // mesh 2 high give height 10 and scale.y 5; with aspect ratio 1 the width equals the height.
    const double height = distance / std::tan((90.0 - fovYDegrees) * pi / 180.0);
    const double width = distance / std::tan((90.0 - aspectRatio * fovYDegrees) * pi / 180.0);
    Ogre::Vector3 scale = currentScale;
    // An axis without size (or a view the formula cannot measure) keeps its
    // scale rather than becoming infinite.
    const double x = width / unscaledSize.x;
    const double y = height / unscaledSize.y;
    if (unscaledSize.x != 0 && std::isfinite(x)) scale.x = static_cast<float>(x);
    if (unscaledSize.y != 0 && std::isfinite(y)) scale.y = static_cast<float>(y);
    return scale;
}

void BackgroundLayer::update(float frameTime) {
    LevelElement::update(frameTime);
    // The base update runs first. Without camera following, a built representation, a scene
    // manager, or a camera named "Default Camera", the layer stays where it is.
    if (!mFollowsCamera || !isBuilt() || !getSceneManager()) return;
    Ogre::SceneManager* sceneManager = getSceneManager();
    if (!sceneManager->hasCamera("Default Camera")) return;
    Ogre::Camera* camera = sceneManager->getCamera("Default Camera");
    IRepresentation& representation = *getRepresentation();

    const Ogre::Vector3 cameraPosition = camera->getDerivedPosition();
    const float layerZ = representation.getPosition().z;
    // The layer keeps its own z, which is its depth in hideCoveredLayers and also sets the
    // distance used below.
    representation.setPosition(Ogre::Vector3(cameraPosition.x, cameraPosition.y, layerZ));
    firePositionChanged();

    // The unscaled size comes from the mesh itself, so a layer whose scale
    // once became zero can still grow again.
    const Ogre::Vector3 unscaledSize =
        Physics::EntityInformer(representation.getEntity()).getSize();
    // The distance is the camera's z minus the layer's z, which is positive when the layer lies
    // ahead of a camera looking along -Z.
    representation.setScale(
        scaleToFillView(unscaledSize, representation.getScale(), cameraPosition.z - layerZ,
                        camera->getFOVy().valueDegrees(), camera->getAspectRatio()));
    fireScaleChanged();
}

void BackgroundLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "FollowsCamera") {
        try {
            mFollowsCamera = propertytext::toBool(value);
        } catch (const std::exception&) {
            // Any text that toBool rejects becomes a ValidationException carrying the property's
            // name and value.
            throw ValidationException(name, value);
        }
    } else {
        LevelElement::setProperty(name, value);
    }
}

PropertyMap BackgroundLayer::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    properties["FollowsCamera"] = propertytext::fromBool(mFollowsCamera);
    return properties;
}

template <class Archive>
void BackgroundLayer::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "BackgroundLayer");
    // The base part is written first and named after LevelElement, the shape that
    // findBookkeepingFault accepts as a base part.
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("FollowsCamera", mFollowsCamera);
}

// These explicit instantiations cover the two XML archives, because the template body exists only
// in this file.
template void BackgroundLayer::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void BackgroundLayer::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(BackgroundLayer)

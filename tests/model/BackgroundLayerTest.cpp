// Background layers that follow the camera and fill its view.
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>

#include "ModelTestSupport.h"
#include "model/BackgroundLayer.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/ValidationException.h"

using modeltest::SceneTest;

TEST(BackgroundScaleRule, FillsTheViewAtItsDepth) {
    // 45 degrees, aspect 1, 10 units away: h = w = 10 / tan(45) = 10.
    const Ogre::Vector3 scale =
        BackgroundLayer::scaleToFillView(Ogre::Vector3(2, 4, 1), Ogre::Vector3(1, 1, 3), 10, 45, 1);
    // The visible 10 by 10 divided by the mesh's 2 by 4 gives scales of 5 and 2.5, and z keeps the
    // given scale of 3.
    EXPECT_NEAR(5, scale.x, 1e-4);
    EXPECT_NEAR(2.5, scale.y, 1e-4);
    EXPECT_FLOAT_EQ(3, scale.z);
}

TEST(BackgroundScaleRule, WidthUsesAspectTimesTheVerticalAngle) {
    // f = 30, a = 1.5: h = d / tan(60), w = d / tan(45) = d.
    const Ogre::Vector3 scale = BackgroundLayer::scaleToFillView(
        Ogre::Vector3(1, 1, 1), Ogre::Vector3(1, 1, 1), 20, 30, 1.5f);
    // With a mesh of size 1 the scale equals the visible extent itself: 20 wide.
    EXPECT_NEAR(20, scale.x, 1e-3);
    EXPECT_NEAR(20 / std::tan(60 * M_PI / 180), scale.y, 1e-3);
}

TEST(BackgroundScaleRule, LayerAtTheCamerasDepthShrinksToNothing) {
    const Ogre::Vector3 scale = BackgroundLayer::scaleToFillView(
        Ogre::Vector3(2, 2, 2), Ogre::Vector3(4, 4, 7), 0, 45, 1.33f);
    // At distance 0 nothing is visible, so x and y become 0 while z keeps the given 7.
    EXPECT_FLOAT_EQ(0, scale.x);
    EXPECT_FLOAT_EQ(0, scale.y);
    EXPECT_FLOAT_EQ(7, scale.z);
}

TEST(BackgroundScaleRule, NoSizeOrNoMeasurableViewKeepsTheScale) {
    const Ogre::Vector3 keep(2, 3, 4);
    // A mesh of zero size leaves the given scale unchanged.
    EXPECT_EQ(keep, BackgroundLayer::scaleToFillView(Ogre::Vector3::ZERO, keep, 10, 45, 1));
    // Aspect 2 times 45 degrees makes the horizontal angle 90 degrees, where the tangent has no
    // finite value; the result must still be a finite number.
    const Ogre::Vector3 scale =
        BackgroundLayer::scaleToFillView(Ogre::Vector3(1, 1, 1), keep, 10, 45, 2);
    EXPECT_FALSE(std::isinf(scale.x));
    EXPECT_FALSE(std::isnan(scale.x));
}

namespace {

class FollowingLayer : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The camera sits 20 units in front of the z = 0 plane with a 45-degree vertical view and
        // square aspect, which the expected numbers below rely on.
        camera = sceneManager->createCamera("Default Camera");
        cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        cameraNode->setPosition(10, 5, 20);
        camera->setFOVy(Ogre::Degree(45));
        camera->setAspectRatio(1);
    }

    // Builds a layer on the test box mesh without a hitbox; the scene and world are given to it
    // before it is built.
    std::unique_ptr<BackgroundLayer> layer(bool follows, float z) {
        std::unique_ptr<BackgroundLayer> l(new BackgroundLayer(follows));
        l->getRepresentation()->setName(follows ? "Following" : "Still");
        l->getRepresentation()->setModelName(modeltest::boxMesh);
        l->getRepresentation()->setPosition(Ogre::Vector3(0, 0, z));
        l->getRepresentation()->setHasHitbox(false);
        l->setEnvironment(sceneManager, world.get(), nullptr);
        l->setBuilt(true);
        return l;
    }

    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
};

}  // namespace

TEST_F(FollowingLayer, CentresOnTheCameraAndFillsItsView) {
    std::unique_ptr<BackgroundLayer> sky = layer(true, 0);
    int moved = 0, scaled = 0;
    // The counters show that one update sends exactly one position and one scale notice.
    sky->connectPositionChanged([&](const LevelElement&) { ++moved; });
    sky->connectScaleChanged([&](const LevelElement&) { ++scaled; });
    sky->update(0.02f);
    const IRepresentation& r = *sky->getRepresentation();
    // The layer takes the camera's x and y but keeps its own depth of 0.
    EXPECT_TRUE(r.getPosition().positionEquals(Ogre::Vector3(10, 5, 0), 1e-4f));
    // 20 units away at 45 degrees: 20 x 20 visible, the mesh is 2 x 4.
    EXPECT_NEAR(10, r.getScale().x, 1e-3);
    // The box is 2 by 4, so filling the 20 by 20 view needs scales of 10 and 5.
    EXPECT_NEAR(5, r.getScale().y, 1e-3);
    EXPECT_FLOAT_EQ(1, r.getScale().z);
    EXPECT_EQ(1, moved);
    EXPECT_EQ(1, scaled);

    // Moving the camera sideways moves the layer in the same frame.
    cameraNode->setPosition(-30, 5, 20);
    sky->update(0.02f);
    EXPECT_TRUE(r.getPosition().positionEquals(Ogre::Vector3(-30, 5, 0), 1e-4f));
}

TEST_F(FollowingLayer, AtTheCamerasDepthItShrinksAndRecovers) {
    std::unique_ptr<BackgroundLayer> sky = layer(true, 20);
    // The layer shares the camera's depth of 20, so the distance is 0 and the scale collapses to
    // 0.
    sky->update(0.02f);
    EXPECT_FLOAT_EQ(0, sky->getRepresentation()->getScale().x);
    EXPECT_FLOAT_EQ(0, sky->getRepresentation()->getScale().y);
    // Moved back again, it fills the view once more instead of staying 0
    // or becoming not-a-number.
    sky->getRepresentation()->setPosition(Ogre::Vector3(10, 5, 0));
    sky->update(0.02f);
    EXPECT_NEAR(10, sky->getRepresentation()->getScale().x, 1e-3);
}

TEST_F(FollowingLayer, StillLayerNeverChangesByItself) {
    std::unique_ptr<BackgroundLayer> hills = layer(false, -5);
    hills->update(0.02f);
    // Even with the camera moved far away, a still layer keeps the position and unit scale it was
    // given.
    cameraNode->setPosition(100, 100, 20);
    hills->update(0.02f);
    EXPECT_EQ(Ogre::Vector3(0, 0, -5), hills->getRepresentation()->getPosition());
    EXPECT_EQ(Ogre::Vector3::UNIT_SCALE, hills->getRepresentation()->getScale());
}

TEST_F(FollowingLayer, BuiltLayersCastNoShadows) {
    std::unique_ptr<BackgroundLayer> sky = layer(true, 0);
    ASSERT_NE(nullptr, sky->getRepresentation()->getEntity());
    // Background layers are built with shadow casting turned off.
    EXPECT_FALSE(sky->getRepresentation()->getEntity()->getCastShadows());
}

namespace {

class CoveredLayers : public FollowingLayer {
protected:
    BackgroundLayer& add(const std::string& name, bool follows, float z,
                         const std::string& material = "") {
        // A shared pointer is made because the level takes the elements it holds that way; the
        // returned reference stays valid while the level keeps it.
        auto l = boost::make_shared<BackgroundLayer>(follows);
        IRepresentation& look = *l->getRepresentation();
        look.setName(name);
        look.setModelName(modeltest::boxMesh);
        look.setPosition(Ogre::Vector3(0, 0, z));
        look.setHasHitbox(false);
        if (!material.empty()) look.setMaterialName(material);
        level.addElement(l);
        return *l;
    }
    void build() {
        level.setEnvironment(sceneManager, world.get(), nullptr);
        level.setBuilt(true);
    }
    bool drawn(const std::string& name) {
        // An entity whose visibility flags are all zero counts as not drawn; that is how hidden
        // layers are detected here.
        return level.getElement(name).getRepresentation()->getEntity()->getVisibilityFlags() != 0;
    }
    void TearDown() override {
        // The level is unbuilt before the base fixture's own teardown runs, so its elements leave
        // the scene first.
        level.setBuilt(false);
        FollowingLayer::TearDown();
    }

    Level level;
};

}  // namespace

// The tutorial's sky behind its hills: never seen, so never drawn. Layers in
// front of the covering one, and elements of other kinds, are drawn.
TEST_F(CoveredLayers, LayersBehindTheNearestOpaqueFollowingLayerAreNotDrawn) {
    add("Sky", true, -400);
    add("Hills", true, -250);
    add("Deep", false, -500);
    add("Mist", false, -100);
    build();
    // Hills at -250 is the nearest following layer, so Sky at -400 and the still layer Deep at
    // -500 behind it are hidden, two in all, while Mist at -100 in front of it stays drawn.
    EXPECT_EQ(2, BackgroundLayer::hideCoveredLayers(level));
    EXPECT_FALSE(drawn("Sky"));
    EXPECT_FALSE(drawn("Deep"));
    EXPECT_TRUE(drawn("Hills"));
    EXPECT_TRUE(drawn("Mist"));
}

// A layer seen through, a hidden one, or one that stays still (and so may not
// fill the view) covers nothing.
TEST_F(CoveredLayers, SeeThroughHiddenOrStillLayersCoverNothing) {
    Ogre::MaterialPtr glass = Ogre::MaterialManager::getSingleton().create(
        "Test/SeeThroughLayer", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Alpha blending without depth writes makes Clouds see-through, so it cannot cover Sky.
    glass->getTechnique(0)->getPass(0)->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    glass->getTechnique(0)->getPass(0)->setDepthWriteEnabled(false);
    add("Sky", true, -400);
    add("Clouds", true, -250, "Test/SeeThroughLayer");
    add("Ghost", true, -200).getRepresentation()->setVisible(false);
    add("Wall", false, -100);
    build();
    // Clouds is see-through, Ghost is hidden and Wall stays still, so no layer covers another and
    // nothing is hidden.
    EXPECT_EQ(0, BackgroundLayer::hideCoveredLayers(level));
    EXPECT_TRUE(drawn("Sky"));
    // The test material is removed so that it does not remain in the shared material manager for
    // other tests.
    Ogre::MaterialManager::getSingleton().remove(glass);
}

TEST(BackgroundLayerBasics, ShowsTheBackgroundMeshAndCopiesItsFlag) {
    BackgroundLayer sky(true);
    EXPECT_EQ("background.mesh", sky.getRepresentation()->getModelName());
    EXPECT_EQ("BackgroundLayer", sky.getTypeName());
    // The copy must still be a background layer and keep the camera-following flag of the
    // original.
    std::unique_ptr<LevelElement> copy(sky.clone());
    ASSERT_NE(nullptr, dynamic_cast<BackgroundLayer*>(copy.get()));
    EXPECT_TRUE(dynamic_cast<BackgroundLayer&>(*copy).followsCamera());
    sky.setProperty("FollowsCamera", "0");
    EXPECT_FALSE(sky.followsCamera());
    // Only "0" or "1" style values are accepted; "yes" throws, and the property still reads "0"
    // afterwards.
    EXPECT_THROW(sky.setProperty("FollowsCamera", "yes"), ValidationException);
    EXPECT_EQ("0", sky.getProperties()["FollowsCamera"]);
}

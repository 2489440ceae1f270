// A headless scene with a physics world set up as the game sets it up, and
// helpers that place boxes in it.
#pragma once

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>
#include <vector>

#include "physics/Body.h"
#include "physics/BoxGeometry.h"
#include "physics/BoxMass.h"
#include "physics/StepHandler.h"
#include "physics/World.h"
#include "support/HeadlessOgre.h"

namespace bwtest {

// A moving box: scene node, body and box geometry, as a built element has.
struct PhysicsBox {
    Ogre::SceneNode* node = nullptr;
    Physics::Body* body = nullptr;
    Physics::BoxGeometry* geometry = nullptr;
};

class PhysicsSceneTest : public HeadlessSceneTest {
protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        world = std::make_unique<Physics::World>(sceneManager);
        world->setGravity(Ogre::Vector3(0, -50, 0));
        world->setCFM(1e-11f);
        world->setERP(1.0f);
        world->setContactCorrectionVelocity(100);
        world->setContactSurfaceLayer(0.001f);
        world->setAutoSleep(true);
        world->setAutoSleepAverageSamplesCount(10);
        stepper = std::make_unique<Physics::StepHandler>(
            world.get(), Physics::StepHandler::QuickStep, 0.005f, 1.0f, 1.0f);
    }

    void TearDown() override {
        for (auto& box : boxes) {
            delete box.geometry;
            delete box.body;
        }
        boxes.clear();
        for (auto* geometry : statics) delete geometry;
        statics.clear();
        stepper.reset();
        world.reset();
        HeadlessSceneTest::TearDown();
    }

    // A box that does not move (a geometry without body), centred at position.
    Physics::BoxGeometry* addStaticBox(const Ogre::Vector3& position, const Ogre::Vector3& size) {
        auto* geometry = new Physics::BoxGeometry(size, world.get());
        geometry->setPosition(position);
        statics.push_back(geometry);
        return geometry;
    }

    PhysicsBox addBox(const Ogre::Vector3& position, const Ogre::Vector3& size, bool gravity = true,
                      Ogre::Real mass = 5) {
        PhysicsBox box;
        box.node = sceneManager->getRootSceneNode()->createChildSceneNode(
            "Box" + std::to_string(boxes.size()) + "Node");
        box.node->setPosition(position);
        box.geometry = new Physics::BoxGeometry(size, world.get(), world->getDefaultSpace());
        box.body = new Physics::Body(world.get(), "Box" + std::to_string(boxes.size()) + "Body");
        box.body->setAffectedByGravity(gravity);
        box.body->setMass(Physics::BoxMass(mass, size));
        box.geometry->setBody(box.body);
        box.node->attachObject(box.body);
        boxes.push_back(box);
        return box;
    }

    // Plays the given time at 60 frames per second, as the game loop does.
    void play(float seconds) {
        const float frame = 1.0f / 60.0f;
        for (float t = 0; t < seconds; t += frame) {
            if (stepper->step(frame)) world->synchronise();
        }
    }

    std::unique_ptr<Physics::World> world;
    std::unique_ptr<Physics::StepHandler> stepper;
    std::vector<PhysicsBox> boxes;
    std::vector<Physics::Geometry*> statics;
};

}  // namespace bwtest

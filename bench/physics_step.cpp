// Cost of one physics step in a level-sized world: 480 boxes that do not
// move (the ground and walls) and 20 that fall, land and slide about, with a
// listener that sets the game's surface on every contact.
//
// Three layouts of the still boxes: static geometries; bodies with gravity
// off (how built level elements are made); kinematic bodies.
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "physics/Body.h"
#include "physics/BoxGeometry.h"
#include "physics/BoxMass.h"
#include "physics/CollisionListener.h"
#include "physics/Contact.h"
#include "physics/StepHandler.h"
#include "physics/World.h"

namespace {

// Gives every contact the same surface settings and counts each one the world reports, so contacts
// per step can be worked out afterwards.
class GameSurfaceListener : public Physics::CollisionListener {
public:
    bool collision(Physics::Contact* contact) override {
        contact->setBouncyness(0, -1);
        contact->setForceDependentSlip(1);
        ++contacts;
        return true;
    }
    // Zeroed after the warm-up steps in run, so it holds only the contacts of the measured steps.
    long contacts = 0;
};

// Milliseconds of CPU time used by the calling thread, read from CLOCK_THREAD_CPUTIME_ID; for
// example, 2 s and 500000 ns give 2000.5 ms. Only the difference of two readings is used.
double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Every time is a mean per measured step except worstStepMs. groundSink is the deepest any of the
// first 400 still bodies has gone below y = 0.
struct Result {
    double meanStepMs;
    double meanStepCpuMs;
    double worstStepMs;
    double synchroniseMs;
    double contactsPerStep;
    int awake;
    double groundSink;
};

enum class Layout { StaticGeometries, GravityOffBodies, KinematicBodies };

Result run(Ogre::SceneManager* scene, Layout layout) {
    // With StaticGeometries only the 20 movers get bodies, so body index 0 is the first mover.
    const bool stillBoxesAreBodies = layout != Layout::StaticGeometries;
    Physics::World world(scene);
    world.setGravity(Ogre::Vector3(0, -50, 0));
    world.setCFM(1e-11f);
    world.setERP(1.0f);
    world.setContactCorrectionVelocity(100);
    world.setContactSurfaceLayer(0.001f);
    world.setAutoSleep(true);
    world.setAutoSleepAverageSamplesCount(10);
    GameSurfaceListener listener;
    world.setCollisionListener(&listener);

    std::vector<std::unique_ptr<Physics::BoxGeometry>> geometries;
    std::vector<std::unique_ptr<Physics::Body>> bodies;
    std::vector<Ogre::SceneNode*> nodes;
    const Ogre::Vector3 block(10, 10, 10);
    // Every box gets a geometry. A moving box, or any box in the two body layouts, also gets a
    // body on its own scene node. The body is named by its index, so the names are unique. A still
    // body keeps a mass but has gravity off, and in KinematicBodies it is also made kinematic.
    // Otherwise only the geometry is placed in the world.
    auto addBox = [&](const Ogre::Vector3& position, const Ogre::Vector3& size, bool moving) {
        auto geometry = std::make_unique<Physics::BoxGeometry>(size, &world);
        if (moving || stillBoxesAreBodies) {
            Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(position);
            auto body = std::make_unique<Physics::Body>(
                &world, "Bench" + std::to_string(bodies.size()) + "Body");
            body->setAffectedByGravity(moving);
            if (!moving && layout == Layout::KinematicBodies) body->setKinematic(true);
            body->setMass(Physics::BoxMass(5, size));
            geometry->setBody(body.get());
            node->attachObject(body.get());
            bodies.push_back(std::move(body));
            nodes.push_back(node);
        } else {
            geometry->setPosition(position);
        }
        geometries.push_back(std::move(geometry));
    };

    // 400 ground blocks in a row, 40 blocks high on each end as walls and 40
    // floating platforms: 480 that never move by themselves.
    for (int i = 0; i < 400; ++i) addBox(Ogre::Vector3(i * 10.0f, 0, 0), block, false);
    // Stacks one block at each end, at x = -10 and x = 4000, for y = 10 to 200. That is 20 blocks
    // per side, 40 in all.
    for (int i = 0; i < 20; ++i) {
        addBox(Ogre::Vector3(-10, 10 + i * 10.0f, 0), block, false);
        addBox(Ogre::Vector3(4000, 10 + i * 10.0f, 0), block, false);
    }
    // Platforms at y = 60 every 100 units, from x = 50 to x = 3950.
    for (int i = 0; i < 40; ++i) addBox(Ogre::Vector3(50 + i * 100.0f, 60, 0), block, false);
    // 400 + 40 + 40 = 480 in the body layouts, and 0 with static geometries. Bodies from this
    // index on are the movers.
    const std::size_t stillBodies = bodies.size();
    // 20 movers dropped from above, some of them walking sideways.
    for (int i = 0; i < 20; ++i) addBox(Ogre::Vector3(20 + i * 190.0f, 40, 0), block * 0.8f, true);
    // Odd indices go right and even ones go left. Because 480 is even, each mover gets the same
    // direction in every layout: mover 0, at x = 20, starts at -20.
    for (std::size_t i = stillBodies; i < bodies.size(); ++i) {
        bodies[i]->setLinearVelocity(Ogre::Vector3((i % 2) ? 20.0f : -20.0f, 0, 0));
    }

    using Clock = std::chrono::steady_clock;
    // With 0.005 s steps, the warm-up covers 1 s of simulated time and the measurement covers 20
    // s.
    const int warmUp = 200, measured = 4000;
    Physics::StepHandler stepper(&world, Physics::StepHandler::QuickStep, 0.005f, 1.0f, 1.0f);
    // Lets the movers fall and settle before any timing starts.
    for (int i = 0; i < warmUp; ++i) stepper.step(0.005f);
    listener.contacts = 0;
    double total = 0, worst = 0, sync = 0, cpu = 0;
    for (int i = 0; i < measured; ++i) {
        // Keep the walkers walking, as the enemies' controllers do.
        if (i % 12 == 0) {
            // Every 12th step, each mover's x velocity is reset and the body is woken, so
            // auto-sleep cannot put the movers to rest. The y velocity is kept, so a mover in the
            // air keeps falling.
            for (std::size_t b = stillBodies; b < bodies.size(); ++b) {
                Ogre::Vector3 v = bodies[b]->getLinearVelocity();
                v.x = (b % 2) ? 20.0f : -20.0f;
                bodies[b]->setLinearVelocity(v);
                bodies[b]->wake();
            }
        }
        // Wall time covers only the step. CPU time is read on this thread around the same step,
        // and synchronise is timed separately after it.
        const double cpuStart = threadCpuMs();
        const auto start = Clock::now();
        stepper.step(0.005f);
        const auto stepped = Clock::now();
        cpu += threadCpuMs() - cpuStart;
        world.synchronise();
        const auto synced = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(stepped - start).count();
        total += ms;
        worst = std::max(worst, ms);
        sync += std::chrono::duration<double, std::milli>(synced - stepped).count();
    }

    // Value-initialised, so awake and groundSink start at 0 before they are accumulated.
    Result result{};
    result.meanStepMs = total / measured;
    result.meanStepCpuMs = cpu / measured;
    result.worstStepMs = worst;
    result.synchroniseMs = sync / measured;
    result.contactsPerStep = double(listener.contacts) / measured;
    for (const auto& body : bodies) result.awake += body->isAwake() ? 1 : 0;
    // Ground blocks were added first, so in the body layouts the body indices below 400 are
    // ground. With static geometries stillBodies is 0, and groundSink stays 0.
    for (std::size_t i = 0; i < stillBodies && i < 400; ++i) {
        result.groundSink = std::max(result.groundSink, double(-bodies[i]->getPosition().y));
    }
    // Geometries go before the bodies they are set on, and bodies go before the scene nodes they
    // are attached to. This run's nodes are then gone from the shared scene manager before the
    // next layout.
    for (auto& g : geometries) g.reset();
    for (auto& b : bodies) b.reset();
    for (auto* node : nodes) scene->destroySceneNode(node);
    return result;
}

}  // namespace

int main() {
    // The arguments make this the default log, with no debugger output and no file written.
    auto* logs = new Ogre::LogManager();
    logs->createLog("bench-physics.log", true, false, true);
    // Empty names mean no plugins file, no config file and no log file.
    auto* root = new Ogre::Root("", "", "");
    // Supplies software buffers with no render system loaded. It registers itself as the singleton
    // that is deleted through getSingletonPtr at the end.
    new Ogre::DefaultHardwareBufferManager();
    Ogre::SceneManager* scene = root->createSceneManager();

    std::printf("physics step, 500 boxes (480 still, 20 moving), 0.005 s quick steps\n");
    const std::pair<Layout, const char*> layouts[] = {
        {Layout::StaticGeometries, "still boxes as static geometries:"},
        {Layout::GravityOffBodies, "still boxes as gravity-off bodies:"},
        {Layout::KinematicBodies, "still boxes as kinematic bodies:"}};
    // Each layout runs in a new world on the same scene manager.
    for (const auto& [layout, title] : layouts) {
        const Result r = run(scene, layout);
        std::printf(
            "%s\n  step: mean %.4f ms (cpu %.4f ms), worst %.4f ms; synchronise %.4f ms; "
            "contacts/step %.1f; awake bodies %d; ground sunk by %.3f units\n",
            title, r.meanStepMs, r.meanStepCpuMs, r.worstStepMs, r.synchroniseMs, r.contactsPerStep,
            r.awake, r.groundSink);
    }

    // Shuts down in this order: the scene manager, then Root, then the buffer manager, and the log
    // manager last.
    root->destroySceneManager(scene);
    delete root;
    delete Ogre::HardwareBufferManager::getSingletonPtr();
    delete logs;
    return 0;
}

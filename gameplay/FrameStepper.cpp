/*
 * Runs one frame of a level: deferred removals, the level timer, a physics step wrapped in pose
 * snapshots, the camera, the fall test and a round-robin of element updates. The pause flags are
 * read again at each stage. Elements are held as ElementPtr during a step and as weak pointers
 * while a removal waits.
 */
#include "gameplay/FrameStepper.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <chrono>

#include "gameplay/Player.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "physics/StepHandler.h"
#include "physics/World.h"

namespace {

// One element's pose before the physics step; holding the ElementPtr keeps the element alive until
// its pose is restored.
struct PoseSnapshot {
    ElementPtr element;
    Ogre::Quaternion orientation;
    Ogre::Vector3 position;
    Ogre::Vector3 velocity;
};

// What the pause-time effect freezes: everything but the player and the
// elements a controller is turning or moving.
bool standsStillInPausedTime(const LevelElement& element) {
    return element.getTypeName() != "Player" && !element.isBeingInteractedWith();
}

bool isBackgroundLayer(const LevelElement& element) {
    return element.getTypeName() == "BackgroundLayer";
}

// Moves the camera only when the player leaves a band: with the camera at x 100, a player at 85
// pushes it to 105 and one at 55 pulls it to 95; on y the player may drift 40 either way.
Ogre::Vector3 followPlayer(Ogre::Vector3 camera, const Ogre::Vector3& player) {
    if (player.x > camera.x - 20)
        camera.x = player.x + 20;
    else if (player.x < camera.x - 40)
        camera.x = player.x + 40;
    if (player.y > camera.y + 40)
        camera.y = player.y - 40;
    else if (player.y < camera.y - 40)
        camera.y = player.y + 40;
    camera.z = FrameStepper::CameraDistance;
    return camera;
}

}  // namespace

FrameStepper::FrameStepper(Physics::World& world, Physics::StepHandler& stepHandler)
    : mWorld(world), mStepHandler(stepHandler) {}

void FrameStepper::setLevel(Level* level) {
    mLevel = level;
    mPendingRemovals.clear();
    mElapsedTime = 0;
}

void FrameStepper::resetSchedule() {
    mUpdateSlot = 0;
    std::fill(mFrameTimes.begin(), mFrameTimes.end(), 0.0f);
}

void FrameStepper::scheduleRemoval(LevelElement& element) {
    mPendingRemovals.push_back(element.getElementPtr());
}

void FrameStepper::step(float dt) {
    if (!mLevel) return;
    processRemovals();
    if (mPaused) return;
    if (!mTimePaused) mElapsedTime += dt;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    stepPhysicsKeepingThePlane(dt);
    const Clock::time_point stepped = Clock::now();
    moveCamera(dt);
    testDeathHeight();
    const Clock::time_point updating = Clock::now();
    updateElements(dt);
    // The physics time also covers the snapshot and the restore; the camera and the death-height
    // test fall between the two timings and count in neither.
    mTimings.physics = std::chrono::duration<double>(stepped - start).count();
    mTimings.updates = std::chrono::duration<double>(Clock::now() - updating).count();
}

void FrameStepper::processRemovals() {
    // Taken first: a removal may lead to more being scheduled.
    std::vector<boost::weak_ptr<LevelElement>> removals;
    // Swapping leaves mPendingRemovals empty, so anything scheduled while these run waits for the
    // next step.
    removals.swap(mPendingRemovals);
    for (const boost::weak_ptr<LevelElement>& weak : removals) {
        // An element already destroyed elsewhere fails to lock and is skipped.
        if (ElementPtr element = weak.lock()) {
            element->setBuilt(false);
            mLevel->removeElement(*element);
        }
    }
}

void FrameStepper::stepPhysicsKeepingThePlane(float dt) {
    std::vector<PoseSnapshot> snapshot;
    snapshot.reserve(mLevel->getElements().size());
    for (const auto& entry : mLevel->getElements()) {
        IRepresentation& look = *entry.second->getRepresentation();
        snapshot.push_back(
            {entry.second, look.getOrientation(), look.getPosition(), look.getVelocity()});
        // Velocities are zeroed before the step so that the still elements barely move during it;
        // their recorded pose and velocity are put back afterwards.
        if (mTimePaused && standsStillInPausedTime(*entry.second))
            look.setVelocity(Ogre::Vector3::ZERO);
    }

    // The correction is a quarter of the player's run acceleration along x, e.g. 40 gives 10.
    if (mPlayer) mWorld.setContactCorrectionVelocity(mPlayer->getRunAcceleration().x * 0.25f);
    if (mStepHandler.step(dt)) mWorld.synchronise();

    for (const PoseSnapshot& pose : snapshot) {
        LevelElement& element = *pose.element;
        IRepresentation& look = *element.getRepresentation();
        // Listeners are told only of what really changed: most elements
        // stand still, and an emitter re-aims its whole chain of beams at
        // every notification.
        if (!(look.getOrientation() == pose.orientation)) look.setOrientation(pose.orientation);
        if (mTimePaused && standsStillInPausedTime(element)) {
            look.setPosition(pose.position);
            look.setVelocity(pose.velocity);
        } else {
            const Ogre::Vector3 now = look.getPosition();
            // Moving elements get only their depth back; x and y keep what the physics gave them.
            if (now.z != pose.position.z)
                look.setPosition(Ogre::Vector3(now.x, now.y, pose.position.z));
        }
        // Compared with the recorded pose, so a still element whose pose was put back fires
        // nothing.
        if (look.getPosition() != pose.position) element.firePositionChanged();
    }
}

void FrameStepper::moveCamera(float dt) {
    if (!mPlayer || !mCameraNode) return;
    Ogre::Vector3 camera = mCameraNode->getPosition();
    if (mViewingLevel) {
        // The camera glides 200 units per second, e.g. 2 units at dt 0.01, and lands on the
        // overview point once it is within one step; this also keeps a zero distance from being
        // divided by.
        const float step = 200 * dt;
        const Ogre::Vector3 toOverview = mOverviewPosition - camera;
        const float distance = toOverview.length();
        camera = distance > step ? camera + toOverview / distance * step : mOverviewPosition;
    } else {
        camera = followPlayer(camera, mPlayer->getRepresentation()->getPosition());
    }
    mCameraNode->setPosition(camera);
}

void FrameStepper::testDeathHeight() {
    if (mPlayer && mLevel->getDeathHeight() > mPlayer->getRepresentation()->getPosition().y)
        mPlayer->fireFell();
}

void FrameStepper::updateElements(float dt) {
    // The slot cycles 0 to 4 and back, so the first step after resetSchedule uses slot 1.
    mUpdateSlot = static_cast<signed char>((mUpdateSlot + 1) % UpdateSlots);
    // Each element runs once in five frames, so it is given the time of the
    // last five.
    std::rotate(mFrameTimes.begin(), mFrameTimes.begin() + 1, mFrameTimes.end());
    mFrameTimes.back() = dt;
    float sum = 0;
    // Five frames of 1/60 s sum to 1/12 s, the time each element is handed.
    for (float t : mFrameTimes) sum += t;

    // A copy of the map's order: an update may ask for elements to be added
    // or removed, which the level map must not see while it is walked.
    std::vector<ElementPtr> elements;
    elements.reserve(mLevel->getElements().size());
    for (const auto& entry : mLevel->getElements()) elements.push_back(entry.second);

    for (std::size_t i = 0; i < elements.size(); ++i) {
        LevelElement& element = *elements[i];
        const bool background = isBackgroundLayer(element);
        if (static_cast<int>(i % UpdateSlots) != mUpdateSlot && !background) continue;
        // Checked before each update, so a pause set by one element's update stops the walk at the
        // next element due.
        if (mPaused) return;
        if (mTimePaused && standsStillInPausedTime(element) && !background) continue;
        element.update(sum);
    }
}

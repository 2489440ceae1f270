// Runs the world in fixed steps however long the frames are: frame time is
// collected and spent in whole steps, so the simulation is the same at any
// frame rate.
#pragma once

#include <OgrePrerequisites.h>

namespace Physics {

class World;

class StepHandler {
public:
    enum StepMode { BasicStep = 0, QuickStep = 1 };

    // maxInterval caps the frame time taken from one call, so a long stall
    // (loading, a dragged window) does not make the world catch up for
    // seconds; timeScale stretches (or slows) game time against frame time.
    StepHandler(World* world, StepMode mode, Ogre::Real stepSize, Ogre::Real maxInterval,
                Ogre::Real timeScale);

    // Adds the frame time and takes as many steps as fit; true if at least
    // one step was taken. Negative or non-finite times count as zero.
    bool step(Ogre::Real time);

    World* getWorld() const { return mWorld; }
    StepMode getStepMode() const { return mMode; }
    Ogre::Real getStepSize() const { return mStepSize; }
    Ogre::Real getMaxInterval() const { return mMaxInterval; }
    Ogre::Real getTimeScale() const { return mTimeScale; }
    void setTimeScale(Ogre::Real scale);
    // Time collected but not yet stepped.
    double getPendingTime() const { return mPending; }
    // Steps taken since construction.
    unsigned long getStepCount() const { return mStepCount; }

private:
    World* mWorld;
    StepMode mMode;
    Ogre::Real mStepSize;
    Ogre::Real mMaxInterval;
    Ogre::Real mTimeScale;
    double mPending = 0.0;
    unsigned long mStepCount = 0;
};

}  // namespace Physics

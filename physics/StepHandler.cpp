#include "physics/StepHandler.h"

#include <algorithm>
#include <cmath>

#include "physics/World.h"

namespace Physics {

StepHandler::StepHandler(World* world, StepMode mode, Ogre::Real stepSize, Ogre::Real maxInterval,
                         Ogre::Real timeScale)
    : mWorld(world),
      mMode(mode),
      // A step of no length would never use up the collected time.
      mStepSize(std::isfinite(stepSize) && stepSize > 0 ? stepSize : Ogre::Real(0.01)),
      mMaxInterval(std::isfinite(maxInterval) && maxInterval > 0 ? maxInterval : mStepSize),
      mTimeScale(1) {
    setTimeScale(timeScale);
}

void StepHandler::setTimeScale(Ogre::Real scale) {
    mTimeScale = std::isfinite(scale) && scale > 0 ? scale : Ogre::Real(0);
}

bool StepHandler::step(Ogre::Real time) {
    if (!std::isfinite(time) || time < 0) time = 0;
    // The backlog never exceeds one maximum interval, even when steps failed
    // (an exception from the collision listener) and time kept coming.
    mPending = std::min(mPending + double(std::min(time, mMaxInterval)) * mTimeScale,
                        double(mMaxInterval) * mTimeScale + mStepSize);
    // Frame times that are whole multiples of the step must not lose a step
    // to rounding.
    const double stepSize = mStepSize;
    const double tolerance = stepSize * 1e-4;
    bool stepped = false;
    while (mPending + tolerance >= stepSize) {
        mWorld->step(mStepSize, mMode == QuickStep);
        mPending = std::max(0.0, mPending - stepSize);
        ++mStepCount;
        stepped = true;
    }
    return stepped;
}

}  // namespace Physics

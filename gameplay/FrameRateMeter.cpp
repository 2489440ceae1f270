/*
 * Counts frames and their summed time, and keeps the end times of the last second's frames in a
 * deque; once a second has passed, the deque's smallest size is the slowest rate.
 */
#include "gameplay/FrameRateMeter.h"

void FrameRateMeter::addFrame(double dt) {
    ++mFrames;
    mSeconds += dt;
    mWindow.push_back(mSeconds);
    while (!mWindow.empty() && mWindow.front() <= mSeconds - 1.0) mWindow.pop_front();
    if (mSeconds >= 1.0) {
        const long inWindow = static_cast<long>(mWindow.size());
        if (mSlowest < 0 || inWindow < mSlowest) mSlowest = inWindow;
    }
}

void FrameRateMeter::reset() {
    *this = FrameRateMeter();
}

double FrameRateMeter::averageRate() const {
    return mSeconds > 0 ? mFrames / mSeconds : 0.0;
}

double FrameRateMeter::slowestSecondRate() const {
    return mSlowest >= 0 ? static_cast<double>(mSlowest) : averageRate();
}

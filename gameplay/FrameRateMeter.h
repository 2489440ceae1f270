// How smoothly a level ran: the average frame rate, and the rate of its
// slowest one-second window (the fewest frames shown in any second), which
// is what a player notices as a stutter. The in-game state logs both when a
// level is left.
//
//   FrameRateMeter meter;
//   meter.addFrame(dt);                  // every frame shown
//   meter.averageRate(); meter.slowestSecondRate();
#pragma once

#include <deque>

class FrameRateMeter {
public:
    // A frame shown dt seconds after the one before.
    void addFrame(double dt);
    // Forgets every frame, as for a level just started.
    void reset();

    long frames() const { return mFrames; }
    double seconds() const { return mSeconds; }
    // Frames per second over all frames (0 before any time has passed).
    double averageRate() const;
    // The fewest frames that any one-second window held, windows ending at
    // each frame once a second has passed; until then the average.
    double slowestSecondRate() const;

private:
    long mFrames = 0;
    double mSeconds = 0;
    std::deque<double> mWindow;  // times at which the last second's frames ended
    long mSlowest = -1;
};

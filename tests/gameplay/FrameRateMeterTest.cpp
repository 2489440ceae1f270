// The frame rates the in-game state logs when a level is left: the average,
// and the slowest one-second window, which shows a stutter the average hides.
#include <gtest/gtest.h>

#include "gameplay/FrameRateMeter.h"

namespace {

void play(FrameRateMeter& meter, int frames, double dt) {
    for (int i = 0; i < frames; ++i) meter.addFrame(dt);
}

TEST(FrameRateMeterTest, ASteadyRateIsItsOwnSlowestSecond) {
    FrameRateMeter meter;
    play(meter, 600, 1.0 / 64);  // exact in binary: no rounding at window edges
    EXPECT_EQ(meter.frames(), 600);
    EXPECT_DOUBLE_EQ(meter.averageRate(), 64.0);
    EXPECT_DOUBLE_EQ(meter.slowestSecondRate(), 64.0);
}

TEST(FrameRateMeterTest, OneStutterShowsInTheSlowestSecondButHardlyInTheAverage) {
    FrameRateMeter meter;
    play(meter, 640, 1.0 / 64);
    meter.addFrame(0.5);  // half a second on one frame
    play(meter, 640, 1.0 / 64);
    EXPECT_GT(meter.averageRate(), 60.0);
    // The window ending just after the stutter: the stutter and the 32
    // frames shown in the half second before it.
    EXPECT_DOUBLE_EQ(meter.slowestSecondRate(), 33.0);
}

TEST(FrameRateMeterTest, AFrameLongerThanASecondIsASecondOfOneFrame) {
    FrameRateMeter meter;
    play(meter, 128, 1.0 / 64);
    meter.addFrame(1.5);
    play(meter, 128, 1.0 / 64);
    EXPECT_DOUBLE_EQ(meter.slowestSecondRate(), 1.0);
}

TEST(FrameRateMeterTest, BeforeASecondHasPassedTheSlowestIsTheAverage) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.averageRate(), 0.0);
    play(meter, 20, 1.0 / 40);
    EXPECT_DOUBLE_EQ(meter.slowestSecondRate(), meter.averageRate());
    meter.reset();
    EXPECT_EQ(meter.frames(), 0);
}

}  // namespace

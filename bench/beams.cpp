// The cost of the light: 50 emitters, each beam passing a chain of 4 mirrors
// onto a wall, among 100 and among 1,000 other elements (crates), played
// headless through the game's frame stepper at 60 frames a second. For each
// size, over 600 frames: the median and maximum milliseconds per frame spent
// casting beams (every cast, the reflections inside them included), the
// casts and the ray queries per frame. One figure a line, as
// `name value unit`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/LaserLanes.h"
#include "elements/LaserBeam.h"
#include "elements/Mirror.h"
#include "gameplay/FrameStepper.h"
#include "gameplay/SceneRay.h"
#include "support/TestWorld.h"

namespace {

const int lanes = 50;
const int warmUpFrames = 60;
const int measuredFrames = 600;
const float dt = 1.0f / 60;

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5));
    return values[at];
}

void measure(int others) {
    bwtest::TestWorld world(false);
    for (int lane = 0; lane < lanes; ++lane) {
        benchlanes::addLaserLane(world, lane, 0, lane * 60.0f, 4);
    }
    for (int i = 0; i < others; ++i) {
        world.addBox("Crate" + std::to_string(i),
                     Ogre::Vector3(-60.0f - 6 * (i % 50), 6 * (i / 50), 0), Ogre::Vector3(4, 4, 4));
    }
    std::vector<double> castMs;
    double casts = 0, queries = 0;
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
        const double secondsBefore = LaserBeam::castSeconds();
        const unsigned long castsBefore = LaserBeam::castsMade();
        const unsigned long raysBefore = sceneRaysCast();
        world.stepper().step(dt);
        if (frame < warmUpFrames) continue;
        castMs.push_back((LaserBeam::castSeconds() - secondsBefore) * 1000);
        casts += static_cast<double>(LaserBeam::castsMade() - castsBefore);
        queries += static_cast<double>(sceneRaysCast() - raysBefore);
    }
    // Every chain must have reached its wall, or the figures measure less
    // light.
    int reflections = 0;
    for (const auto& entry : world.level().getElements()) {
        if (auto* mirror = dynamic_cast<Mirror*>(entry.second.get())) {
            reflections += static_cast<int>(mirror->getReflectedBeams().size());
        }
    }
    const int size = others;
    std::printf("beams_%d_reflected_beams %d count\n", size, reflections);
    std::printf("beams_%d_cast_median %.4f ms\n", size, percentile(castMs, 0.5));
    std::printf("beams_%d_cast_max %.4f ms\n", size, percentile(castMs, 1.0));
    std::printf("beams_%d_casts_per_frame %.1f count\n", size, casts / measuredFrames);
    std::printf("beams_%d_ray_queries_per_frame %.1f count\n", size, queries / measuredFrames);
    std::fflush(stdout);
}

}  // namespace

int main() {
    for (int others : {100, 1000}) measure(others);
    return 0;
}
